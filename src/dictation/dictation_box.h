#pragma once

#include <QString>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

namespace tingxie {

// The dictation box's text without changes. QPlainTextEdit::toPlainText()
// turns a no-break space into a space and U+2028 into a line break, and a
// text document takes U+2029 (and U+FDD0, U+FDD1) for a paragraph end; the
// box keeps such an end as a line break and remembers the character.

// The text exactly as it was put in or typed, paragraphs joined by '\n' or
// by the character that ended them.
QString dictationBoxText(const QTextDocument& document);

// Inserts text at the cursor (replacing its selection) so that
// dictationBoxText gives it back unchanged.
void insertDictationText(QTextCursor& cursor, const QString& text);

// Replaces the box's text with a fresh undo history, the caret at the start.
void setDictationText(QPlainTextEdit& box, const QString& text);

}  // namespace tingxie
