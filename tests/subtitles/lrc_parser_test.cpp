/*
 * Tests the LRC reading code: parseLrc turns file bytes into a list of timed entries plus five tag
 * texts, and each case compares those entries and tags with what is expected. Two helpers that
 * work on single characters are checked on their own: lrcFormsNumber decides whether a short text
 * forms a number, and lrcNumberOf reads the leading decimal number of a text. loadLrc is tested on
 * files, folders and devices, including the error text it reports. lrcBesideMedia is tested on
 * finding the subtitle file that belongs to a media file.
 */
#include "app/text_files.h"
#include "subtitles/lrc_parser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace tingxie {
namespace {

// "time|text" per entry: failures show the whole table.
QStringList described(const QList<LrcEntry>& entries)
{
    // Keeps the parser's order, so a comparison also checks sorting; an entry with empty text
    // gives a row such as "1000|".
    QStringList rows;
    for (const LrcEntry& entry : entries)
        rows << QString::number(entry.timeMs) + QLatin1Char('|') + entry.text;
    return rows;
}

// The value a text tag keeps when the file lacks it or leaves it empty; the offset tag defaults to
// "0" instead.
const QString kUnknown = QStringLiteral("未知");

// One parse case: a name shown by SCOPED_TRACE, the raw file bytes, the expected rows in order,
// and the expected tags.
struct Case {
    const char* name;
    QByteArray file;
    QStringList entries;
    QStringList tags;  // title, artist, album, by, offset; empty: all defaults
};

// In the worked example, the 500 ms offset is subtracted from every label. 00:12.34 is 12340 ms
// and becomes 11840; 00:20.50 becomes 20000; 00:40.00 becomes 39500. The line with two labels
// gives two entries with the same text, and sorting puts the 40 s copy last. The unlabelled plain
// text line gives no entry.
TEST(LrcParser, ReadsLabelsByPositionAsTheFileFormatIsRead)
{
    const QStringList defaults = {kUnknown, kUnknown, kUnknown, kUnknown, QStringLiteral("0")};
    // Several cases depend on the label length taken from the first label. [1:05.00] is one
    // character shorter than [00:06.00], so the later line's text starts one character early and
    // reads "]b". In "x12 apples and pears" the characters 12 are read as minutes, which is 720000
    // ms. With the 1.5 ms offset, 1000 and 1010 become 998.5 and 1008.5, which round to the even
    // 998 and 1008.
    const std::vector<Case> cases = {
        {"worked example",
         "[ti:Sample]\r\n[ar:someone]\r\n[offset:500]\r\n[00:12.34][00:40.00]First line\r\n"
         "[00:20.50] Second line\r\nplain text\r\n",
         {"11840|First line", "20000| Second line", "39500|First line"},
         {"Sample", "someone", kUnknown, kUnknown, "500"}},
        {"no tags", "[00:01.00]a\r\n", {"1000|a"}, {}},
        {"tag names in capitals, values keep their case",
         "[TI:MiXeD Name]\r\n[Ar:Who]\r\n[AL:Disc]\r\n[BY:Me]\r\n[OFFSET:100]\r\n[00:01.00]x",
         {"900|x"},
         {"MiXeD Name", "Who", "Disc", "Me", "100"}},
        {"empty tags keep their defaults, values are trimmed",
         "[ti:]\r\n[ar:  Padded  ]\r\n[offset:]\r\n[00:01.00]x",
         {"1000|x"},
         {kUnknown, "Padded", kUnknown, kUnknown, "0"}},
        {"negative offset makes lines later", "[offset:-250]\r\n[00:01.00]a", {"1250|a"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "-250"}},
        {"offset with a plus sign makes lines earlier", "[offset:+250]\r\n[00:01.00]a", {"750|a"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "+250"}},
        {"an offset after the labels still applies", "[00:01.00]a\r\n[offset:100]", {"900|a"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "100"}},
        {"several labels on a line, sorted among the others",
         "[00:03.00][00:01.00]a\r\n[00:02.00]b", {"1000|a", "2000|b", "3000|a"}, {}},
        {"equal times keep the file's order", "[00:02.00]first\r\n[00:01.00][00:02.00]second\r\n[00:02.00]third",
         {"1000|second", "2000|first", "2000|second", "2000|third"}, {}},
        {"[mm:ss] labels when the first label has that form", "[00:05]five\r\n[01:10]seventy",
         {"5000|five", "70000|seventy"}, {}},
        {"a one-digit fraction reads as no hundredths", "[00:05.5]a\r\n[00:06.7]b", {"5000|a", "6000|b"}, {}},
        {"one-digit minutes are not read", "[1:05.00]a\r\n[2:10.00]b", {}, {}},
        {"a one-digit minute sets the label length for the whole file", "[1:05.00]a\r\n[00:06.00]b",
         {"6000|]b"}, {}},
        {"tags only", "[ti:T]\r\n[ar:A]\r\n", {}, {"T", "A", kUnknown, kUnknown, "0"}},
        {"a text line with digits at positions 2-3 is timed", "[00:01.00]a\r\nx12 apples and pears",
         {"1000|a", "720000| and pears"}, {}},
        {"a digit beside a space is a number", "[00:01.00]a\r\n[ 1:02.03]b", {"1000|a", "62030|b"}, {}},
        {"separators are not checked", "[00:01:50]x", {"1500|x"}, {}},
        {"lines are trimmed of spaces, leading spaces of the text stay", "   [00:01.00]  a   \r\n",
         {"1000|  a"}, {}},
        {"a label at the line's end has no text", "[00:01.00][00:02.00]", {"1000|", "2000|"}, {}},
        {"no label at all measures no length", "[ti:x]\r\n12 monkeys", {}, {"x", kUnknown, kUnknown, kUnknown, "0"}},
        {"a negative time is due at once", "[offset:2000]\r\n[00:01.00]early\r\n[00:03.00]late",
         {"0|early", "1000|late"}, {kUnknown, kUnknown, kUnknown, kUnknown, "2000"}},
        {"a time past 32 bits is skipped",
         "[offset:-2147482000]\r\n[00:01.00]fits\r\n[00:02.00]too late", {"2147483000|fits"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "-2147482000"}},
        // However far the offset moves a line before the start, it is due at once.
        {"an offset of more than 32 bits before the start", "[offset:3000000000]\r\n[00:01.00]a", {"0|a"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "3000000000"}},
        {"a label before the start", "[00:01.00]x\r\n[-1:00.00]a", {"0|a", "1000|x"}, {}},
        {"an offset past every number skips every label",
         "[offset:-" + QByteArray(400, '9') + "]\r\n[00:01.00]a", {}, {kUnknown, kUnknown, kUnknown, kUnknown, "-" + QByteArray(400, '9')}},
        {"halves round to even", "[offset:1.5]\r\n[00:01.00]a\r\n[00:01.01]b", {"998|a", "1008|b"},
         {kUnknown, kUnknown, kUnknown, kUnknown, "1.5"}},
        {"LF-only lines", "[ti:Linux]\n[00:02.00]two\n[00:01.00]one\n", {"1000|one", "2000|two"},
         {"Linux", kUnknown, kUnknown, kUnknown, "0"}},
        {"CR-only lines", "[ti:Mac]\r[00:02.00]two\r[00:01.00]one\r", {"1000|one", "2000|two"},
         {"Mac", kUnknown, kUnknown, kUnknown, "0"}},
        {"UTF-8 Chinese", QString::fromUtf8("[ti:静夜思]\n[00:01.00]床前明月光\n[00:03.50]疑是地上霜\n").toUtf8(),
         {QString::fromUtf8("1000|床前明月光"), QString::fromUtf8("3500|疑是地上霜")},
         {QString::fromUtf8("静夜思"), kUnknown, kUnknown, kUnknown, "0"}},
        {"GB18030 Chinese",
         encodeGb18030(QString::fromUtf8("[ti:静夜思]\r\n[ar:李白]\r\n[00:01.00]床前明月光\r\n[00:03.50]疑是地上霜\r\n")),
         {QString::fromUtf8("1000|床前明月光"), QString::fromUtf8("3500|疑是地上霜")},
         {QString::fromUtf8("静夜思"), QString::fromUtf8("李白"), kUnknown, kUnknown, "0"}},
        {"empty file", "", {}, {}},
    };
    // SCOPED_TRACE adds the case name to every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LrcContent content = parseLrc(c.file);
        EXPECT_EQ(described(content.entries), c.entries);
        // offsetText keeps the offset as written, e.g. "+250" or "1.5", and not as a normalised
        // number.
        const QStringList tags = {content.title, content.artist, content.album, content.by, content.offsetText};
        // An empty expectation stands for all five defaults.
        EXPECT_EQ(tags, c.tags.isEmpty() ? defaults : c.tags);
    }
}

// 40001 entries and a 40000-character text both go past the signed 16-bit limit of 32767.
TEST(LrcParser, ManyLinesHaveNoSixteenBitLimits)
{
    QByteArray file;
    const int count = 40000;
    // Written last to first, ten milliseconds apart.
    for (int i = count - 1; i >= 0; --i)
        file += QStringLiteral("[%1:%2.%3]line %4\n")
                    .arg(i / 6000, 2, 10, QLatin1Char('0'))
                    .arg(i / 100 % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toLatin1();
    file += "[00:00.00]" + QByteArray(40000, 'x') + "\n";
    const LrcContent content = parseLrc(file);
    ASSERT_EQ(content.entries.size(), count + 1);
    EXPECT_EQ(content.entries[0].text, QStringLiteral("line 0"));
    EXPECT_EQ(content.entries[1].text.size(), 40000);
    EXPECT_EQ(content.entries.last().timeMs, (count - 1) * 10);
    EXPECT_EQ(content.entries.last().text, QStringLiteral("line 39999"));
    // The comparison is strict, so this checks for non-decreasing order and allows equal times.
    EXPECT_TRUE(std::is_sorted(content.entries.begin(), content.entries.end(),
                               [](const LrcEntry& a, const LrcEntry& b) { return a.timeMs < b.timeMs; }));
}

// Two characters form a number when they are digits, or digits with a space, sign or point. A
// single digit also counts. Letters, colons, a tab, two spaces, ".." and "+-" do not count, and
// neither does an empty text.
TEST(LrcParser, TwoCharactersFormANumberLikeTheLenientTest)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"12", true},  {"1 ", true},  {" 1", true},  {"+1", true}, {"1-", true},  {".5", true},
        {"5.", true},  {"7", true},   {"", false},   {"a1", false}, {"1a", false}, {"  ", false},
        {"1:", false}, {":1", false}, {"x", false},  {"\t1", false}, {"..", false}, {"+-", false},
    };
    for (const auto& [text, forms] : cases)
        EXPECT_EQ(lrcFormsNumber(QString::fromLatin1(text)), forms) << '"' << text << '"';
    // Only ASCII digits count.
    EXPECT_FALSE(lrcFormsNumber(QString::fromUtf8("１２"))) << "full-width digits";
}

// Spaces are skipped, even between digits, and leading tabs and newlines are skipped too. Reading
// stops at a second point, a letter or an exponent. A doubled sign gives 0.
TEST(LrcParser, TheNumberOfATextIsItsLeadingDecimalNumber)
{
    const std::vector<std::pair<const char*, double>> cases = {
        {"12", 12},      {" 1 2", 12},  {"-5", -5},   {"+5", 5},   {"1.5", 1.5}, {".5", 0.5},
        {"1.2.3", 1.2},  {"--1", 0},    {"1-", 1},    {"abc", 0},  {"", 0},      {"7x9", 7},
        {"\t\n3", 3},    {"1e5", 1},    {"-", 0},     {"- 2", -2}, {"3000000000", 3e9},
    };
    for (const auto& [text, number] : cases)
        EXPECT_DOUBLE_EQ(lrcNumberOf(QString::fromLatin1(text)), number) << '"' << text << '"';
    // A number too large for a double reads as infinity with its sign.
    EXPECT_EQ(lrcNumberOf(QString(400, QLatin1Char('9'))), std::numeric_limits<double>::infinity());
    EXPECT_EQ(lrcNumberOf(QStringLiteral("-") + QString(400, QLatin1Char('9'))), -std::numeric_limits<double>::infinity());
    // A number too small for a double reads as 0.
    EXPECT_EQ(lrcNumberOf(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0.0);
}

class LrcFilesTest : public ::testing::Test {
protected:
    // Creates the file in the temporary directory and returns its path. A failed open is recorded
    // but does not stop the test.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// Where loading fails, loadLrc gives an empty result. A missing file clears the error text, while
// a folder or a device sets a message.
TEST_F(LrcFilesTest, LoadGivesNoneWhereNoFileCanBeRead)
{
    QString error = QStringLiteral("untouched");
    EXPECT_FALSE(loadLrc(dir.filePath(QStringLiteral("missing.lrc")), &error));
    EXPECT_TRUE(error.isEmpty());

    EXPECT_FALSE(loadLrc(dir.path(), &error));
    EXPECT_EQ(error, QStringLiteral("无法打开：这是一个文件夹"));

    // A device reads without end: never read.
    const QString device = dir.filePath(QStringLiteral("zero.lrc"));
    // A symbolic link makes the device look like an .lrc file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    EXPECT_FALSE(loadLrc(device, &error));
    EXPECT_EQ(error, QStringLiteral("无法打开：这不是普通文件"));

    const auto content = loadLrc(write(QStringLiteral("a.lrc"), "[ti:A]\n[00:01.00]x\n"), &error);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->title, QStringLiteral("A"));
    EXPECT_EQ(described(content->entries), QStringList{QStringLiteral("1000|x")});

    // The raw Chinese bytes in this file must come out as the expected text.
    const auto chinese = loadLrc(write(QStringLiteral("gb.lrc"), "[00:01.00]\xd6\xd0\xce\xc4\r\n"), &error);
    ASSERT_TRUE(chinese);
    EXPECT_EQ(described(chinese->entries), QStringList{QStringLiteral("1000|中文")});
}

// Only the last suffix of the media name is replaced. The base name must match exactly, case
// included, while "lrc" may be in any case. When both spellings exist, the lower-case one wins.
TEST_F(LrcFilesTest, TheLrcBesideAMediaFileHasItsNameAndAnyCaseOfLrc)
{
    const QString media = write(QStringLiteral("lesson.one.mp3"), "x");
    EXPECT_TRUE(lrcBesideMedia(media).isEmpty());
    write(QStringLiteral("Lesson.one.lrc"), "");
    write(QStringLiteral("lesson.lrc"), "");
    write(QStringLiteral("lesson.one.mp3.lrc"), "");
    QDir(dir.path()).mkdir(QStringLiteral("lesson.one.lrcx"));
    EXPECT_TRUE(lrcBesideMedia(media).isEmpty()) << "other names do not count";

    const QString upper = write(QStringLiteral("lesson.one.LRC"), "");
    EXPECT_EQ(lrcBesideMedia(media), upper);
    const QString usual = write(QStringLiteral("lesson.one.lrc"), "");
    EXPECT_EQ(lrcBesideMedia(media), usual) << "the usual spelling first";

    // A media file that is not there, or an empty path, gives an empty result.
    EXPECT_TRUE(lrcBesideMedia(dir.filePath(QStringLiteral("gone.mp3"))).isEmpty());
    EXPECT_TRUE(lrcBesideMedia(QString()).isEmpty());
}

}  // namespace
}  // namespace tingxie
