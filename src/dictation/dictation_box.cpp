/*
 * Stores text in a QTextDocument so that it reads back exactly. A paragraph end other than '\n',
 * as isBoxParagraphBreak defines it, is kept as a block boundary tagged with a BreakBefore naming
 * that character. dictationBoxText joins the blocks with the tagged character, or with '\n' for an
 * untagged block. setDictationText replaces the whole content with undo switched off, which also
 * clears the undo history.
 */
#include "dictation/dictation_box.h"

#include "dictation/dictation_rules.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tingxie {

namespace {

// Kept by a paragraph that follows a paragraph end other than a line break.
// A split paragraph keeps it on its first part, which still follows that end.
class BreakBefore : public QTextBlockUserData {
public:
    explicit BreakBefore(QChar c) : character(c) {}
    const QChar character;
};

QChar breakBefore(const QTextBlock& block)
{
    // A block without the tag was started by '\n'.
    const auto* mark = dynamic_cast<const BreakBefore*>(block.userData());
    return mark ? mark->character : QChar(u'\n');
}

bool needsMarks(const QString& text)
{
    // Text whose only breaks are '\n' needs no tags, since each '\n' makes an untagged block that
    // reads back as '\n'.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return isBoxParagraphBreak(c) && c != u'\n'; });
}

}  // namespace

QString dictationBoxText(const QTextDocument& document)
{
    QString text;
    text.reserve(document.characterCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The first block has no break before it; each later block is preceded by its own.
        if (block != document.begin())
            text += breakBefore(block);
        text += block.text();
    }
    return text;
}

void insertDictationText(QTextCursor& cursor, const QString& text)
{
    // The edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    if (!needsMarks(text)) {
        cursor.insertText(text);
    } else {
        cursor.removeSelectedText();
        const QList<BoxParagraph> paragraphs = boxParagraphs(text);
        for (const BoxParagraph& paragraph : paragraphs) {
            // A null breakBefore marks the first paragraph, which goes into the cursor's current
            // block.
            if (!paragraph.breakBefore.isNull()) {
                cursor.insertBlock();
                if (paragraph.breakBefore != u'\n')
                    cursor.block().setUserData(new BreakBefore(paragraph.breakBefore));
            }
            cursor.insertText(paragraph.text);
        }
    }
    cursor.endEditBlock();
}

void setDictationText(QPlainTextEdit& box, const QString& text)
{
    QTextDocument* document = box.document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    insertDictationText(cursor, text);
    document->setUndoRedoEnabled(true);
    box.moveCursor(QTextCursor::Start);
}

}  // namespace tingxie
