#pragma once

#include <QString>

namespace tingxie {

// Suggested name for saving the dictation of a media file: the media file's
// own extension replaced by "txt" (".txt" appended to a name without a dot),
// in the same folder. Empty when there is no media name.
QString suggestedDictationPath(const QString& mediaPath);

// Whether a text counts as empty: nothing but spaces.
bool isBlankDictation(const QString& text);

// Dictation text as the box holds it (LF line breaks) from a file's decoded
// content: every line followed by a line break, the last one included.
QString dictationTextFromFile(const QString& fileText);

// File content for the box's text: CR LF line breaks and one CR LF appended.
QString dictationFileContent(const QString& boxText);

// The drag band at the bottom edge of the dictation box (twips, box
// coordinates): strictly between 40 and 14 twips above its bottom, or
// anywhere while the box overlaps the compare area.
bool isInResizeZone(double y, double boxHeight, bool overlapsCompare);

}  // namespace tingxie
