// Finding the next match in the dictation text.
#include "dictation/text_search.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tingxie {
namespace {

// Short names for the three directions used in the tables.
constexpr auto Head = SearchDirection::FromHead;
constexpr auto Up = SearchDirection::Up;
constexpr auto Down = SearchDirection::Down;

TEST(TextSearch, FindsTheNextMatchInEachDirectionWithoutWrappingAround)
{
    const QString story = QStringLiteral("The cat saw the dog. THE end.");
    // Each case gives the text, the selection as start and length, the search text, the direction,
    // and the expected start of the match in UTF-16 units, or no value when nothing is found. Case
    // is ignored for accented, Cyrillic, Greek and non-BMP letters too.
    const struct {
        const char* name;
        QString text;
        TextSelection selection;
        QString searchText;
        SearchDirection direction;
        std::optional<qsizetype> match;
    } cases[] = {
        {"head ignores the selection and case", story, {16, 3}, QStringLiteral("the"), Head, 0},
        {"down skips a selection holding the search text", story, {0, 3}, QStringLiteral("the"), Down, 12},
        {"down skips it whatever its case", story, {12, 3}, QStringLiteral("tHe"), Down, 21},
        {"down from the caret finds a match starting there", story, {12, 0}, QStringLiteral("the"), Down, 12},
        {"down from another selection starts at its first character", QStringLiteral("the then"), {4, 4},
         QStringLiteral("the"), Down, 4},
        {"down past the last match does not wrap", story, {21, 3}, QStringLiteral("the"), Down, std::nullopt},
        {"down from behind a match at the very end", QStringLiteral("xx ab"), {3, 2}, QStringLiteral("ab"), Down,
         std::nullopt},
        {"up from the start of the text", story, {0, 0}, QStringLiteral("the"), Up, std::nullopt},
        {"up finds the last match before the selection", story, {21, 3}, QStringLiteral("the"), Up, 12},
        {"up takes a match ending right at the selection", QStringLiteral("abcabc"), {3, 0}, QStringLiteral("abc"),
         Up, 0},
        {"up skips a match overlapping the caret", QStringLiteral("abc abc"), {6, 0}, QStringLiteral("abc"), Up, 0},
        {"up skips a match inside the selection", QStringLiteral("abc abc"), {4, 3}, QStringLiteral("ABC"), Up, 0},
        {"up with nothing before the overlapping match", QStringLiteral("abc"), {2, 0}, QStringLiteral("abc"), Up,
         std::nullopt},
        {"leading blanks are searched as typed", QStringLiteral("cat  cat"), {0, 0}, QStringLiteral(" cat"), Head, 4},
        {"a search text longer than the text", QStringLiteral("ab"), {0, 0}, QStringLiteral("abc"), Head,
         std::nullopt},
        {"accented capitals", QStringLiteral("Élan ÄRGER"), {0, 0}, QStringLiteral("éLAN ärger"), Head, 0},
        {"accented letters going down", QStringLiteral("élan Élan"), {0, 4}, QStringLiteral("ÉLAN"), Down, 5},
        {"cyrillic", QStringLiteral("Москва и МОСКВА"), {0, 6}, QStringLiteral("москва"), Down, 9},
        {"up with a one-character search text moves past the selected match", QStringLiteral("xa ya"), {4, 1},
         QStringLiteral("a"), Up, 1},
        {"up from a selected one-character match at the start", QStringLiteral("ab"), {0, 1},
         QStringLiteral("a"), Up, std::nullopt},
        {"greek going up", QStringLiteral("ΣΟΦΙΑ σοφια"), {6, 0}, QStringLiteral("σοφια"), Up, 0},
        {"positions count UTF-16 units after a surrogate pair", QStringLiteral("😀 Äbc äBC"), {0, 0},
         QStringLiteral("äbc"), Head, 3},
        {"letters outside the basic plane", QStringLiteral("x\U00010400\U00010401"), {0, 0},
         QStringLiteral("\U00010428\U00010429"), Head, 1},
        {"no match", story, {0, 0}, QStringLiteral("bird"), Head, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Down starts after the selection when it holds the search text in any case, and otherwise
        // at the selection's first character. Up takes the last match that ends at or before the
        // selection's start, so "abc abc" with the caret at 6 gives 0, not 4. Neither direction
        // wraps around.
        EXPECT_EQ(findNextMatch(c.text, c.selection, c.searchText, c.direction), c.match);
    }
}

// A selection from a stale or foreign source may lie anywhere; it is clamped to the text.
TEST(TextSearch, SelectionsOutsideTheTextAreClamped)
{
    // As a start or a length, kMax and kMin reach far past both ends of the five-character text,
    // and adding such a pair as it stands would overflow qsizetype.
    constexpr qsizetype kMax = std::numeric_limits<qsizetype>::max();
    constexpr qsizetype kMin = std::numeric_limits<qsizetype>::min();
    const QString text = QStringLiteral("ab ab");
    const struct {
        TextSelection selection;
        SearchDirection direction;
        std::optional<qsizetype> match;
    } cases[] = {
        {{kMax, kMax}, Down, std::nullopt}, {{kMax, 1}, Up, 3},          {{kMin, kMax}, Down, 0},
        {{kMin, kMin}, Up, std::nullopt},   {{3, kMax}, Down, std::nullopt},        {{-5, 2}, Down, 3},
        {{kMax - 1, 2}, Up, 3},             {{0, kMin}, Down, 0},        {{kMin, 0}, Head, 0},
    };
    // After clamping, {-5, 2} becomes the first "ab"; Down skips it and finds 3. {kMin, kMax}
    // covers the whole text, which is not the search text, so Down finds 0. {kMax, 1} starts at
    // the end, and Up finds 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection.start << "+" << c.selection.length);
        EXPECT_EQ(findNextMatch(text, c.selection, QStringLiteral("ab"), c.direction), c.match);
    }
}

TEST(TextSearch, OnlyEmptyOrAllSpaceSearchTextsAreIgnored)
{
    // Only an empty text or one made of spaces alone is refused; a tab counts as something to
    // search for.
    EXPECT_FALSE(isSearchable(QString()));
    EXPECT_FALSE(isSearchable(QStringLiteral("   ")));
    EXPECT_TRUE(isSearchable(QStringLiteral("  a ")));
    EXPECT_TRUE(isSearchable(QStringLiteral("\t")));
}

}  // namespace
}  // namespace tingxie
