/*
 * Checks the pieces a comparison report is built from: the marked-up body that renders each
 * alignment step as HTML, the summary counts and their sentence, the fifteen-line page, its GBK
 * bytes, the timestamp, the derived report path, the report-name test, and the readers that load
 * source and dictation files with CRLF breaks. Most tests run the real character alignment first,
 * so their expected markup also fixes which steps that alignment picks.
 */
#include "compare/report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tingxie {
namespace {

// Aligns by code point and renders only the body; both sections default to off, so most
// expectations hold the marked-up steps alone.
QString bodyOf(const QString& source, const QString& dictation, ReportSections sections = {false, false}) {
    const auto steps = alignCharacters(toCodePoints(source), toCodePoints(dictation));
    return reportBody(steps.value(), source, dictation, sections);
}

// Matching text is only escaped; r:d wraps a character only the dictation has, r:i one only the
// source has, and r:r shows the source character with the dictation's in its title. The title is
// quoted with apostrophes, so an apostrophe there becomes &#39; but stays bare in content, and a
// space shown as content becomes &nbsp;. A missing source CRLF gives an empty r:i and then one
// holding <br>, a character beyond the BMP is a single step, and NUL becomes U+FFFD.
TEST(ReportBody, MarksUpEveryStepWithItsTextEscaped) {
    struct Case {
        QString source;
        QString dictation;
        QString body;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("a<b>&'\""), QStringLiteral("a<b>&'\""), QStringLiteral("a&lt;b&gt;&amp;'\"")},
        {QStringLiteral("ab"), QStringLiteral("a<&>b"),
         QStringLiteral("a<r:d>&lt;</r:d><r:d>&amp;</r:d><r:d>&gt;</r:d>b")},
        {QStringLiteral("x<&>'y"), QStringLiteral("xy"),
         QStringLiteral("x<r:i>&lt;</r:i><r:i>&amp;</r:i><r:i>&gt;</r:i><r:i>'</r:i>y")},
        {QStringLiteral("<"), QStringLiteral("'"), QStringLiteral("<r:r href='#' title='&#39;'>&lt;</r:r>")},
        {QStringLiteral("&"), QStringLiteral("\""), QStringLiteral("<r:r href='#' title='&quot;'>&amp;</r:r>")},
        {QStringLiteral("'"), QStringLiteral("<"), QStringLiteral("<r:r href='#' title='&lt;'>'</r:r>")},
        {QStringLiteral(">"), QStringLiteral("&"), QStringLiteral("<r:r href='#' title='&amp;'>&gt;</r:r>")},
        {QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("<r:r href='#' title='x'>&nbsp;</r:r>")},
        {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("<r:r href='#' title=' '>x</r:r>")},
        {QStringLiteral("ab\r\n"), QStringLiteral("ab"), QStringLiteral("ab<r:i></r:i><r:i><br></r:i>")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), QStringLiteral("a<br>b")},
        {QStringLiteral("a"), QStringLiteral("a\n"), QStringLiteral("a<r:d><br></r:d>")},
        {QStringLiteral("\U0001F600\U00020000"), QStringLiteral("\U0001F603\U00020000"),
         QStringLiteral("<r:r href='#' title='\U0001F603'>\U0001F600</r:r>\U00020000")},
        {QString(), QString(), QString()},
        {QStringLiteral("a") + QChar(0) + u'b', QStringLiteral("a") + QChar(0) + u'c',
         QStringLiteral("a\uFFFD<r:r href='#' title='c'>b</r:r>")},
        {QStringLiteral("a"), QString(QChar(0)), QStringLiteral("<r:r href='#' title='\uFFFD'>a</r:r>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bodyOf(c.source, c.dictation), c.body) << c.source.toStdString() << " / "
                                                        << c.dictation.toStdString();
    }
}

// A title holds text, never markup, and a replaced source line break leaves
// something to see and point at.
TEST(ReportBody, LineBreaksInReplacementsStayVisibleAndOutOfTitles) {
    struct Case {
        QString source;
        QString dictation;
        QString body;
    };
    // A dictation CR or LF in a title becomes &#10;, one per replaced source character. A replaced
    // source CR shows as ↵ and a replaced LF as ↵<br>, so "a\r\nb" against "axyb" gives ↵ and then
    // ↵<br>.
    const std::vector<Case> cases = {
        {QStringLiteral("axb"), QStringLiteral("a\nb"), QStringLiteral("a<r:r href='#' title='&#10;'>x</r:r>b")},
        {QStringLiteral("axyb"), QStringLiteral("a\r\nb"),
         QStringLiteral("a<r:r href='#' title='&#10;'>x</r:r><r:r href='#' title='&#10;'>y</r:r>b")},
        {QStringLiteral("a\nb"), QStringLiteral("axb"), QStringLiteral("a<r:r href='#' title='x'>↵<br></r:r>b")},
        {QStringLiteral("a\r\nb"), QStringLiteral("axyb"),
         QStringLiteral("a<r:r href='#' title='x'>↵</r:r><r:r href='#' title='y'>↵<br></r:r>b")},
        {QStringLiteral("a\n"), QStringLiteral("a\r"), QStringLiteral("a<r:r href='#' title='&#10;'>↵<br></r:r>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bodyOf(c.source, c.dictation), c.body) << c.source.toStdString() << " / "
                                                        << c.dictation.toStdString();
    }

    // Whatever the texts, no title holds a tag and no replacement is empty.
    const QString body = bodyOf(QStringLiteral("第一行\r\n<b>二</b>\r\n'三'&\r\n"),
                                QStringLiteral("第一\r\n行<i>二\r\n</i>\"三\r\n\r\n&"));
    // Group 1 is the title and group 2 the shown content; the lazy match stops at the first
    // closing tag.
    const QRegularExpression replacement(QStringLiteral("<r:r href='#' title='([^']*)'>(.*?)</r:r>"));
    int replacements = 0;
    for (const QRegularExpressionMatch& m : replacement.globalMatch(body)) {
        ++replacements;
        EXPECT_FALSE(m.captured(1).contains(u'<')) << m.captured(0).toStdString();
        EXPECT_FALSE(m.captured(2).isEmpty()) << m.captured(0).toStdString();
    }
    // At least three replacements must come out, or the checks in the loop would prove nothing.
    EXPECT_GE(replacements, 3) << body.toStdString();
    // No raw CR or LF survives: every break has become <br>, ↵, &#10; or an empty r:i.
    EXPECT_FALSE(body.contains(u'\r') || body.contains(u'\n'));
}

// NUL is no character of an HTML page: every browser stops parsing there.
TEST(ReportBody, NulCharactersBecomeReplacementCharactersEverywhere) {
    const QString source = QStringLiteral("x") + QChar(0);
    const QString dictation = QString(QChar(0)) + u'y';
    // Both sections are switched on, so the check covers the appended copies of source and
    // dictation as well as the marked-up steps.
    const QString body = bodyOf(source, dictation, {true, true});
    EXPECT_FALSE(body.contains(QChar(0)));
    EXPECT_TRUE(body.contains(QStringLiteral("原文========</b><br>x\uFFFD<p>"))) << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("</b><br>\uFFFDy"))) << body.toStdString();
}

TEST(ReportBody, AppendsTheChosenSectionsEscapedWithTheirLineBreaks) {
    const QString source = QStringLiteral("1<2\r\n");
    const QString dictation = QStringLiteral("1&2");
    const QString marked = QStringLiteral("1<r:r href='#' title='&amp;'>&lt;</r:r>2<r:i></r:i><r:i><br></r:i>");
    // The source part ends in <br> because its text ends in CRLF; the dictation has no break, so
    // its part ends on its last character.
    const QString sourcePart = QStringLiteral("<p><br><b>========以下是原文========</b><br>1&lt;2<br>");
    const QString dictationPart = QStringLiteral("<p><br><b>========以下是听写的内容========</b><br>1&amp;2");
    EXPECT_EQ(bodyOf(source, dictation, {false, false}), marked);
    // Chosen sections follow the marked-up body, the source part before the dictation part.
    EXPECT_EQ(bodyOf(source, dictation, {true, false}), marked + sourcePart);
    EXPECT_EQ(bodyOf(source, dictation, {false, true}), marked + dictationPart);
    EXPECT_EQ(bodyOf(source, dictation, {true, true}), marked + sourcePart + dictationPart);
    // An empty source still gets its header line.
    EXPECT_EQ(bodyOf(QString(), QStringLiteral("x"), {true, false}),
              QStringLiteral("<r:d>x</r:d><p><br><b>========以下是原文========</b><br>"));
}

TEST(ReportSummary, CountsCharactersButNotLineBreaks) {
    struct Case {
        QString source;
        QString dictation;
        ComparisonSummary expected;  // source characters, correct, missing, extra, wrong
        QString text;
    };
    // Line breaks are never counted on either side, yet characters around them still align: in
    // "ab\r\ncd" against "abxcd" the x counts as extra and nothing as missing. The rate is correct
    // over source characters to one decimal, so 4 of 6 gives 66.7% and an empty source gives 0.0%;
    // an emoji counts as one character.
    const std::vector<Case> cases = {
        {QStringLiteral("abc\r\n"), QStringLiteral("abc"), {3, 3, 0, 0, 0},
         QStringLiteral("统计：原文 3 字，漏写 0 字，多写 0 字，写错 0 字，正确率 100.0%")},
        {QStringLiteral("abcdef\r\n"), QStringLiteral("abxdf\r\nyy"), {6, 4, 1, 2, 1},
         QStringLiteral("统计：原文 6 字，漏写 1 字，多写 2 字，写错 1 字，正确率 66.7%")},
        {QStringLiteral("abcdefgh"), QStringLiteral("abcdefg"), {8, 7, 1, 0, 0},
         QStringLiteral("统计：原文 8 字，漏写 1 字，多写 0 字，写错 0 字，正确率 87.5%")},
        {QStringLiteral("ab\r\ncd"), QStringLiteral("abxcd"), {4, 4, 0, 1, 0},
         QStringLiteral("统计：原文 4 字，漏写 0 字，多写 1 字，写错 0 字，正确率 100.0%")},
        {QStringLiteral("abxcd"), QStringLiteral("ab\ncd"), {5, 4, 1, 0, 0},
         QStringLiteral("统计：原文 5 字，漏写 1 字，多写 0 字，写错 0 字，正确率 80.0%")},
        {QStringLiteral("a\r\nb"), QStringLiteral("axyb"), {2, 2, 0, 2, 0},
         QStringLiteral("统计：原文 2 字，漏写 0 字，多写 2 字，写错 0 字，正确率 100.0%")},
        {QStringLiteral("axyb"), QStringLiteral("a\r\nb"), {4, 2, 2, 0, 0},
         QStringLiteral("统计：原文 4 字，漏写 2 字，多写 0 字，写错 0 字，正确率 50.0%")},
        {QString(), QStringLiteral("xy"), {0, 0, 0, 2, 0},
         QStringLiteral("统计：原文 0 字，漏写 0 字，多写 2 字，写错 0 字，正确率 0.0%")},
        {QStringLiteral("\U0001F600\U0001F600"), QStringLiteral("\U0001F600"), {2, 1, 1, 0, 0},
         QStringLiteral("统计：原文 2 字，漏写 1 字，多写 0 字，写错 0 字，正确率 50.0%")},
    };
    for (const Case& c : cases) {
        const auto steps = alignCharacters(toCodePoints(c.source), toCodePoints(c.dictation)).value();
        const ComparisonSummary summary = summarize(steps);
        EXPECT_EQ(summary, c.expected) << c.source.toStdString() << " / " << c.dictation.toStdString();
        EXPECT_EQ(summaryText(summary), c.text);
    }
}

TEST(ReportText, HasItsFifteenLinesEndedByCrLf) {
    const ComparisonSummary summary{2, 1, 1, 0, 0};
    // The timestamp is passed in as text and put into the page unchanged.
    const QString text = reportText(QStringLiteral("a<r:i>b</r:i>"), summary, QStringLiteral("2024/6/1 8:05:09"));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // chopped(2) drops the final CRLF, so the split yields exactly the fifteen lines with no empty
    // last piece.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    const QStringList expected = {
        QStringLiteral("<html xmlns:r>"),
        QStringLiteral("<head><meta http-equiv=Content-Type content='text/html;charset=gb2312'>"),
        QStringLiteral("<style type='text/css'>"),
        QStringLiteral("r\\:i{color:blue;font-weight:bold}"),
        QStringLiteral("r\\:d{color:red;text-decoration:line-through}"),
        QStringLiteral("r\\:r{color:green;text-decoration:underline;cursor:hand}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<B>说明：黑色字体表示听写正确，其它颜色字体表示不一致，其中：<font color='blue'>蓝色字体</font>表示插入，"
                       "<font color='red'>红色字体</font>表示删除，<font color='green'>绿色字体</font>表示替换"
                       "（鼠标移动到替换处，可显示被替换的内容）</B><P>"),
        QStringLiteral("a<r:i>b</r:i>"),
        QStringLiteral("<p>统计：原文 2 字，漏写 1 字，多写 0 字，写错 0 字，正确率 50.0%"),
        QStringLiteral("<p><p>"),
        QStringLiteral("<p>文件创建时间：2024/6/1 8:05:09"),
        QStringLiteral("</body></html>"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReportText, TimestampIsShortDateAndLongTimeOfTheSystemLocale) {
    const QDateTime when(QDate(2024, 6, 1), QTime(8, 5, 9));
    const QLocale locale = QLocale::system();
    const QString stamp = reportTimestamp(when);
    // The expected string comes from the system locale's own formats, so the test holds under any
    // locale. The "05" check requires the minute 5 to keep its leading zero.
    EXPECT_EQ(stamp, locale.toString(when.date(), QLocale::ShortFormat) + u' '
                         + locale.toString(when.time(), QLocale::LongFormat));
    EXPECT_TRUE(stamp.contains(QStringLiteral("05"))) << stamp.toStdString();
}

TEST(ReportFile, IsGbkWithReferencesForWhatGbkLacks) {
    // Characters GBK cannot encode become decimal references to their code point, a single one
    // even for U+1F600 (128512), and no '?' appears anywhere in the bytes. Piece 10 is the body
    // line, and the summary counts four characters because the CRLF is not counted.
    const auto report = buildComparisonReport(QStringLiteral("说明ą\U0001F600\r\n"), QStringLiteral("说明ą\U0001F600"),
                                              {true, false}, QStringLiteral("t"));
    ASSERT_TRUE(report.has_value());
    const QByteArray gbkShuoMing("\xCB\xB5\xC3\xF7");
    const QByteArray body = report->bytes.split('\n').value(10);
    EXPECT_TRUE(body.startsWith(gbkShuoMing + "&#261;&#128512;<r:i></r:i><r:i><br></r:i>")) << body.toStdString();
    EXPECT_FALSE(report->bytes.contains('?'));
    EXPECT_EQ(report->summary, (ComparisonSummary{4, 4, 0, 0, 0}));
}

TEST(ReportFile, BuildingStopsWhenProgressSaysSo) {
    // Two 5000-character texts with nothing in common, and a callback that always answers false:
    // the builder returns no report.
    const QString text(5000, u'a');
    const QString other(5000, u'b');
    const auto report = buildComparisonReport(text, other, {}, QStringLiteral("t"),
                                              [](std::int64_t, std::int64_t) { return false; });
    EXPECT_FALSE(report.has_value());
}

TEST(ReportPath, ReplacesTheExtensionOfTheFilesOwnName) {
    // Only the extension of the last path component is removed, in any letter case, as in ".TXT".
    // A name without an extension just gains the suffix, and dots in folder names stay.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/home/li/lesson1.txt"), QStringLiteral("/home/li/lesson1_result.html")},
        {QStringLiteral("/home/li.wei/lesson1.txt"), QStringLiteral("/home/li.wei/lesson1_result.html")},
        {QStringLiteral("/home/li.wei/lesson1"), QStringLiteral("/home/li.wei/lesson1_result.html")},
        {QStringLiteral("/data/unit.3.txt"), QStringLiteral("/data/unit.3_result.html")},
        {QStringLiteral("lesson"), QStringLiteral("lesson_result.html")},
        {QStringLiteral("./a/b"), QStringLiteral("./a/b_result.html")},
        {QStringLiteral("/课文/第一课.TXT"), QStringLiteral("/课文/第一课_result.html")},
    };
    for (const auto& [source, report] : cases) {
        EXPECT_EQ(reportPathFor(source), report) << source.toStdString();
    }
}

TEST(ReportPath, AReportIsKnownByItsOwnNameAlone) {
    // As these cases show, ".html" also counts inside a name, letter case matters, and only the
    // last component is judged, so a trailing slash leaves no name and fails.
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("/home/li/lesson_result.html"), true},
        {QStringLiteral("/home/li/r.html.bak"), true},
        {QStringLiteral("r.html"), true},
        {QStringLiteral("/home/li/r.htm"), false},
        {QStringLiteral("/home/li/R.HTML"), false},
        {QStringLiteral("/home/li/x.html/report"), false},
        {QStringLiteral("/home/li/x.html/"), false},
        {QStringLiteral("/home/li/notes.txt"), false},
    };
    for (const auto& [path, report] : cases) {
        EXPECT_EQ(isReportFileName(path), report) << path.toStdString();
    }
}

class TextFilesForComparison : public ::testing::Test {
protected:
    // Creates or truncates the file in the temporary folder. The QFile closes when it leaves
    // scope, so the bytes are written before the caller reads the path. If opening fails, the
    // EXPECT records the failure and the path is still returned.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(TextFilesForComparison, SourceLinesEachEndWithCrLf) {
    // Each source line ends in CRLF, the last one too, whatever break the file used; an empty file
    // stays empty and GBK bytes are decoded.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"one\ntwo", QStringLiteral("one\r\ntwo\r\n")},
        {"one\rtwo\r\n", QStringLiteral("one\r\ntwo\r\n")},
        {"one\r\n\r\ntwo\n", QStringLiteral("one\r\n\r\ntwo\r\n")},
        {"", QString()},
        {"\xC4\xE3\xBA\xC3", QStringLiteral("你好\r\n")},  // GBK
    };
    // The same file name is reused, so each case overwrites the one before.
    for (const auto& [bytes, text] : cases) {
        QString read;
        QString error;
        ASSERT_TRUE(readSourceText(write("source.txt", bytes), &read, &error)) << error.toStdString();
        EXPECT_EQ(read, text) << bytes.toStdString();
    }
}

TEST_F(TextFilesForComparison, DictationKeepsItsTextWithCrLfBreaks) {
    QString read;
    QString error;
    // Unlike the source, the dictation gets no CRLF after its last line; only the breaks it
    // already has become CRLF.
    ASSERT_TRUE(readDictationText(write("dictation.txt", "one\ntwo\rthree"), &read, &error));
    EXPECT_EQ(read, QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(TextFilesForComparison, MissingFilesGiveAReason) {
    QString read;
    QString error;
    // A missing file and a folder both fail, and each leaves a reason in error.
    EXPECT_FALSE(readSourceText(dir_.filePath(QStringLiteral("none.txt")), &read, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(readDictationText(dir_.path(), &read, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tingxie
