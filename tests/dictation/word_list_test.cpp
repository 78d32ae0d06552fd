/*
 * Checks the dictation word-list helpers as pure functions against tables of inputs and expected
 * outputs. filterWordText cleans text, buildWordList sorts it into one spelling per word, and
 * locateWordIndex finds a typed fragment in that list. The caption and placement functions size
 * and position the hint marker and the list. One test compares the binary search with a linear
 * scan over a seeded random list.
 */
#include "dictation/word_list.h"

#include <gtest/gtest.h>

#include <random>

namespace tingxie {
namespace {

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(WordList, FilterKeepsLettersBarAndSingleHyphens)
{
    // Each dropped character becomes one space, counted per code point, so the emoji (two UTF-16
    // units) gives a single space. A hyphen run loses pairs to spaces: "a---b" keeps one hyphen
    // after one space, and "----" gives two spaces.
    const struct {
        const char* text;
        const char* filtered;
    } cases[] = {
        {"don't", "don t"},
        {"well--known", "well known"},
        {"a---b", "a -b"},
        {"----", "  "},
        {"co-operate -ing x-", "co-operate -ing x-"},
        {"a|b 3rd\tx\r\ny", "a|b  rd x  y"},
        {"café Straße", "caf  Stra e"},
        {"a😀b", "a b"},
        {"中文ab", "  ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterWordText(QString::fromUtf8(c.text)), QString::fromUtf8(c.filtered)) << c.text;
}

// Words match without regard to case, and the spelling kept is the one compareWords puts first, so
// "Abc aBC" keeps "aBC". Sorting puts '-' before letters, '|' after them, and a prefix before its
// longer words. "x---y" filters to "x -y", so "-y" is a word.
TEST(WordList, BuildsOneSortedSpellingPerWord)
{
    const struct {
        const char* text;
        const char* list;
    } cases[] = {
        {"The cat saw the Cat.", "cat saw the"},
        {"THE The the", "the"},
        {"Abc aBC", "aBC"},
        {"line\nnext\r\nthird\rfourth", "fourth line next third"},
        {"end\nbegin", "begin end"},
        {"co-operate well--known", "co-operate known well"},
        {"a - b", "- a b"},
        {"x---y", "-y x"},
        {"3rd it's", "it rd s"},
        {"a|b ab a-b a A", "a a-b ab a|b"},
        {"b|c b-c bc B", "B b-c bc b|c"},
        {"abc ab abcd", "ab abc abcd"},
        {"", ""},
        {"123 ... ''", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildWordList(QString::fromUtf8(c.text)), words(c.list)) << c.text;
}

// Case only breaks ties: at the first position where two otherwise equal words differ, the
// lower-case letter wins, so "thE" comes before "tHe".
TEST(WordList, EqualWordsOrderLowerCaseFirstAtTheirFirstDifference)
{
    const char* ordered[] = {"the", "thE", "tHe", "The", "THE"};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        const QString a = QString::fromLatin1(ordered[i]);
        const QString b = QString::fromLatin1(ordered[i + 1]);
        EXPECT_LT(compareWords(a, b), 0) << ordered[i] << " " << ordered[i + 1];
        EXPECT_GT(compareWords(b, a), 0) << ordered[i + 1] << " " << ordered[i];
    }
    EXPECT_LT(compareWords(u"aBC", u"Abc"), 0);
    EXPECT_EQ(compareWords(u"Word", u"Word"), 0);
}

TEST(WordList, LocatesTheFirstEntryThatBeginsWithTheFragment)
{
    const QStringList list = words("aa ab ac ad ae af ag ah ai");
    const struct {
        const char* fragment;
        // A fragment matches without regard to case. When no entry starts with it, the result is
        // -1 and no top row. Here topRow is absent for indices 0 and 1 and is (index − 2) mod 3
        // from 2 on; "ah" at 7 gives 2.
        WordMatch match;
    } cases[] = {
        {"", {0, std::nullopt}},
        {"a", {0, std::nullopt}},
        {"ab", {1, std::nullopt}},
        {"AC", {2, 0}},
        {"ad", {3, 1}},
        {"ae", {4, 2}},
        {"af", {5, 0}},
        {"ah", {7, 2}},
        {"aaa", {-1, std::nullopt}},
        {"b", {-1, std::nullopt}},
        {"-", {-1, std::nullopt}},
    };
    for (const auto& c : cases) {
        const WordMatch m = locateWordIndex(list, QString::fromLatin1(c.fragment));
        EXPECT_EQ(m.selectedIndex, c.match.selectedIndex) << c.fragment;
        EXPECT_EQ(m.topRow, c.match.topRow) << c.fragment;
    }
    // The built list is "Abbey able about", so the first entry that starts with "ab" is at 0,
    // whatever its case.
    EXPECT_EQ(locateWordIndex(buildWordList(QStringLiteral("able about Abbey")), QStringLiteral("ab")).selectedIndex, 0);
    EXPECT_EQ(locateWordIndex({}, QString()).selectedIndex, -1);
}

// The binary search gives what a scan of the list from its start gives.
TEST(WordList, LocatingAgreesWithALinearScan)
{
    // The fixed seed gives the same 3000 words and 1000 fragments on every run. The '-' and '|'
    // letters also exercise hyphen runs and bar ordering.
    std::mt19937 random(7);
    const QString letters = QStringLiteral("abcXYZ-|");
    auto randomWord = [&](int maxLength) {
        QString w;
        const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(maxLength));
        for (int i = 0; i < length; ++i)
            w += letters[static_cast<qsizetype>(random() % static_cast<unsigned>(letters.size()))];
        return w;
    };
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += randomWord(5) + QLatin1Char(' ');
    const QStringList list = buildWordList(text);
    // Strict order also proves that no two entries are equal under compareWords.
    for (qsizetype i = 1; i < list.size(); ++i)
        ASSERT_LT(compareWords(list[i - 1], list[i]), 0) << list[i - 1].toStdString() << " " << list[i].toStdString();

    QStringList lowered;
    for (const QString& word : list)
        lowered << word.toLower();
    for (int i = 0; i < 1000; ++i) {
        const QString fragment = randomWord(3);
        const QString lowerFragment = fragment.toLower();
        int expected = -1;
        // Stops at the first match, which is the index the binary search must return.
        for (qsizetype j = 0; j < list.size() && expected < 0; ++j)
            if (lowered[j].startsWith(lowerFragment))
                expected = static_cast<int>(j);
        ASSERT_EQ(locateWordIndex(list, fragment).selectedIndex, expected) << fragment.toStdString();
    }
}

TEST(WordList, TheMarkerShowsTheTypedLettersInTheEntrysSpelling)
{
    // The caption takes the entry's own spelling for the fragment's length, so "tH" over "tiger"
    // shows "ti". With the false flag and no entry, it is the fragment itself.
    EXPECT_EQ(wordsHintLeftCaption(QStringLiteral("ab"), QStringLiteral("Abbey"), true), QStringLiteral("Ab"));
    EXPECT_EQ(wordsHintLeftCaption(QStringLiteral("tH"), QStringLiteral("tiger"), true), QStringLiteral("ti"));
    EXPECT_EQ(wordsHintLeftCaption(QStringLiteral("xyz"), QString(), false), QStringLiteral("xyz"));
}

TEST(WordList, TheMarkerCoversTheSelectedRowOrStandsAboveTheList)
{
    WordsHintLeftInput in;
    in.fragmentEmpty = false;
    in.listVisible = true;
    in.list = QRectF(3000, 2000, 1950, 2880);
    in.firstRowTop = 30;
    in.rowHeight = 270;
    in.caption = QSizeF(300, 255);
    in.scrollBarWidth = 300;

    in.selectedIndex = 7;
    in.topRow = 5;
    // Here x is 45 past the list's left. y is the list top, plus firstRowTop, plus (7 − 5) rows of
    // 270: the selected row's place in view.
    EXPECT_EQ(placeWordsHintLeft(in), QRectF(3045, 2000 + 30 + 2 * 270, 300, 255));

    in.selectedIndex = -1;
    // With nothing selected, the marker stands one row above the first row: 2000 + 30 − 270.
    EXPECT_EQ(placeWordsHintLeft(in), QRectF(3045, 2000 + 30 - 270, 300, 255));

    // Never over the scroll bar.
    in.caption = QSizeF(1650, 255);
    // The width is capped at the list width less the scroll bar: 1950 − 300 = 1650.
    EXPECT_EQ(placeWordsHintLeft(in)->width(), 1650);
    in.caption = QSizeF(1649, 255);
    EXPECT_EQ(placeWordsHintLeft(in)->width(), 1649);
    in.caption = QSizeF(4000, 255);
    EXPECT_EQ(placeWordsHintLeft(in)->width(), 1650);

    in.fragmentEmpty = true;
    EXPECT_FALSE(placeWordsHintLeft(in));
    in.fragmentEmpty = false;
    in.listVisible = false;
    EXPECT_FALSE(placeWordsHintLeft(in));
}

TEST(WordList, TheListOpensBelowRightOfTheCaretOrLeftAndUpNearTheEdges)
{
    // At the right edge, 15·700 + 300 = 10800 leaves no room, so the list moves left by its width
    // and one line: 10800 − 1956 − 240. "just fits right" puts X one twip inside the frame's right
    // edge at 60 + 11412. The bottom edge moves up by height and one line in the same way.
    const struct {
        const char* name;
        QPointF caret;
        QPointF place;
    } cases[] = {
        // One 12-point line is 240 twips: X = 15 x + 60 + 240, Y = 15 y + 1260 + 240.
        {"inside", {100, 20}, {1800, 1800}},
        {"right edge", {700, 20}, {10800 - 1956 - 240, 1800}},
        {"just fits right", {(11472 - 1956 - 300 - 1) / 15.0, 20}, {11472 - 1956 - 1, 1800}},
        {"bottom edge", {100, 300}, {1800, 6000 - 2880 - 240}},
        {"bottom right corner", {700, 300}, {10800 - 1956 - 240, 6000 - 2880 - 240}},
    };
    for (const auto& c : cases) {
        LstWordsHintInput in;
        in.caretPixels = c.caret;
        in.bodyFontPoints = 12;
        in.frame = QRectF(60, 1260, 11412, 5712);
        in.body = QRectF(0, 0, 11412, 2952);
        in.list = QSizeF(1956, 2880);
        EXPECT_EQ(placeLstWordsHint(in), c.place) << c.name;
    }
}

}  // namespace
}  // namespace tingxie
