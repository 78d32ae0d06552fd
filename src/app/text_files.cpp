#include "app/text_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <unistd.h>

namespace tingxie {

namespace {

constexpr char kGb18030[] = "GB18030";

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype length) {
    return bytes.size() >= length && bytes.first(length) == QByteArrayView(prefix, length);
}

// The caller has taken off the byte-order mark; a further U+FEFF is text.
QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless
                                         | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Lone surrogates are no characters; the encoder would drop them silently.
QString withLoneSurrogatesReplaced(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else {
            result += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return result;
}

// One code point (one or two UTF-16 units) starting at index.
qsizetype codePointLength(const QString& text, qsizetype index) {
    return text.at(index).isHighSurrogate() && index + 1 < text.size()
                   && text.at(index + 1).isLowSurrogate()
               ? 2
               : 1;
}

QByteArray numericReference(char32_t codePoint) {
    return "&#" + QByteArray::number(static_cast<unsigned>(codePoint)) + ';';
}

QString notAFileReason(const QFileInfo& target) {
    return target.isDir() ? QStringLiteral("这是一个文件夹") : QStringLiteral("这不是普通文件");
}

}  // namespace

TextEncoding detectTextEncoding(const QByteArray& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        return TextEncoding::Utf8WithBom;
    }
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        return TextEncoding::Utf16LE;
    }
    if (startsWith(bytes, "\xFE\xFF", 2)) {
        return TextEncoding::Utf16BE;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);  // decode() is lazy until converted
    return utf8.hasError() ? TextEncoding::Gb18030 : TextEncoding::Utf8;
}

qsizetype byteOrderMarkLength(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Utf8:
    case TextEncoding::Gb18030:
        break;
    }
    return 0;
}

QString decodeAs(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
    case TextEncoding::Utf8:
        return decodeWith(QStringConverter::Utf8, bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // An odd last byte is half a character: U+FFFD, even when it is the only byte.
        // Qt's decoder passes lone surrogates through; they are as invalid as any byte.
        const auto source = encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                              : QStringConverter::Utf16BE;
        QString text = withLoneSurrogatesReplaced(decodeWith(source, bytes.first(bytes.size() - bytes.size() % 2)));
        if (bytes.size() % 2 != 0) {
            text += QChar(QChar::ReplacementCharacter);
        }
        return text;
    }
    case TextEncoding::Gb18030:
        break;
    }
    // The decoder drops bytes that end inside a character; a final line feed
    // (never part of a character) makes it show them as U+FFFD like any other
    // invalid bytes.
    QStringDecoder gb18030(kGb18030, QStringConverter::Flag::Stateless);
    QString text = gb18030.decode(bytes + '\n');
    text.chop(1);
    return text;
}

QByteArray encodeAs(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
    case TextEncoding::Utf8:
        return withLoneSurrogatesReplaced(text).toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const auto target = encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                              : QStringConverter::Utf16BE;
        QStringEncoder encoder(target, QStringConverter::Flag::Stateless);
        return encoder.encode(withLoneSurrogatesReplaced(text));
    }
    case TextEncoding::Gb18030:
        break;
    }
    return encodeGb18030(text);
}

QString decodeText(const QByteArray& bytes) {
    const TextEncoding encoding = detectTextEncoding(bytes);
    return decodeAs(bytes.sliced(byteOrderMarkLength(encoding)), encoding);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.append(text.sliced(start));
    }
    return lines;
}

QString joinLinesCrLf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString toCrLf(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
        } else {
            result += c;
        }
    }
    return result;
}

QByteArray encodeGb18030(const QString& text) {
    QStringEncoder encoder(kGb18030, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    QStringEncoder retry(kGb18030, QStringConverter::Flag::Stateless);
    return retry.encode(withLoneSurrogatesReplaced(text));
}

QByteArray encodeGbkWithReferences(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    QStringEncoder encoder(kGb18030, QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            ++i;
            continue;
        }
        const qsizetype length = codePointLength(text, i);
        const QStringView unit = QStringView(text).sliced(i, length);
        i += length;
        if (length == 1 && c.isSurrogate()) {
            bytes += numericReference(QChar::ReplacementCharacter);
            continue;
        }
        // GBK is exactly the one- and two-byte part of GB18030.
        const QByteArray encoded = encoder.encode(unit);
        bytes += encoded.size() <= 2 ? encoded : numericReference(unit.toUcs4().value(0));
    }
    return bytes;
}

bool readTextFile(const QString& path, QString* text, QString* error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("文件不存在");
        return false;
    }
    // A device or a pipe could be read without end, or block the program.
    if (!info.isFile()) {
        *error = QStringLiteral("无法打开：") + notAFileReason(info);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开：") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("无法读取：") + file.errorString();
        return false;
    }
    *text = decodeText(bytes);
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    // The save would put a regular file in place of a device, pipe or folder
    // that the path (or the link it is) names.
    const QFileInfo target(path);
    if (target.exists() && !QFileInfo(target.canonicalFilePath()).isFile()) {
        *error = QStringLiteral("无法写入：") + notAFileReason(QFileInfo(target.canonicalFilePath()));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入：") + file.errorString();
        return false;
    }
    // A short write sets no error on the file (e.g. a full disk); errno tells why.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int reason = errno;
        *error = QStringLiteral("无法写入：")
                 + (reason != 0 ? qt_error_string(reason) : file.errorString());
        file.cancelWriting();
        return false;
    }
    // The new content must be on disk before the rename makes it the file.
    if (::fsync(file.handle()) != 0) {
        *error = QStringLiteral("无法写入：") + qt_error_string(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("无法保存：") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace tingxie
