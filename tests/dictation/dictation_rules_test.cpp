#include "dictation/dictation_rules.h"

#include <gtest/gtest.h>

namespace tingxie {
namespace {

TEST(DictationRules, SuggestedSaveNameReplacesTheMediaFilesOwnExtension)
{
    const struct {
        const char* media;
        const char* suggestion;
    } cases[] = {
        {"/home/me/a.b/talk.mp3", "/home/me/a.b/talk.txt"},
        {"/home/me/.local/lesson", "/home/me/.local/lesson.txt"},
        {"  /m/voa.news.wav ", "/m/voa.news.txt"},
        {"/m/clip.", "/m/clip.txt"},
        {"song", "song.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestedDictationPath(QString::fromUtf8(c.media)), QString::fromUtf8(c.suggestion)) << c.media;
}

TEST(DictationRules, OnlySpacesCountAsBlank)
{
    EXPECT_TRUE(isBlankDictation(QString()));
    EXPECT_TRUE(isBlankDictation(QStringLiteral("   ")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral("\n")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral(" \t ")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral("  a ")));
}

TEST(DictationRules, FileTextBecomesLinesEachEndedByALineBreak)
{
    EXPECT_EQ(dictationTextFromFile(QString()), QString());
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("a")), QStringLiteral("a\n"));
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("a\nb\nc\nd\n"));
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("\r\n\r\n")), QStringLiteral("\n\n"));
    EXPECT_EQ(dictationFileContent(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n\r\n"));
    EXPECT_EQ(dictationFileContent(QString()), QStringLiteral("\r\n"));
}

TEST(DictationRules, TheDragBandLiesStrictlyBetween40And14TwipsAboveTheBottom)
{
    const double h = 3000;
    const struct {
        double y;
        bool overlaps;
        bool inZone;
    } cases[] = {
        {h - 40, false, false}, {h - 39.5, false, true}, {h - 30, false, true},
        {h - 14.5, false, true}, {h - 14, false, false}, {h, false, false},
        {100, false, false},    {100, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInResizeZone(c.y, h, c.overlaps), c.inZone) << c.y << " " << c.overlaps;
}

}  // namespace
}  // namespace tingxie
