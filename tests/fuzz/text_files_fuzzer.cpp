// Decoding arbitrary bytes never loses a byte silently, and what the program
// encodes decodes back to the text it was given.
#include "app/text_files.h"
#include "fuzz_check.h"

#include <QRegularExpression>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

// Every byte is part of a character or of a U+FFFD: a U+FFFD stands for one
// to four bytes, every other character for its own encoding.
void checkNothingLost(const QByteArray& bytes, TextEncoding encoding) {
    const QString text = decodeAs(bytes, encoding);
    QString valid = text;
    const qsizetype replaced = valid.count(QChar(QChar::ReplacementCharacter));
    valid.remove(QChar(QChar::ReplacementCharacter));
    const qsizetype accounted = encodeAs(valid, encoding).size();
    const QString detail = QString::fromLatin1(bytes.toHex(' ')) + QStringLiteral(" as ")
                           + QString::number(int(encoding));
    check(bytes.size() >= accounted + replaced, "decoding makes up no bytes", detail);
    check(bytes.size() <= accounted + 4 * replaced, "decoding drops no byte silently", detail);
}

// "&#NNNN;" references resolved.
QString resolveReferences(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("&#([0-9]+);"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        // Not QString::fromUcs4: it takes a leading U+FEFF for a byte-order mark.
        const auto units = QChar::fromUcs4(match.captured(1).toUInt());
        result += QStringView(units);
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString decoded = decodeText(bytes);
    const TextEncoding detected = detectTextEncoding(bytes);
    check(decoded == decodeAs(bytes.sliced(byteOrderMarkLength(detected)), detected),
          "decodeText decodes as detected");
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Gb18030, TextEncoding::Utf16LE,
                                        TextEncoding::Utf16BE}) {
        checkNothingLost(bytes, encoding);
    }

    const QString text = fuzz::withoutLoneSurrogates(fuzz::utf16Units(data, size));
    check(decodeAs(encodeGb18030(text), TextEncoding::Gb18030) == text, "GB18030 decodes back", text);
    const QByteArray gbk = encodeGbkWithReferences(text);
    const QString gbkText = decodeAs(gbk, TextEncoding::Gb18030);
    if (!text.contains(u'&')) {
        check(resolveReferences(gbkText) == text, "GBK with references decodes back", text);
    }
    for (const QChar c : gbkText) {
        check(c.isSurrogate() || encodeGb18030(QString(c)).size() <= 2, "GBK holds no four-byte character",
              text);
    }
    return 0;
}
