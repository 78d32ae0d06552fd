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
#include <QTimer>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

using Answer = Dialogs::Answer;
using test::readBytes;
using test::writeBytes;

const QString kTitle = QStringLiteral("注意：");

class FrmCompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sourcePath = path("lesson.txt");
        writeBytes(sourcePath, "abc\r\n");
        dialog.show();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    CompareControls& ui() { return dialog.ui; }

    void setPaths(const QString& source, const QString& result)
    {
        ui().txtSourcePath->setText(source);
        ui().txtResultPath->setText(result);
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    QString dictation = QStringLiteral("abd");
    FrmCompare dialog{dialogs, [this] { return dictation; }};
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

TEST_F(FrmCompareTest, EachCheckShowsItsMessageAndLeavesTheDialogOpen)
{
    const QString existing = path("old_result.html");
    writeBytes(existing, "old");
    const struct {
        QString source;
        QString result;
        const char* message;
    } cases[] = {
        {QString(), path("r.html"), "请指定原文所在的文件路径！"},
        {sourcePath, QString(), "请指定要保存的结果文件路径！"},
        {sourcePath, path("r.HTML"), "结果文件必须以html为后缀，否则无法正常显示"},
        {sourcePath, path("r.htm"), "结果文件必须以html为后缀，否则无法正常显示"},
        {path("missing.txt"), path("r.html"), "原文文件不存在，请重新指定!"},
        {sourcePath, existing, "结果文件已经存在，是否要覆盖已有文件？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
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
    EXPECT_EQ(readBytes(existing), "old");
    EXPECT_FALSE(QFileInfo::exists(path("r.html")));
    EXPECT_FALSE(QFileInfo::exists(path("r.htm")));
}

TEST_F(FrmCompareTest, OverwritesAnExistingReportAfterYesAndAcceptsHtmlInsideTheName)
{
    const QString existing = path("r.html.bak");
    writeBytes(existing, "old");
    dialogs.answers = {Answer::Yes};
    setPaths(sourcePath, existing);
    dialog.cmdGenerate_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialog.resultFileName, existing);
    EXPECT_TRUE(readBytes(existing).startsWith("<html xmlns:r>\r\n"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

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
    ui().txtSourcePath->setText(QStringLiteral("/d/a.tx"));
    ui().txtSourcePath->end(false);
    ui().txtSourcePath->insert(QStringLiteral("t"));  // typed, not set
    EXPECT_EQ(ui().txtResultPath->text(), QStringLiteral("/d/a_result.html"));
}

TEST_F(FrmCompareTest, BrowsingFillsThePathsAndACancelledDialogChangesNothing)
{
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
        EXPECT_GT(dialogs.messages()[0].size(), c.named.size() + 8) << "the reason is missing";
        EXPECT_EQ(dialogs.shown[0].title, kTitle);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.resultFileName.isEmpty());
        EXPECT_EQ(ui().ProgressBar1->value(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(path("r.html")));
}

TEST_F(FrmCompareTest, TheReportHasTheSameBytesAsTheCommandLineBuildsBesideTheTimestamp)
{
    const QByteArray gbkSource("\xcc\xfd\xd0\xb4 <b>\r\nline two\n\xb6\xd4\xb1\xc8");  // 听写 ... 对比, GBK
    writeBytes(sourcePath, gbkSource);
    dictation = QStringLiteral("听写 <i>\r\nline to\r\n对");
    ui().chkWriteContext->setChecked(true);
    const QString result = path("lesson_result.html");
    setPaths(sourcePath, result);
    dialog.cmdGenerate_Click();
    ASSERT_EQ(dialog.resultFileName, result);

    QString source;
    QString error;
    ASSERT_TRUE(readSourceText(sourcePath, &source, &error));
    const auto expected = buildComparisonReport(source, dictation, {true, true}, QStringLiteral("T"));
    ASSERT_TRUE(expected.has_value());
    QList<QByteArray> written = readBytes(result).split('\n');
    QList<QByteArray> wanted = expected->bytes.split('\n');
    ASSERT_EQ(written.size(), 16);  // 15 lines, each ended by CR LF
    ASSERT_EQ(wanted.size(), 16);
    EXPECT_TRUE(written[13].startsWith(encodeReport(QStringLiteral("<p>文件创建时间："))));
    written[13] = wanted[13] = "<p>time";
    EXPECT_EQ(written, wanted);
}

// 40,000 characters against unrelated ones: long enough that the event loop
// must turn while the worker aligns.
TEST_F(FrmCompareTest, TheWindowKeepsHandlingEventsAndCannotBeClosedWhileComparing)
{
    QString source;
    QString typed;
    QRandomGenerator random(7);
    for (int i = 0; i < 40000; ++i) {
        source += QChar(u'a' + random.bounded(26));
        typed += QChar(u'A' + random.bounded(26));
    }
    writeBytes(sourcePath, source.toLatin1());
    dictation = typed;
    setPaths(sourcePath, path("big_result.html"));

    int ticksWhileComparing = 0;
    int largestProgress = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!dialog.isComparing())
            return;
        ++ticksWhileComparing;
        largestProgress = std::max(largestProgress, ui().ProgressBar1->value());
        EXPECT_FALSE(ui().cmdGenerate->isEnabled());
        dialog.close();
        dialog.reject();
    });
    ticker.start();
    dialog.cmdGenerate_Click();
    ticker.stop();

    EXPECT_GT(ticksWhileComparing, 0);
    EXPECT_GT(largestProgress, 0);
    EXPECT_FALSE(dialog.isDiscarded());
    EXPECT_EQ(dialog.resultFileName, path("big_result.html"));
    EXPECT_TRUE(ui().cmdGenerate->isEnabled());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

}  // namespace
}  // namespace tingxie
