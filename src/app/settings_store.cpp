#include "app/settings_store.h"

#include "app/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace tingxie {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// "[name]" gives name; any other line gives nothing.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView trimmed = trimBlanks(line);
    const qsizetype close = trimmed.indexOf(u']');
    if (!trimmed.startsWith(u'[') || close < 0) {
        return std::nullopt;
    }
    return trimBlanks(trimmed.sliced(1, close - 1));
}

bool isComment(QStringView line) {
    const QStringView trimmed = trimBlanks(line);
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The value of a "key=value" line when its key is key (case-blind).
std::optional<QStringView> entryValue(QStringView line, const QString& key) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || trimBlanks(line.first(equals)).compare(key, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return trimBlanks(line.sliced(equals + 1));
}

// The lines of section "info": first is its header's index + 1, end the next header's.
struct SectionRange {
    qsizetype first = -1;
    qsizetype end = -1;
    bool found() const { return first >= 0; }
};

SectionRange findSection(const QStringList& lines, const QString& wanted) {
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name) {
            continue;
        }
        if (range.found()) {
            range.end = i;
            return range;
        }
        if (name->compare(wanted, Qt::CaseInsensitive) == 0) {
            range.first = i + 1;
        }
    }
    range.end = lines.size();
    return range;
}

qsizetype findEntry(const QStringList& lines, SectionRange section, const QString& key) {
    for (qsizetype i = section.first; i < section.end; ++i) {
        if (entryValue(lines[i], key)) {
            return i;
        }
    }
    return -1;
}

// The text kept from a stored value or a default: 19 GBK bytes, no zeros, no outer blanks.
QString settingValue(const QString& raw) {
    QString value = cutToGbkBytes(raw, SettingsStore::kMaxValueBytes);
    value.remove(QChar(0));
    return trimBlanks(value).toString();
}

// A line of the file as stored: its bytes without and with its line break.
struct RawLine {
    QByteArray body;
    QByteArray ending;
};

// The encoding of a settings file: a UTF-8 or UTF-16 byte-order mark decides;
// without one the file is GB18030, however much its bytes look like UTF-8, so
// that what is written is what is read.
TextEncoding settingsEncoding(const QByteArray& bytes) {
    const TextEncoding marked = detectTextEncoding(bytes);
    return byteOrderMarkLength(marked) > 0 ? marked : TextEncoding::Gb18030;
}

// The settings file as lines of bytes, each decoded on its own, so that a
// write changes one line only and no line's bytes run into the next one's.
class IniFile {
public:
    explicit IniFile(const QByteArray& bytes);

    std::optional<QString> entry(const QString& sectionName, const QString& key) const;
    void setEntry(const QString& sectionName, const QString& key, const QString& value);
    QByteArray bytes() const;

private:
    char16_t unitAt(qsizetype index) const;
    void split();
    void insertLine(qsizetype index, const QString& text);

    TextEncoding encoding_;
    qsizetype unitBytes_;
    QByteArray bom_;
    QByteArray source_;
    QList<RawLine> lines_;
    QStringList texts_;
};

IniFile::IniFile(const QByteArray& bytes)
    : encoding_(settingsEncoding(bytes)),
      unitBytes_(encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1),
      bom_(bytes.first(byteOrderMarkLength(encoding_))),
      source_(bytes.sliced(bom_.size())) {
    split();
}

std::optional<QString> IniFile::entry(const QString& sectionName, const QString& key) const {
    const SectionRange section = findSection(texts_, sectionName);
    const qsizetype index = section.found() ? findEntry(texts_, section, key) : -1;
    if (index < 0) {
        return std::nullopt;
    }
    return entryValue(texts_[index], key)->toString();
}

char16_t IniFile::unitAt(qsizetype index) const {
    const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(source_[i]); };
    if (unitBytes_ == 1) {
        return byte(index);
    }
    return encoding_ == TextEncoding::Utf16LE ? char16_t(byte(index) | byte(index + 1) << 8)
                                              : char16_t(byte(index) << 8 | byte(index + 1));
}

void IniFile::split() {
    const qsizetype whole = source_.size() - source_.size() % unitBytes_;
    qsizetype start = 0;
    for (qsizetype i = 0; i < whole; i += unitBytes_) {
        const char16_t unit = unitAt(i);
        if (unit != u'\r' && unit != u'\n') {
            continue;
        }
        qsizetype next = i + unitBytes_;
        if (unit == u'\r' && next < whole && unitAt(next) == u'\n') {
            next += unitBytes_;
        }
        lines_.append({source_.sliced(start, i - start), source_.sliced(i, next - i)});
        start = next;
        i = next - unitBytes_;
    }
    if (start < source_.size()) {
        lines_.append({source_.sliced(start), QByteArray()});
    }
    for (const RawLine& line : std::as_const(lines_)) {
        texts_.append(decodeAs(line.body, encoding_));
    }
}

void IniFile::insertLine(qsizetype index, const QString& text) {
    const QByteArray crLf = encodeAs(QStringLiteral("\r\n"), encoding_);
    if (index > 0 && lines_[index - 1].ending.isEmpty()) {
        RawLine& previous = lines_[index - 1];
        // The odd last byte of a UTF-16 file would shift every following
        // character; it is written as the U+FFFD it reads as.
        if (previous.body.size() % unitBytes_ != 0) {
            previous.body = encodeAs(texts_[index - 1], encoding_);
        }
        previous.ending = crLf;
    }
    lines_.insert(index, {encodeAs(text, encoding_), crLf});
    texts_.insert(index, text);
}

void IniFile::setEntry(const QString& sectionName, const QString& key, const QString& value) {
    const QString entry = key + u'=' + value;
    SectionRange section = findSection(texts_, sectionName);
    if (!section.found()) {
        insertLine(lines_.size(), u'[' + sectionName + u']');
        section = {lines_.size(), lines_.size()};
    }
    const qsizetype existing = findEntry(texts_, section, key);
    if (existing >= 0) {
        lines_[existing].body = encodeAs(entry, encoding_);
        texts_[existing] = entry;
        return;
    }
    qsizetype after = section.first - 1;
    for (qsizetype i = section.first; i < section.end; ++i) {
        if (texts_[i].contains(u'=') && !isComment(texts_[i])) {
            after = i;
        }
    }
    insertLine(after + 1, entry);
}

QByteArray IniFile::bytes() const {
    QByteArray result = bom_;
    for (const RawLine& line : lines_) {
        result += line.body;
        result += line.ending;
    }
    return result;
}

// Whether key, trimmed, would read back from its own line: not empty, no "="
// or line break in it, no "[" that makes the line a section header, no lone
// surrogate that no encoding can hold.
bool isStorableKey(QStringView key) {
    if (key.isEmpty() || key.startsWith(u'[') || key.contains(u'=') || key.contains(u'\r')
        || key.contains(u'\n')) {
        return false;
    }
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i].isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
            ++i;
        } else if (key[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

// True when an existing file was read, or when there is no file yet.
bool readExisting(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

bool canCreateFileIn(const QString& dir) {
    if (dir.isEmpty()) {
        return false;
    }
    QTemporaryFile probe(dir + QStringLiteral("/.tingxie-probe-XXXXXX"));
    return probe.open();
}

// Length of the number at the start of text: sign, digits, point, digits.
qsizetype leadingNumberLength(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype digits = 0;
    const auto skipDigits = [&] {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            ++digits;
        }
    };
    skipDigits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        skipDigits();
    }
    return digits > 0 ? i : 0;
}

// A number from leadingNumberLength's digits; nothing when it overflows a double.
std::optional<double> numberValue(QStringView digits) {
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::int16_t toInt16(double number, std::int16_t fallback) {
    const bool fits = number >= std::numeric_limits<std::int16_t>::min()
                      && number <= std::numeric_limits<std::int16_t>::max();
    return fits ? static_cast<std::int16_t>(number) : fallback;
}

}  // namespace

SettingsStore::SettingsStore(QString path, QString section)
    : path_(std::move(path)), section_(std::move(section)) {}

QString SettingsStore::readSetting(const QString& key, const QString& defaultValue) const {
    return settingValue(readStored(key).value_or(defaultValue));
}

QString SettingsStore::readFullSetting(const QString& key, const QString& defaultValue) const {
    QString value = readStored(key).value_or(defaultValue);
    value.remove(QChar(0));
    return trimBlanks(value).toString();
}

std::optional<QString> SettingsStore::readStored(const QString& key) const {
    const QString trimmedKey = trimBlanks(key).toString();
    QByteArray bytes;
    if (trimmedKey.isEmpty() || !QFileInfo::exists(path_) || !readExisting(path_, &bytes)) {
        return std::nullopt;
    }
    return IniFile(bytes).entry(section_, trimmedKey);
}

bool SettingsStore::writeSetting(const QString& key, const QString& value) {
    const QString trimmedKey = trimBlanks(key).toString();
    if (!isStorableKey(trimmedKey) || hasLineBreak(value)) {
        return false;
    }
    QByteArray bytes;
    if (!readExisting(path_, &bytes)) {
        return false;
    }
    IniFile ini(bytes);
    ini.setEntry(section_, trimmedKey, value);
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        return false;
    }
    QString error;
    return writeFileAtomically(path_, ini.bytes(), &error);
}

QString SettingsStore::locate(const QString& executableDir) {
    // An installed program (…/bin) keeps its settings with the user, even when
    // root could write beside it.
    const bool installed = QFileInfo(executableDir).fileName() == QLatin1String("bin");
    if (!installed && canCreateFileIn(executableDir)) {
        return executableDir + QStringLiteral("/info.ini");
    }
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome)) {
        configHome = QDir::homePath() + QStringLiteral("/.config");
    }
    return configHome + QStringLiteral("/tingxie/info.ini");
}

QString readBackValue(const QString& value) {
    return settingValue(trimBlanks(value).toString());
}

QString cutToGbkBytes(const QString& text, int maxBytes) {
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size()
                          && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype bytes = text[i].unicode() < 0x80
                                    ? 1
                                    : encodeGb18030(text.sliced(i, units)).size();
        if (used + bytes > maxBytes) {
            break;
        }
        used += bytes;
        i += units;
    }
    return text.first(i);
}

std::int16_t settingToInt16(const QString& text, std::int16_t fallback) {
    const QStringView trimmed = trimBlanks(text);
    const QStringView number = trimmed.first(leadingNumberLength(trimmed));
    if (number.isEmpty()) {
        return 0;
    }
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const auto value = numberValue(number);
    return value ? toInt16(std::nearbyint(*value), fallback) : fallback;
}

std::int16_t settingToFlooredInt16(const QString& text, std::int16_t fallback) {
    const QStringView trimmed = trimBlanks(text);
    const qsizetype length = leadingNumberLength(trimmed);
    if (length == 0 || length != trimmed.size()) {
        return fallback;
    }
    const auto value = numberValue(trimmed);
    return value ? toInt16(std::floor(*value), fallback) : fallback;
}

}  // namespace tingxie
