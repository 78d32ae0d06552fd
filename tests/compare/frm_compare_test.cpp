// The comparison dialog on its own: its checks and messages, the derived
// report path, browsing, read and write failures, and a run that keeps the
// event loop turning.
#include "compare/frm_compare.h"
#include "compare/report.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <unistd.h>

namespace tingxie {
namespace {

using Answer = Dialogs::Answer;
using test::readBytes;
using test::writeBytes;

// Every message box the dialog raises is expected to carry this title; the failure and refusal
// tests compare each recorded dialog's title against it.
const QString kTitle = QStringLiteral("注意：");

// Each test gets a fresh temporary folder, scripted dialogs that record every message or file
// dialog and answer from queues the test fills, and a shown comparison dialog. The dialog's
// dictation text and dictation file come from the two lambdas, so changing dictation or
// dictationFile before a click changes what the next run sees.
class FrmCompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sourcePath = path("lesson.txt");
        // One CRLF-ended line, so any case that needs an existing, readable source can use
        // sourcePath as it is.
        writeBytes(sourcePath, "abc\r\n");
        // Shown first because a successful run is expected to hide the dialog and a refused one to
        // leave it visible; a widget that was never shown would fail the second check either way.
        dialog.show();
    }

    // Only joins the name onto the temporary folder and creates nothing, so a path can name a file
    // that a test expects never to appear.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    CompareControls& ui() { return dialog.ui; }

    // The source goes first: editing the source path rewrites the result path, so setting the
    // result second keeps the chosen result, even an empty one.
    void setPaths(const QString& source, const QString& result)
    {
        ui().txtSourcePath->setText(source);
        ui().txtResultPath->setText(result);
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    QString dictation = QStringLiteral("abd");
    // Left empty unless a test sets it; the refusal test points it at the file the report must not
    // replace.
    QString dictationFile;
    // Members are built in declaration order, and dialog comes after dialogs, dictation and
    // dictationFile, so everything its constructor and lambdas refer to already exists.
    FrmCompare dialog{dialogs, {[this] { return dictation; }, [this] { return dictationFile; }}};
    QString sourcePath;
};

TEST_F(FrmCompareTest, StartsWithItsCaptionsAndInitialStates)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("对比原文"));
    EXPECT_EQ(ui().cmdGenerate->text(), QStringLiteral("开始对比(&G)"));
    EXPECT_EQ(ui().cmdClose->text(), QStringLiteral("取消(&C)"));
    EXPECT_TRUE(ui().chkWriteSource->isChecked());
    EXPECT_FALSE(ui().chkWriteContext->isChecked());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
    EXPECT_TRUE(ui().txtSourcePath->text().isEmpty());
    EXPECT_TRUE(ui().txtResultPath->text().isEmpty());
}

// Each case fails exactly one check, and the cases show the order the checks run in. An empty
// source is reported even though the result path is fine, and an existing result is asked about
// only after the source passes. The suffix check is case-sensitive and reads the file's own name,
// so "r.HTML", "r.htm" and "r" inside a folder called "x.html" all fail it.
TEST_F(FrmCompareTest, EachCheckShowsItsMessageAndLeavesTheDialogOpen)
{
    const QString existing = path("old_result.html");
    writeBytes(existing, "old");
    // A real folder named like a report, so "x.html/r" fails on its name alone and not because its
    // parent is missing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x.html")));
    const struct {
        QString source;
        QString result;
        const char* message;
    } cases[] = {
        {QString(), path("r.html"), "请指定原文所在的文件路径！"},
        {sourcePath, QString(), "请指定要保存的结果文件路径！"},
        {sourcePath, path("r.HTML"), "结果文件必须以html为后缀，否则无法正常显示"},
        {sourcePath, path("r.htm"), "结果文件必须以html为后缀，否则无法正常显示"},
        {sourcePath, path("x.html/r"), "结果文件必须以html为后缀，否则无法正常显示"},
        {path("missing.txt"), path("r.html"), "原文文件不存在，请重新指定!"},
        {sourcePath, existing, "结果文件已经存在，是否要覆盖已有文件？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Clearing each round makes shown[0] this case's only dialog. The queued No answers the
        // overwrite question; every other case ends on a plain message before any question.
        dialogs.shown.clear();
        dialogs.answers = {Answer::No};
        setPaths(c.source, c.result);
        dialog.cmdGenerate_Click();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.shown[0].title, kTitle);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.resultFileName.isEmpty());
        EXPECT_EQ(ui().txtSourcePath->text(), c.source);
        EXPECT_EQ(ui().txtResultPath->text(), c.result);
    }
    // After the loop, shown holds only the last case's dialog, the overwrite question, so this
    // checks that its default answer is No.
    EXPECT_EQ(dialogs.shown[0].defaultAnswer, Answer::No) << "Enter never overwrites a report";
    // Neither a refused overwrite nor any failed check touches the disk: the old report keeps its
    // bytes and no new file appears.
    EXPECT_EQ(readBytes(existing), "old");
    EXPECT_FALSE(QFileInfo::exists(path("r.html")));
    EXPECT_FALSE(QFileInfo::exists(path("r.htm")));
    EXPECT_FALSE(QFileInfo::exists(path("x.html/r")));
}

// However the path is spelled, the report never replaces the source text or
// the dictation's file; no overwrite question is asked for them.
TEST_F(FrmCompareTest, RefusesAReportThatIsTheSourceOrTheDictationFile)
{
    // This source is named .html, so it passes the suffix check and only the same-file rule can
    // refuse it.
    const QString htmlSource = path("notes.html");
    writeBytes(htmlSource, "source text");
    dictationFile = path("mine.html");
    writeBytes(dictationFile, "typed text");
    // A symbolic link and a hard link to the source, plus a symbolic link to the dictation file,
    // each spell the same file another way; POSIX link returns 0 on success.
    ASSERT_TRUE(QFile::link(sourcePath, path("linked.html")));
    ASSERT_EQ(::link(QFile::encodeName(sourcePath).constData(), QFile::encodeName(path("hard.html")).constData()), 0);
    ASSERT_TRUE(QFile::link(dictationFile, path("typed.html")));
    const QString toSource = QStringLiteral("结果文件不能是原文文件本身，否则原文会被覆盖。请另选结果文件的路径。");
    const QString toDictation = QStringLiteral("结果文件不能是听写文件本身，否则听写内容会被覆盖。请另选结果文件的路径。");
    const struct {
        QString source;
        QString result;
        QString message;
    } cases[] = {
        {htmlSource, htmlSource, toSource},
        {htmlSource, dir.path() + QStringLiteral("/.//notes.html"), toSource},
        {sourcePath, path("linked.html"), toSource},
        {sourcePath, path("hard.html"), toSource},
        {sourcePath, dictationFile, toDictation},
        {sourcePath, path("typed.html"), toDictation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        dialogs.shown.clear();
        setPaths(c.source, c.result);
        dialog.cmdGenerate_Click();
        ASSERT_EQ(dialogs.shown.size(), 1);
        // A plain message and not the overwrite question, although every result path here names an
        // existing file.
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].title, kTitle);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.resultFileName.isEmpty());
        EXPECT_EQ(ui().txtResultPath->text(), c.result);
    }
    EXPECT_EQ(readBytes(sourcePath), "abc\r\n");
    EXPECT_EQ(readBytes(htmlSource), "source text");
    EXPECT_EQ(readBytes(dictationFile), "typed text");
    // Refusing must not have replaced the link with a regular file either.
    EXPECT_TRUE(QFileInfo(path("linked.html")).isSymLink());
}

// "r.html.bak" passes the suffix check although it does not end in .html. Because it exists, the
// one queued Yes answers the overwrite question and no plain message follows.
TEST_F(FrmCompareTest, OverwritesAnExistingReportAfterYesAndAcceptsHtmlInsideTheName)
{
    const QString existing = path("r.html.bak");
    writeBytes(existing, "old");
    dialogs.answers = {Answer::Yes};
    setPaths(sourcePath, existing);
    dialog.cmdGenerate_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Success sets resultFileName, writes a report that begins with its html line, hides the
    // dialog and puts the progress bar back to zero.
    EXPECT_EQ(dialog.resultFileName, existing);
    EXPECT_TRUE(readBytes(existing).startsWith("<html xmlns:r>\r\n"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

// The report path is the source path with only the last extension of the file's own name swapped
// for "_result.html". Dots in folder names stay, "lesson.part1.txt" keeps ".part1", and an empty
// source still gives "_result.html".
TEST_F(FrmCompareTest, TheReportPathFollowsEveryEditOfTheSourcePath)
{
    const struct {
        const char* source;
        const char* report;
    } cases[] = {
        {"/home/li/lesson", "/home/li/lesson_result.html"},
        {"/home/li/lesson.txt", "/home/li/lesson_result.html"},
        {"/home/li.wang/v1.2/lesson.part1.txt", "/home/li.wang/v1.2/lesson.part1_result.html"},
        {"/home/li.wang/lesson", "/home/li.wang/lesson_result.html"},
        {"", "_result.html"},
    };
    for (const auto& c : cases) {
        ui().txtSourcePath->setText(QString::fromUtf8(c.source));
        EXPECT_EQ(ui().txtResultPath->text(), QString::fromUtf8(c.report)) << c.source;
    }
    // Typing in the line edit, and not only setText, must update the report path: "/d/a.tx" plus a
    // typed "t" is "/d/a.txt", whose report is "/d/a_result.html".
    ui().txtSourcePath->setText(QStringLiteral("/d/a.tx"));
    ui().txtSourcePath->end(false);
    ui().txtSourcePath->insert(QStringLiteral("t"));  // typed, not set
    EXPECT_EQ(ui().txtResultPath->text(), QStringLiteral("/d/a_result.html"));
}

TEST_F(FrmCompareTest, BrowsingFillsThePathsAndACancelledDialogChangesNothing)
{
    // Answers are used in order: the open dialog returns a text file, the save dialog an html
    // file, and the two empty answers leave both fields unchanged. Choosing a source also derives
    // its report path, which the save dialog then overrides.
    dialogs.paths = {QStringLiteral("/d/unit1.txt"), QStringLiteral("/e/graded.html"), QString(), QString()};
    dialog.cmdSourcePath_Click();
    EXPECT_EQ(ui().txtSourcePath->text(), QStringLiteral("/d/unit1.txt"));
    EXPECT_EQ(ui().txtResultPath->text(), QStringLiteral("/d/unit1_result.html"));
    dialog.cmdResultPath_Click();
    EXPECT_EQ(ui().txtResultPath->text(), QStringLiteral("/e/graded.html"));
    dialog.cmdSourcePath_Click();
    dialog.cmdResultPath_Click();
    EXPECT_EQ(ui().txtSourcePath->text(), QStringLiteral("/d/unit1.txt"));
    EXPECT_EQ(ui().txtResultPath->text(), QStringLiteral("/e/graded.html"));

    // The recorder keeps each dialog's caption as text and its filter string as title.
    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("打开"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("文本文件|*.txt|所有文件|*.*"));
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("HTML文件|*.html"));
}

TEST_F(FrmCompareTest, UnreadableSourceAndUnwritableReportAreNamedInTheirMessages)
{
    // folder.txt exists and so passes the existence check, but reading a folder fails; nowhere
    // lies in a folder that does not exist, so writing it fails.
    const QString folder = path("folder.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    const QString nowhere = path("missing/r.html");
    const struct {
        QString source;
        QString result;
        QString named;
    } cases[] = {{folder, path("r.html"), folder}, {sourcePath, nowhere, nowhere}};
    for (const auto& c : cases) {
        dialogs.shown.clear();
        setPaths(c.source, c.result);
        dialog.cmdGenerate_Click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(c.named)) << dialogs.messages()[0].toStdString();
        // Eight characters beyond the path's length means the message carries a reason as well as
        // the name.
        EXPECT_GT(dialogs.messages()[0].size(), c.named.size() + 8) << "the reason is missing";
        EXPECT_EQ(dialogs.shown[0].title, kTitle);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.resultFileName.isEmpty());
        EXPECT_EQ(ui().ProgressBar1->value(), 0);
    }
    // The failed read stopped the run before any report was created.
    EXPECT_FALSE(QFileInfo::exists(path("r.html")));
}

TEST_F(FrmCompareTest, TheReportHasTheSameBytesAsTheCommandLineBuildsBesideTheTimestamp)
{
    const QByteArray gbkSource("\xcc\xfd\xd0\xb4 <b>\r\nline two\n\xb6\xd4\xb1\xc8");  // 听写 ... 对比, GBK
    writeBytes(sourcePath, gbkSource);
    dictation = QStringLiteral("听写 <i>\r\nline to\r\n对");
    // chkWriteSource is on by default and chkWriteContext is checked here, which is why the
    // expected report is built with {true, true}.
    ui().chkWriteContext->setChecked(true);
    const QString result = path("lesson_result.html");
    setPaths(sourcePath, result);
    dialog.cmdGenerate_Click();
    ASSERT_EQ(dialog.resultFileName, result);

    QString source;
    QString error;
    ASSERT_TRUE(readSourceText(sourcePath, &source, &error));
    // The command-line builder, given the same sections and a fixed timestamp, yields the bytes
    // the dialog's file must match.
    const auto expected = buildComparisonReport(source, dictation, {true, true}, QStringLiteral("T"));
    ASSERT_TRUE(expected.has_value());
    QList<QByteArray> written = readBytes(result).split('\n');
    QList<QByteArray> wanted = expected->bytes.split('\n');
    // Splitting fifteen CRLF-ended lines at each LF gives fifteen pieces ending in CR and one
    // empty piece after the last.
    ASSERT_EQ(written.size(), 16);  // 15 lines, each ended by CR LF
    ASSERT_EQ(wanted.size(), 16);
    // Piece 13 is the timestamp line. Once its prefix is checked, both sides get the same value
    // there, so only the time may differ.
    EXPECT_TRUE(written[13].startsWith(encodeReport(QStringLiteral("<p>文件创建时间："))));
    written[13] = wanted[13] = "<p>time";
    EXPECT_EQ(written, wanted);
}

// Holds the worker at the alignment's first progress step until the dialog
// stops the run or the test lets it go on, so the run is surely still going
// while the test acts; the real alignment does the rest.
class HeldComparison {
public:
    // The returned comparer runs the real report builder but gives it a progress callback that
    // goes through hold.
    FrmCompare::Comparer comparer()
    {
        return [this](const QString& source, const QString& typed, ReportSections sections, const QString& createdAt,
                      const AlignmentProgress& progress) {
            // progress is captured by reference; that is sound because the inner callback lives
            // only during buildComparisonReport, inside the outer call.
            return buildComparisonReport(source, typed, sections, createdAt,
                                         [this, &progress](std::int64_t done, std::int64_t total) {
                                             return hold(progress, done, total);
                                         });
        };
    }

    bool isHeld() const { return held_; }
    std::int64_t heldTotal() const { return total_; }
    void release() { released_ = true; }

private:
    // The first call records the total and then loops, passing the dialog's progress on at each
    // pass. If the dialog answers false, the run was stopped and false ends the alignment; a
    // release or the ten-second deadline returns true and the alignment goes on. Every later call
    // only forwards.
    bool hold(const AlignmentProgress& progress, std::int64_t done, std::int64_t total)
    {
        if (held_)
            return progress(done, total);
        total_ = total;
        held_ = true;
        // The deadline keeps a test whose release never comes from hanging; once it passes, the
        // run simply continues.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (progress(done, total)) {
            if (released_ || std::chrono::steady_clock::now() > deadline)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Atomic because hold runs in the comparison's worker while the test's timer callback reads
    // held_ and total_ and sets released_.
    std::atomic<bool> held_{false};
    std::atomic<bool> released_{false};
    std::atomic<std::int64_t> total_{0};
};

// Runs act once, inside the dialog's wait, as soon as ready holds.
class WhileComparing {
public:
    WhileComparing(std::function<bool()> ready, std::function<void()> act)
    {
        // A 1 ms timer fires only while an event loop is running, so act running during
        // cmdGenerate_Click proves the dialog's wait keeps handling events.
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this, ready = std::move(ready), act = std::move(act)] {
            if (!ready())
                return;
            // Stopped before act, so act runs only once even if it turns the event loop itself.
            timer_.stop();
            acted_ = true;
            act();
        });
        timer_.start();
    }
    // Stays false if cmdGenerate_Click returned before ready ever held.
    bool acted() const { return acted_; }

private:
    QTimer timer_;
    bool acted_ = false;
};

// Two unrelated texts: every character a difference.
void writeUnrelatedTexts(const QString& sourcePath, QString* dictation, int length)
{
    QString source;
    dictation->clear();
    // The fixed seed gives the same texts on every run. Lowercase letters against uppercase ones
    // never match, so every position differs and the 5000-character alignment has real work to do.
    QRandomGenerator random(7);
    for (int i = 0; i < length; ++i) {
        source += QChar(u'a' + random.bounded(26));
        *dictation += QChar(u'A' + random.bounded(26));
    }
    // Only the letters a to z, so the Latin-1 bytes read back as the same text.
    writeBytes(sourcePath, source.toLatin1());
}

TEST_F(FrmCompareTest, TheWindowKeepsHandlingEventsWhileComparing)
{
    writeUnrelatedTexts(sourcePath, &dictation, 5000);
    setPaths(sourcePath, path("big_result.html"));
    HeldComparison run;
    dialog.setComparer(run.comparer());

    bool onlyCancelEnabled = false;
    // ready waits until the run is held and the progress bar's maximum equals the total the
    // alignment reported. By then the dialog has handled a progress step, and act can inspect
    // which controls are enabled.
    const WhileComparing check(
        [&] { return dialog.isComparing() && run.isHeld() && ui().ProgressBar1->maximum() == run.heldTotal(); },
        [&] {
            onlyCancelEnabled = ui().cmdClose->isEnabled() && !ui().cmdGenerate->isEnabled()
                                && !ui().txtSourcePath->isEnabled() && !ui().chkWriteSource->isEnabled();
            // Once released, the alignment finishes normally and the run ends with a written
            // report.
            run.release();
        });
    dialog.cmdGenerate_Click();

    // A finished run is not marked discarded, its controls are enabled again and its progress bar
    // is back to zero.
    EXPECT_TRUE(check.acted());
    EXPECT_TRUE(onlyCancelEnabled);
    EXPECT_FALSE(dialog.isDiscarded());
    EXPECT_EQ(dialog.resultFileName, path("big_result.html"));
    EXPECT_TRUE(readBytes(path("big_result.html")).startsWith("<html xmlns:r>\r\n"));
    EXPECT_TRUE(ui().cmdGenerate->isEnabled());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

// Cancel and Esc stop the run and leave the dialog open and usable again; the close box stops it
// as well but closes the dialog and marks it discarded. None of the three shows a message or
// writes the report.
TEST_F(FrmCompareTest, CancelEscAndTheCloseBoxStopARunningComparisonAndNothingIsWritten)
{
    writeUnrelatedTexts(sourcePath, &dictation, 5000);
    const QString report = path("lesson_result.html");
    const struct {
        const char* way;
        std::function<void(FrmCompare&)> press;
        bool staysOpen;
    } cases[] = {
        {"取消(&C)", [](FrmCompare& d) { d.ui.cmdClose->click(); }, true},
        {"Esc", [](FrmCompare& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        {"close box", [](FrmCompare& d) { d.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A new dialog for each case, because the close-box case leaves its dialog closed; this
        // dialog's dictation has no file.
        FrmCompare compare{dialogs, {[this] { return dictation; }, [] { return QString(); }}};
        compare.show();
        // Only the source is set, so the report path is derived: lesson_result.html in the same
        // folder.
        compare.ui.txtSourcePath->setText(sourcePath);
        HeldComparison run;
        compare.setComparer(run.comparer());
        // A press while the worker is held makes the dialog's progress answer false; hold then
        // returns false and the alignment stops.
        const WhileComparing press([&] { return compare.isComparing() && run.isHeld(); },
                                   [&] { c.press(compare); });
        compare.cmdGenerate_Click();

        EXPECT_TRUE(press.acted());
        EXPECT_FALSE(compare.isComparing());
        EXPECT_FALSE(QFileInfo::exists(report));
        EXPECT_TRUE(compare.resultFileName.isEmpty());
        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_EQ(compare.ui.ProgressBar1->value(), 0);
        EXPECT_EQ(compare.isVisible(), c.staysOpen);
        EXPECT_EQ(compare.isDiscarded(), !c.staysOpen);
        if (!c.staysOpen)
            continue;

        // The dialog is as it was and compares again.
        EXPECT_EQ(compare.ui.txtSourcePath->text(), sourcePath);
        EXPECT_EQ(compare.ui.txtResultPath->text(), report);
        EXPECT_TRUE(compare.ui.txtSourcePath->isEnabled());
        EXPECT_TRUE(compare.ui.cmdGenerate->isEnabled());
        // The plain builder, passed by function pointer, replaces the held one, so this run goes
        // straight through.
        compare.setComparer(&buildComparisonReport);
        compare.ui.cmdGenerate->click();
        EXPECT_EQ(compare.resultFileName, report);
        EXPECT_TRUE(readBytes(report).startsWith("<html xmlns:r>\r\n"));
        EXPECT_FALSE(compare.isVisible());
        // Removed so that the next case's check that no report exists still means something.
        QFile::remove(report);
    }
}

}  // namespace
}  // namespace tingxie
