/*
 * Plain helpers for the dictation that touch no widgets: the names to suggest for saving, the
 * blank test, conversion between the box's LF text and the CR LF file form, splitting box text
 * into paragraphs, and the resize band test. suggestedSavePath takes the file-exists test as a
 * parameter.
 */
#include "dictation/dictation_rules.h"

#include "app/text_files.h"

namespace tingxie {

QString suggestedDictationPath(const QString& mediaPath)
{
    const QString path = mediaPath.trimmed();
    if (path.isEmpty())
        return {};
    // Example: "/a/b.c/lesson" gives nameStart 7 and dot 4, so ".txt" is appended; "/a/lesson.mp3"
    // gives dot 9 and "/a/lesson.txt". Without a slash nameStart is 0, and without a dot, dot is
    // -1.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return path + QStringLiteral(".txt");
    return path.left(dot + 1) + QStringLiteral("txt");
}

QString suggestedSavePath(const QString& mediaPath, const QString& ownFile,
                          const std::function<bool(const QString&)>& exists)
{
    const QString plain = suggestedDictationPath(mediaPath);
    const auto isFree = [&](const QString& path) { return path == ownFile || !exists(path); };
    if (plain.isEmpty() || isFree(plain))
        return plain;
    // chopped(4) drops the ".txt" that plain always ends with. If "/a/lesson.txt" is taken, the
    // tries are "/a/lesson_听写.txt", then "/a/lesson_听写2.txt"; number 1 adds no digit.
    const QString stem = plain.chopped(4) + QStringLiteral("_听写");
    constexpr int kMostTries = 10000;
    for (int number = 1; number <= kMostTries; ++number) {
        const QString candidate = stem + (number == 1 ? QString() : QString::number(number)) + QStringLiteral(".txt");
        if (isFree(candidate))
            return candidate;
    }
    // Reached only after 10000 taken names.
    return plain;  // the overwrite question still guards it
}

bool isBlankDictation(const QString& text)
{
    // Only U+0020 counts as blank, so a tab or line break makes the text non-blank; empty text is
    // blank.
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString dictationTextFromFile(const QString& fileText)
{
    QString text;
    for (const QString& line : splitLines(fileText))
        text += line + QLatin1Char('\n');
    return text;
}

QString dictationFileContent(const QString& boxText)
{
    return toCrLf(boxText) + QStringLiteral("\r\n");
}

bool isBoxParagraphBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

QList<BoxParagraph> boxParagraphs(const QString& text)
{
    // Starts with one empty paragraph with a null break, so empty text gives one paragraph and a
    // trailing break gives an empty last one. Example: "a\r\nb" gives {null, "a"}, {'\n', "b"}.
    QList<BoxParagraph> paragraphs{{QChar(), QString()}};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBoxParagraphBreak(c)) {
            paragraphs.last().text += c;
            continue;
        }
        // Skips the LF of a CR LF pair so it counts as one break.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        paragraphs.append({c == u'\r' ? QChar(u'\n') : c, QString()});
    }
    return paragraphs;
}

bool isInResizeZone(double y, double boxHeight, bool overlapsCompare)
{
    // With boxHeight 3000, y from 2960 to 2986, both excluded, is in the band.
    return (y > boxHeight - 40 && y < boxHeight - 14) || overlapsCompare;
}

}  // namespace tingxie
