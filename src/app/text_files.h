#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tingxie {

// Text files of the program (dictations, source texts, LRC files, settings).
// Reading: a UTF-8 or UTF-16 byte-order mark decides; else bytes that are
// valid UTF-8 are UTF-8; else GB18030 (a superset of GBK).
QString decodeText(const QByteArray& bytes);

// The encodings decodeText tells apart.
enum class TextEncoding { Utf8WithBom, Utf16LE, Utf16BE, Utf8, Gb18030 };

// The encoding decodeText chooses for bytes.
TextEncoding detectTextEncoding(const QByteArray& bytes);

// Bytes of the byte-order mark that starts a text in this encoding (0 for none).
qsizetype byteOrderMarkLength(TextEncoding encoding);

// Text after the byte-order mark decoded, and text encoded without a mark.
QString decodeAs(const QByteArray& bytes, TextEncoding encoding);
QByteArray encodeAs(const QString& text, TextEncoding encoding);

// CR LF, a lone CR and a lone LF each end a line. A text ending in a line
// break gives no empty line after it; an empty text gives no lines.
QStringList splitLines(const QString& text);

// Every line followed by CR LF, the last one included.
QString joinLinesCrLf(const QStringList& lines);

// Every line break of text (CR LF, CR or LF) made CR LF.
QString toCrLf(const QString& text);

// GB18030: byte-identical to GBK for every GBK character, lossless for the rest.
QByteArray encodeGb18030(const QString& text);

// GBK; a character GBK cannot hold becomes a numeric reference "&#NNNN;".
QByteArray encodeGbkWithReferences(const QString& text);

// Reads and decodes the whole file. On failure returns false with a reason
// in Chinese in *error.
bool readTextFile(const QString& path, QString* text, QString* error);

// Replaces the file's content through a temporary file in the same folder and
// a rename, so a failure never leaves a half-written file. On failure returns
// false with a reason in Chinese in *error; the previous file is intact.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace tingxie
