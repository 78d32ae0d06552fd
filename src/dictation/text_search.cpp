/*
 * Finds the next case-insensitive occurrence of a search text in the dictation text, after first
 * cutting the selection to the text's bounds. Up looks only before the selection, Down goes on
 * from the selection or just behind it, and From head starts over at position 0.
 */
#include "dictation/text_search.h"

namespace tingxie {

namespace {

std::optional<qsizetype> found(qsizetype index)
{
    return index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
}

// The selection cut to the text: it may come from anywhere, even past the text's end.
TextSelection clamped(const QString& text, TextSelection selection)
{
    // Example: a text of 5 units and selection {7, 3} give start 5, room 0, length 0, a caret at
    // the end.
    const qsizetype start = qBound(qsizetype(0), selection.start, text.size());
    const qsizetype room = text.size() - start;
    return {start, qBound(qsizetype(0), selection.length, room)};
}

qsizetype downStart(const QString& text, TextSelection selection, const QString& searchText)
{
    const QStringView selected = QStringView(text).mid(selection.start, selection.length);
    const bool holdsSearchText = selected.compare(searchText, Qt::CaseInsensitive) == 0;
    // Stepping behind a selection that already holds the text keeps Down from finding the same
    // match again; example: "ab" selected at 3 in "xxxabab" gives start 5 and match 5.
    return holdsSearchText ? selection.start + selection.length : selection.start;
}

}  // namespace

bool isSearchable(const QString& searchText)
{
    // Only U+0020 counts as blank, so a tab makes the text searchable; an empty text is not.
    for (QChar c : searchText) {
        if (c != u' ')
            return true;
    }
    return false;
}

std::optional<qsizetype> findNextMatch(const QString& text, TextSelection selection,
                                       const QString& searchText, SearchDirection direction)
{
    selection = clamped(text, selection);
    switch (direction) {
    case SearchDirection::Up: {
        // The last match must end before the selection: it starts at most there.
        const qsizetype lastStart = selection.start - searchText.size();
        // The text before the selection is shorter than the search text, so no match fits there.
        if (lastStart < 0)
            return std::nullopt;
        const QStringView before = QStringView(text).first(selection.start);
        return found(before.lastIndexOf(searchText, lastStart, Qt::CaseInsensitive));
    }
    case SearchDirection::Down:
        return found(text.indexOf(searchText, downStart(text, selection, searchText), Qt::CaseInsensitive));
    case SearchDirection::FromHead:
        break;
    }
    return found(text.indexOf(searchText, 0, Qt::CaseInsensitive));
}

}  // namespace tingxie
