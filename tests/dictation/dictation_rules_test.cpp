/*
 * Table-driven checks of the pure rules in dictation_rules.h. They cover save-name suggestions
 * derived from the media path, splitting box text into paragraphs with the character that ended
 * each, what counts as a blank dictation, conversion between file text and box text, and the drag
 * band near the box's bottom. No file or widget is used: suggestedSavePath asks a callback whether
 * a path exists, and here that callback is backed by a set.
 */
#include "dictation/dictation_rules.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

// Only the last path component's extension is replaced. Folder dots such as "a.b" and ".local" are
// ignored, surrounding spaces are trimmed, a trailing dot is replaced, and an empty media path
// gives an empty suggestion.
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

// A clash with an existing file adds "_听写", and further clashes add "_听写2", "_听写3" and so on. A
// free lower slot is used first: when only lesson_听写2.txt exists, lesson_听写.txt is offered. The
// dictation's own file never counts as a clash.
TEST(DictationRules, TheSuggestedSaveNameNeverPointsAtAnotherExistingFile)
{
    const struct {
        const char* media;
        QStringList existing;
        const char* ownFile;
        const char* suggestion;
    } cases[] = {
        {"/l/lesson.mp3", {}, "", "/l/lesson.txt"},
        // The transcript beside the lesson is never offered for the dictation.
        {"/l/lesson.mp3", {"/l/lesson.txt"}, "", "/l/lesson_听写.txt"},
        {"/l/lesson.mp3", {"/l/lesson.txt", "/l/lesson_听写.txt"}, "", "/l/lesson_听写2.txt"},
        {"/l/lesson.mp3", {"/l/lesson.txt", "/l/lesson_听写.txt", "/l/lesson_听写2.txt"}, "", "/l/lesson_听写3.txt"},
        {"/l/lesson.mp3", {"/l/lesson.txt", "/l/lesson_听写2.txt"}, "", "/l/lesson_听写.txt"},
        // The dictation's own file may be written again.
        {"/l/lesson.mp3", {"/l/lesson.txt"}, "/l/lesson.txt", "/l/lesson.txt"},
        {"/l/lesson.mp3", {"/l/lesson.txt", "/l/lesson_听写.txt"}, "/l/lesson_听写.txt", "/l/lesson_听写.txt"},
        {"song", {"song.txt"}, "", "song_听写.txt"},
        {"/m/clip.", {"/m/clip.txt"}, "", "/m/clip_听写.txt"},
        {"", {}, "", ""},
    };
    for (const auto& c : cases) {
        const QSet<QString> existing(c.existing.cbegin(), c.existing.cend());
        // The callback sees only the paths listed in the case, so the result depends on nothing on
        // disk.
        const auto exists = [&](const QString& path) { return existing.contains(path); };
        EXPECT_EQ(suggestedSavePath(QString::fromUtf8(c.media), QString::fromUtf8(c.ownFile), exists),
                  QString::fromUtf8(c.suggestion))
            << c.media << " " << c.existing.join(QLatin1Char(',')).toStdString();
    }
}

// The first paragraph's ending is a null QChar. CR LF and a lone CR are both recorded as '\n'.
// U+2028 ends no paragraph, while U+2029, U+FDD0 and U+FDD1 do and are kept as themselves. A
// trailing break yields a final empty paragraph.
TEST(DictationRules, ABoxTakesParagraphEndsApartAndRemembersWhichCharacterEndedEach)
{
    const QChar lf(u'\n');
    const QChar ps(QChar::ParagraphSeparator);
    const struct {
        QString text;
        QList<BoxParagraph> paragraphs;
    } cases[] = {
        {QString(), {{QChar(), QString()}}},
        {QStringLiteral("a\u00a0b\u2028c"), {{QChar(), QStringLiteral("a\u00a0b\u2028c")}}},
        {QStringLiteral("a\nb\n"), {{QChar(), QStringLiteral("a")}, {lf, QStringLiteral("b")}, {lf, QString()}}},
        {QStringLiteral("a\u2029b"), {{QChar(), QStringLiteral("a")}, {ps, QStringLiteral("b")}}},
        {QStringLiteral("a\r\nb\rc"), {{QChar(), QStringLiteral("a")}, {lf, QStringLiteral("b")}, {lf, QStringLiteral("c")}}},
        {QStringLiteral("\ufdd0x\ufdd1"),
         {{QChar(), QString()}, {QChar(0xFDD0), QStringLiteral("x")}, {QChar(0xFDD1), QString()}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxParagraphs(c.text), c.paragraphs) << c.text.toStdString();
}

// Only the space character counts as blank; a newline or a tab makes the text non-blank.
TEST(DictationRules, OnlySpacesCountAsBlank)
{
    EXPECT_TRUE(isBlankDictation(QString()));
    EXPECT_TRUE(isBlankDictation(QStringLiteral("   ")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral("\n")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral(" \t ")));
    EXPECT_FALSE(isBlankDictation(QStringLiteral("  a ")));
}

// Each file line becomes a box line ended by '\n', whatever its original ending. In the other
// direction, each box line gets CRLF and one more CRLF is appended: "a\nb\n" becomes
// "a\r\nb\r\n\r\n".
TEST(DictationRules, FileTextBecomesLinesEachEndedByALineBreak)
{
    EXPECT_EQ(dictationTextFromFile(QString()), QString());
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("a")), QStringLiteral("a\n"));
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("a\nb\nc\nd\n"));
    EXPECT_EQ(dictationTextFromFile(QStringLiteral("\r\n\r\n")), QStringLiteral("\n\n"));
    EXPECT_EQ(dictationFileContent(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n\r\n"));
    EXPECT_EQ(dictationFileContent(QString()), QStringLiteral("\r\n"));
}

// For a 3000-twip box, h-39.5 and h-14.5 lie inside the band, while the edges h-40 and h-14, and
// the bottom itself, lie outside. When overlaps is true, any y counts as inside, as the pair of
// cases at 100 shows.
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
