#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tingxie {

// Suggested name for saving the dictation of a media file: the media file's
// own extension replaced by "txt" (".txt" appended to a name without a dot),
// in the same folder. Empty when there is no media name.
QString suggestedDictationPath(const QString& mediaPath);

// The name the save dialog suggests: suggestedDictationPath, unless that file
// exists and is not the dictation's own file (a lesson folder often holds the
// transcript under that name); then the first free one of "<name>_听写.txt",
// "<name>_听写2.txt", ...
QString suggestedSavePath(const QString& mediaPath, const QString& ownFile,
                          const std::function<bool(const QString&)>& exists);

// Whether a text counts as empty: nothing but spaces.
bool isBlankDictation(const QString& text);

// Dictation text as the box holds it (LF line breaks) from a file's decoded
// content: every line followed by a line break, the last one included.
QString dictationTextFromFile(const QString& fileText);

// File content for the box's text: CR LF line breaks and one CR LF appended.
QString dictationFileContent(const QString& boxText);

// A text box ends a paragraph at every line feed, carriage return (CR LF
// counts once), paragraph separator U+2029 and the frame marks U+FDD0 and
// U+FDD1; none of them stays in its text.
bool isBoxParagraphBreak(QChar c);

// A text as a box holds it: paragraphs, each with the character that ended
// the one before it (a null character for the first, '\n' for CR, LF, CR LF).
struct BoxParagraph {
    QChar breakBefore;
    QString text;
    bool operator==(const BoxParagraph&) const = default;
};
QList<BoxParagraph> boxParagraphs(const QString& text);

// The drag band at the bottom edge of the dictation box (twips, box
// coordinates): strictly between 40 and 14 twips above its bottom, or
// anywhere while the box overlaps the compare area.
bool isInResizeZone(double y, double boxHeight, bool overlapsCompare);

}  // namespace tingxie
