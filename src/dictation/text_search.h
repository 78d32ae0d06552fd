#pragma once

#include <QString>
#include <optional>

namespace tingxie {

enum class SearchDirection { FromHead, Up, Down };

// A selection in the dictation text: start and length in UTF-16 units of the
// box's text; length 0 is the caret.
struct TextSelection {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Whether a search text is searched for at all: not when it is empty or
// nothing but spaces.
bool isSearchable(const QString& searchText);

// Where the next match of searchText lies in text (0-based), ignoring letter
// case, or nothing. Up: the last match that ends before the selection starts.
// Down: the first match from the selection's start, or from behind the
// selection when it already holds the search text. From head: the first match.
// There is no wrap-around.
std::optional<qsizetype> findNextMatch(const QString& text, TextSelection selection,
                                       const QString& searchText, SearchDirection direction);

}  // namespace tingxie
