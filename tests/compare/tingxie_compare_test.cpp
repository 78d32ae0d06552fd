/*
 * Runs the built comparison tool (path from TINGXIE_COMPARE) as a child process and checks its
 * exit code, standard output, standard error and report file. The inputs are a non-UTF-8 source
 * and a UTF-8 dictation, written into a temporary folder. SetUp writes both inputs, run() launches
 * the tool and collects its results, and expectedReport() builds the same report in-process
 * through readSourceText, readDictationText and buildComparisonReport. The two reports are then
 * compared byte for byte, apart from the creation-time line. The tests expect exit code 0 on
 * success, 2 for refused arguments or inputs, and 1 when the report cannot be written.
 */
#include "app/text_files.h"
#include "compare/report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace tingxie {
namespace {

// exitCode keeps -1 unless the process ended normally; run() also maps a crash to -1, so a crash
// never looks like exit code 0, 1 or 2.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Line 14 (the creation time) left out: it is the only line that depends on the clock.
QList<QByteArray> withoutTimeLine(const QByteArray& report) {
    // Splitting on '\n' leaves each CRLF line's '\r' on its element, so line endings are still
    // compared. Index 13 is the 14th line; a report of 13 lines or fewer is returned whole.
    QList<QByteArray> lines = report.split('\n');
    if (lines.size() > 13) {
        lines.removeAt(13);
    }
    return lines;
}

class TingxieCompare : public ::testing::Test {
protected:
    // The source has LF endings and no final line break. The dictation has CRLF endings and a
    // character outside the Basic Multilingual Plane, so each file must be decoded by its own
    // rules.
    void SetUp() override {
        source_ = write("lesson.txt", "Dear <Sam> & co,\nthe cat sat.\n\xCE\xD2\xC3\xC7");  // 我们 in GBK
        dictation_ = write("mine.txt", QStringLiteral("Dear <Sam> & co,\r\nteh cat sat\r\n我门\U0001F600").toUtf8());
    }

    // A failed open is recorded as a test failure rather than aborting, and the path is returned
    // either way. QFile flushes and closes when it leaves scope, before any later read.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // An empty workingFolder leaves the child in the test's current folder, so relative report
    // paths only matter where a case passes a folder. Output is decoded as UTF-8 so the Chinese
    // messages can be matched.
    static ToolRun run(const QStringList& arguments, const QString& workingFolder = QString()) {
        QProcess process;
        process.setWorkingDirectory(workingFolder);
        process.start(QStringLiteral(TINGXIE_COMPARE), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // What the dialog would write for the same files.
    QByteArray expectedReport(ReportSections sections) const {
        QString source;
        QString dictation;
        QString error;
        EXPECT_TRUE(readSourceText(source_, &source, &error));
        EXPECT_TRUE(readDictationText(dictation_, &dictation, &error));
        return buildComparisonReport(source, dictation, sections, QStringLiteral("t"))->bytes;
    }

    // Also used to read the input files, so tests can prove a refused run left them byte for byte
    // unchanged.
    QByteArray readReport(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir dir_;
    QString source_;
    QString dictation_;
};

TEST_F(TingxieCompare, WritesTheReportTheDialogWouldWrite) {
    struct Case {
        QStringList options;
        ReportSections sections;
    };
    // The default run writes only the first section. --no-source clears the first flag and
    // --with-dictation sets the second. All cases reuse one report path, so each run must replace
    // the previous report.
    const std::vector<Case> cases = {
        {{}, {true, false}},
        {{QStringLiteral("--no-source")}, {false, false}},
        {{QStringLiteral("--with-dictation")}, {true, true}},
        {{QStringLiteral("--with-dictation"), QStringLiteral("--no-source")}, {false, true}},
    };
    for (const Case& c : cases) {
        const QString report = pathOf("lesson_result.html");
        const ToolRun result = run(c.options + QStringList{source_, dictation_, report});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QByteArray written = readReport(report);
        EXPECT_EQ(withoutTimeLine(written), withoutTimeLine(expectedReport(c.sections)))
            << c.options.join(u' ').toStdString();
        // The time line is checked only for its fixed prefix, encoded by encodeGbkWithReferences,
        // because the time after it changes from run to run.
        EXPECT_TRUE(written.split('\n').value(13).startsWith(encodeGbkWithReferences(QStringLiteral("<p>文件创建时间："))));
    }
}

TEST_F(TingxieCompare, PrintsTheSummaryAndReplacesAnExistingReport) {
    // Creating the report path beforehand makes the tool replace an existing file. The check on
    // the report's first line shows "old report" did not survive.
    const QString report = write("old.html", "old report");
    const ToolRun result = run({source_, dictation_, report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The exact summary line, trailing newline included, follows from the two fixture texts.
    EXPECT_EQ(result.out, QStringLiteral("统计：原文 30 字，漏写 2 字，多写 2 字，写错 1 字，正确率 90.0%\n"));
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_TRUE(readReport(report).startsWith("<html xmlns:r>\r\n"));
}

TEST_F(TingxieCompare, RefusesBadInputWithExitCodeTwo) {
    const QString report = pathOf("r.html");
    // A folder named x.html makes "x.html/r" a path whose folder ends in .html while its last part
    // does not. The tool refuses it like "r.htm" and the upper-case "r.HTML".
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("x.html")));
    struct Case {
        QStringList arguments;
        QString message;  // part of the message on standard error
    };
    const std::vector<Case> cases = {
        {{}, QStringLiteral("用法")},
        {{source_, dictation_}, QStringLiteral("用法")},
        {{source_, dictation_, report, report}, QStringLiteral("用法")},
        {{QStringLiteral("--everything"), source_, dictation_, report}, QStringLiteral("未知的选项")},
        {{source_, dictation_, pathOf("r.htm")}, QStringLiteral("结果文件必须以html为后缀，否则无法正常显示")},
        {{source_, dictation_, pathOf("r.HTML")}, QStringLiteral("结果文件必须以html为后缀，否则无法正常显示")},
        {{source_, dictation_, pathOf("x.html/r")}, QStringLiteral("结果文件必须以html为后缀，否则无法正常显示")},
        {{pathOf("none.txt"), dictation_, report}, QStringLiteral("原文文件")},
        {{source_, pathOf("none.txt"), report}, QStringLiteral("听写文件")},
        {{dir_.path(), dictation_, report}, QStringLiteral("原文文件")},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // No refused case may create the report, not even inside the x.html folder.
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_FALSE(QFile::exists(pathOf("x.html/r")));
}

// Each case points the report at an input: by the same path, by a relative path resolved against
// the working folder, through a symbolic link, or through a hard link. text.html is a copy of the
// source, so it passes the extension rule while still being an input.
TEST_F(TingxieCompare, RefusesAReportThatIsTheSourceOrTheDictationItself) {
    const QByteArray sourceBytes = readReport(source_);
    const QByteArray dictationBytes = readReport(dictation_);
    const QString htmlSource = write("text.html", sourceBytes);
    ASSERT_TRUE(QFile::link(source_, pathOf("linked.html")));
    ASSERT_TRUE(QFile::link(dictation_, pathOf("mine.html")));
    // A hard link gives the source a second name on the same file, so only a file-identity check,
    // not a path comparison, can catch it.
    ASSERT_EQ(::link(QFile::encodeName(source_).constData(), QFile::encodeName(pathOf("hard.html")).constData()), 0);
    const QString toSource = QStringLiteral("结果文件不能是原文文件本身");
    const QString toDictation = QStringLiteral("结果文件不能是听写文件本身");
    struct Case {
        QStringList arguments;
        QString workingFolder;
        QString message;
    };
    const std::vector<Case> cases = {
        {{htmlSource, dictation_, htmlSource}, {}, toSource},
        {{htmlSource, dictation_, QStringLiteral("./text.html")}, dir_.path(), toSource},
        {{QStringLiteral("text.html"), dictation_, htmlSource}, dir_.path(), toSource},
        {{source_, dictation_, pathOf("linked.html")}, {}, toSource},
        {{source_, dictation_, pathOf("hard.html")}, {}, toSource},
        {{source_, dictation_, pathOf("mine.html")}, {}, toDictation},
        {{source_, htmlSource, htmlSource}, {}, toDictation},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.arguments, c.workingFolder);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The input bytes are unchanged, and both links are still links rather than being replaced by
    // regular files.
    EXPECT_EQ(readReport(source_), sourceBytes);
    EXPECT_EQ(readReport(htmlSource), sourceBytes);
    EXPECT_EQ(readReport(dictation_), dictationBytes);
    EXPECT_TRUE(QFileInfo(pathOf("linked.html")).isSymLink());
    EXPECT_TRUE(QFileInfo(pathOf("mine.html")).isSymLink());
}

TEST_F(TingxieCompare, ExitsWithOneWhenTheReportCannotBeWritten) {
    // Writing fails here because the parent folders do not exist; the run must end with 1, not 2,
    // since the arguments themselves are valid.
    const QString intoMissingFolder = pathOf("no/such/folder/r.html");
    const ToolRun result = run({source_, dictation_, intoMissingFolder});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("结果文件"))) << result.err.toStdString();

    const QString occupied = pathOf("taken.html");
    // The report path is already taken by a folder, which also fails at write time with exit code
    // 1.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("taken.html")));
    EXPECT_EQ(run({source_, dictation_, occupied}).exitCode, 1);
}

TEST_F(TingxieCompare, RefusesAReportLinkedToSomethingThatIsNoFile) {
    // Opening a FIFO for writing blocks until a reader appears, so a tool that wrote through the
    // link would hang until run() times out. Instead the tool must report that it cannot write,
    // leave the link in place and keep the pipe a pipe.
    const QString pipe = pathOf("pipe");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString report = pathOf("r.html");
    ASSERT_TRUE(QFile::link(pipe, report));
    const ToolRun result = run({source_, dictation_, report});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("无法写入："))) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(report).isSymLink());
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST_F(TingxieCompare, AcceptsAReportPathWithAFurtherExtension) {
    // "r.html.bak" is accepted, so the extension rule does not require .html to be the final
    // suffix of the name.
    const QString report = pathOf("r.html.bak");
    EXPECT_EQ(run({source_, dictation_, report}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(report));
}

}  // namespace
}  // namespace tingxie
