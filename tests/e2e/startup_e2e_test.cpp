// The real tingxie under Xvfb: splash, main window, settings file, exit.
#include "support/test_files.h"
#include "support/x_windows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

using test::disappears;
using test::findWindows;
using test::waitForWindow;

// Each test runs its own copy of the binary from a temporary folder and drives it with xdotool.
// The fixture kills the process if a test leaves it running.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the program in a folder of its own, so its info.ini lands there.
        program = dir.filePath(QStringLiteral("tingxie"));
        // A failed copy is a fatal failure in SetUp, so gtest skips the test body.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINGXIE_BINARY), program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xcb makes Qt use the X display that xdotool drives, whatever platform the environment
        // names.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QTemporaryDir dir;
    QString program;
    QProcess process;
};

TEST_F(ProgramTest, ShowsTheSplashThenTheMainWindowStoresInitDateAndExitsWithAltX)
{
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    // The titles are anchored patterns, and the main title carries an escaped version dot, so the
    // splash pattern never matches the main window.
    EXPECT_FALSE(waitForWindow(QStringLiteral("^Tingxie 听写$"), 10000).isEmpty()) << "no splash window";
    const QString mainWindow = waitForWindow(QStringLiteral("^Tingxie 听写0\\.1$"), 15000);
    ASSERT_FALSE(mainWindow.isEmpty()) << "no main window";
    EXPECT_TRUE(findWindows(QStringLiteral("^Tingxie 听写$")).isEmpty()) << "the splash stayed";

    const QByteArray ini = test::readBytes(dir.filePath(QStringLiteral("info.ini")));
    // Lines end in CR LF, and initDate is the first key of the first section.
    EXPECT_TRUE(ini.startsWith("[info]\r\ninitDate=")) << ini.constData();

    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+x")});
    ASSERT_TRUE(process.waitForFinished(15000)) << "Alt+X did not end the program";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

const QString kMainTitle = QStringLiteral("^Tingxie 听写0\\.1$");

TEST_F(ProgramTest, ADoubleEscHidesTheProgramAndAltF1OrASecondStartBringsItBack)
{
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_FALSE(waitForWindow(kMainTitle, 15000).isEmpty()) << "no main window";

    // 401 ms between the two Esc is just past the 400 ms that counts as a double Esc, so the
    // window must stay.
    test::runTool(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("401"), QStringLiteral("Escape"),
                   QStringLiteral("Escape")});
    EXPECT_FALSE(disappears(kMainTitle, 1000)) << "Esc 401 ms apart hid the program";

    test::runTool(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Escape"),
                   QStringLiteral("Escape")});
    ASSERT_TRUE(disappears(kMainTitle, 5000)) << "a double Esc did not hide the program";
    // The pattern is unanchored, so no window whose title contains either name may remain.
    EXPECT_TRUE(findWindows(QStringLiteral("Tingxie|视频窗口")).isEmpty());

    // No focus step here: the program is hidden when Alt+F1 is sent.
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F1")});
    ASSERT_FALSE(waitForWindow(kMainTitle, 5000).isEmpty()) << "Alt+F1 did not bring the program back";

    // Hidden again, a second start shows the first program and ends at once.
    test::runTool(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Escape"),
                   QStringLiteral("Escape")});
    ASSERT_TRUE(disappears(kMainTitle, 5000));
    QProcess second;
    second.start(program, {});
    // The second start must end by itself, after handing over to the first.
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(waitForWindow(kMainTitle, 5000).isEmpty()) << "the second start did not show the first";
    // Exactly one main window shows that the second start opened none of its own.
    EXPECT_EQ(findWindows(kMainTitle).size(), 1);
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(ProgramTest, ALaterStartHandsItsFileToTheVisibleProgramAndEnds)
{
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_FALSE(waitForWindow(kMainTitle, 15000).isEmpty()) << "no main window";
    QDir(dir.path()).mkdir(QStringLiteral("lessons"));
    // The relative name "video.mp4" given below relies on this file being in lessons.
    test::makeTestVideo(dir.filePath(QStringLiteral("lessons")), 2);

    // From another folder, with a relative path: the running program gets it as an absolute one.
    QProcess second;
    second.setWorkingDirectory(dir.filePath(QStringLiteral("lessons")));
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(program, {QStringLiteral("video.mp4")});
    ASSERT_TRUE(second.waitForFinished(15000)) << "the later start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The video window shows that the running program resolved the relative name against the
    // second start's folder.
    EXPECT_FALSE(waitForWindow(QStringLiteral("^视频窗口$"), 10000).isEmpty())
        << "the running program did not open the later start's video";
    EXPECT_EQ(findWindows(kMainTitle).size(), 1);

    // The running program still answers: a third start ends too, and no second program appears.
    QProcess third;
    third.start(program, {});
    ASSERT_TRUE(third.waitForFinished(15000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(findWindows(kMainTitle).size(), 1);
    // The first program still runs, so each later start only passed its request on.
    EXPECT_EQ(process.state(), QProcess::Running);
}

}  // namespace
}  // namespace tingxie
