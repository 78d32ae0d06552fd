// The settings store over arbitrary info.ini bytes: after writeSetting,
// readSetting gives the value written (cut to 19 bytes and trimmed as
// documented) and every other key reads as before.
#include "app/settings_store.h"
#include "app/text_files.h"
#include "fuzz_check.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

// Blanks (space, tab) off both ends.
QString trimmed(const QString& text) {
    // Only space and tab count as blanks here, so other whitespace at the ends is kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Zeros removed, then blanks off both ends.
QString trimmedBlanks(QString text) {
    // NUL characters are removed everywhere before the blanks are cut from the ends. Example: "
    // \0a\0 " becomes " a " and then "a".
    text.remove(QChar(0));
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The keys the file may hold, however it is decoded.
QStringList keysIn(const QByteArray& bytes) {
    // The fixed keys ensure some keys are always checked, even for an empty file. Each line with
    // "=" after its first character adds the text before the "=" under each of three decodings,
    // because the store's decoding of arbitrary bytes is not known here. Duplicates are allowed,
    // and gathering stops at 40 keys.
    QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("msgDate")};
    for (const TextEncoding encoding : {TextEncoding::Gb18030, TextEncoding::Utf8, TextEncoding::Utf16LE}) {
        for (const QString& line : splitLines(decodeAs(bytes, encoding))) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && keys.size() < 40) {
                keys.append(trimmedBlanks(line.first(equals)));
            }
        }
    }
    return keys;
}

// UTF-8, or UTF-16 units (lone surrogates and all) after a first byte FF.
QString text(const QByteArray& bytes) {
    // A leading 0xFF byte selects the UTF-16 path, which can produce lone surrogates that valid
    // UTF-8 cannot.
    if (bytes.startsWith('\xFF')) {
        return fuzz::utf16Units(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 1, bytes.size() - 1);
    }
    return QString::fromUtf8(bytes);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // If the file cannot be opened, the bytes read are empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One temporary directory serves the whole process, and each run rewrites the same info.ini.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.ini"));
    // key NUL value NUL the file's bytes
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // When the input lacks two NULs, there is no complete key and value, and the run is skipped.
    const qsizetype keyEnd = all.indexOf('\0');
    const qsizetype valueEnd = keyEnd < 0 ? -1 : all.indexOf('\0', keyEnd + 1);
    if (valueEnd < 0) {
        return 0;
    }
    const QString key = text(all.first(keyEnd));
    const QString value = text(all.sliced(keyEnd + 1, valueEnd - keyEnd - 1));
    const QByteArray before = all.sliced(valueEnd + 1);
    {
        QFile file(path);
        // Truncating ensures no bytes from the previous run remain after this run's file content.
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(before) == before.size(),
              "the test file is written");
    }

    SettingsStore store(path);
    // This default is returned for absent keys, so a key that was absent before the write must
    // still read as absent afterwards.
    const QString missing = QStringLiteral("\u0001missing");
    QList<QPair<QString, QString>> others;
    for (const QString& other : keysIn(before)) {
        // Keys equal to the written one, once zeros and edge blanks are removed and case is
        // ignored, are left out because the write may change them. Every other key's full value is
        // recorded before the write.
        if (trimmedBlanks(other).compare(trimmedBlanks(key), Qt::CaseInsensitive) != 0) {
            others.append({other, store.readFullSetting(other, missing)});
        }
    }

    const bool written = store.writeSetting(key, value);
    const QString detail = QStringLiteral("key [%1] value [%2] file %3")
                               .arg(key, value, QString::fromLatin1(before.toHex(' ')));
    if (!written) {
        check(fileBytes(path) == before, "a refused write leaves the file alone", detail);
        // A refused write is allowed only when the key is not plain, or when the value contains a
        // line break. A key is not plain when it is empty, has 20 or more characters, or has any
        // character that is not an ASCII letter or digit.
        const bool plainKey = !key.isEmpty() && key.size() < 20
                              && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
        check(!plainKey || value.contains(u'\r') || value.contains(u'\n'), "a plain key is written", detail);
        return 0;
    }
    // Lone surrogates cannot survive the file encoding and read back as U+FFFD, so the expected
    // value is built the same way.
    const QString stored = fuzz::withoutLoneSurrogates(value);
    // readFullSetting must give back the whole stored value, with only zeros and edge blanks
    // removed.
    check(store.readFullSetting(key, missing) == trimmedBlanks(stored), "the value written is read", detail);
    // The line's value is trimmed, then cut, then freed of zeros and trimmed again.
    check(store.readSetting(key, missing)
              == trimmedBlanks(cutToGbkBytes(trimmed(stored), SettingsStore::kMaxValueBytes)),
          "the value written is read cut to 19 bytes", detail);
    // Reading every other key again after the write catches a write that altered or removed a
    // neighbouring line.
    for (const auto& [other, otherValue] : others) {
        check(store.readFullSetting(other, missing) == otherValue, "every other key reads as before",
              detail + QStringLiteral(" other [%1] was [%2] now [%3]")
                           .arg(other, otherValue, store.readFullSetting(other, missing)));
    }
    return 0;
}
