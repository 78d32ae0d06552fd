#include "dictation/text_search.h"

namespace tingxie {

namespace {

std::optional<qsizetype> found(qsizetype index)
{
    return index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
}

qsizetype downStart(const QString& text, TextSelection selection, const QString& searchText)
{
    const QStringView selected = QStringView(text).mid(selection.start, selection.length);
    const bool holdsSearchText = selected.compare(searchText, Qt::CaseInsensitive) == 0;
    return holdsSearchText ? selection.start + selection.length : selection.start;
}

}  // namespace

bool isSearchable(const QString& searchText)
{
    for (QChar c : searchText) {
        if (c != u' ')
            return true;
    }
    return false;
}

std::optional<qsizetype> findNextMatch(const QString& text, TextSelection selection,
                                       const QString& searchText, SearchDirection direction)
{
    switch (direction) {
    case SearchDirection::Up: {
        const QStringView before = QStringView(text).first(qBound(qsizetype(0), selection.start, text.size()));
        return found(before.lastIndexOf(searchText, Qt::CaseInsensitive));
    }
    case SearchDirection::Down:
        return found(text.indexOf(searchText, downStart(text, selection, searchText), Qt::CaseInsensitive));
    case SearchDirection::FromHead:
        break;
    }
    return found(text.indexOf(searchText, 0, Qt::CaseInsensitive));
}

}  // namespace tingxie
