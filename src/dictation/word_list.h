#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tingxie {

// The text reduced to word characters and blanks: every character other
// than the ASCII letters, "|" and "-" becomes one blank, then every "--"
// becomes one blank, left to right without overlap.
QString filterWordText(const QString& text);

// The order of the word list: the words lower-cased (ASCII letters only)
// compared code unit by code unit, so "-" sorts before the letters, "|"
// after them, and a word before the longer words it begins; words equal
// when case is ignored are ordered at their first differing letter with
// the lower-case spelling first. Negative, zero or positive.
int compareWords(QStringView a, QStringView b);

// The word list of a source text: its words sorted in the order above, one
// spelling per word, the spelling that sorts first.
QStringList buildWordList(const QString& text);

// The entry a fragment selects in a word list, and where the list shows it.
struct WordMatch {
    int selectedIndex = -1;     // -1: nothing matches
    std::optional<int> topRow;  // the new top visible row; none: it stays

    bool operator==(const WordMatch&) const = default;
};

// The first entry that begins with the fragment, letter case ignored (an
// empty fragment matches the first entry). A match at index 5 or later is
// shown as the sixth row, one at 2 to 4 as the third; at 0 or 1 the top row
// stays. words must be in the order of compareWords.
WordMatch locateWordIndex(const QStringList& words, const QString& fragment);

// The fragment marker's caption: the typed letters in the selected entry's
// own spelling, or the fragment itself when nothing is selected.
QString wordsHintLeftCaption(const QString& fragment, const QString& selectedEntry, bool entrySelected);

// What decides where the fragment marker stands. Twips, main window coordinates.
struct WordsHintLeftInput {
    bool fragmentEmpty = true;
    bool listVisible = false;
    int selectedIndex = -1;
    int topRow = 0;
    QRectF list;              // the hint list
    double firstRowTop = 0;   // from the list's top edge to its top visible row
    double rowHeight = 0;
    QSizeF caption;           // the caption's size in the list's font
    double scrollBarWidth = 0;
};

// The marker lies over the left end of the selected row, or one row above
// the list when nothing is selected, never over the list's scroll bar.
// None: the marker is hidden (no fragment, or the list is hidden).
std::optional<QRectF> placeWordsHintLeft(const WordsHintLeftInput& in);

// What decides where the hint list stands. Twips unless said otherwise.
struct LstWordsHintInput {
    QPointF caretPixels;        // the caret's top left in the dictation box's client area
    double bodyFontPoints = 0;  // the dictation box's font size
    QRectF frame;               // frameBody, main window coordinates
    QRectF body;                // txtBody, frame coordinates
    QSizeF list;                // the hint list's size
};

// The list's top left in main window coordinates: one line below and one
// line-height to the right of the caret; to the left of the caret when it
// would pass the box's right edge, above the caret line when it would pass
// the frame's bottom.
QPointF placeLstWordsHint(const LstWordsHintInput& in);

}  // namespace tingxie
