// The real tingxie under Xvfb: splash, main window, settings file, exit.
#include "support/test_files.h"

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

// Ids of the visible windows whose title matches the pattern.
QStringList findWindows(const QString& titlePattern)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString waitForWindow(const QString& titlePattern, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        const QStringList ids = findWindows(titlePattern);
        if (!ids.isEmpty())
            return ids.first();
        QThread::msleep(50);
    }
    return {};
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the program in a folder of its own, so its info.ini lands there.
        program = dir.filePath(QStringLiteral("tingxie"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINGXIE_BINARY), program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

    EXPECT_FALSE(waitForWindow(QStringLiteral("^Tingxie 听写$"), 10000).isEmpty()) << "no splash window";
    const QString mainWindow = waitForWindow(QStringLiteral("^Tingxie 听写0\\.1$"), 15000);
    ASSERT_FALSE(mainWindow.isEmpty()) << "no main window";
    EXPECT_TRUE(findWindows(QStringLiteral("^Tingxie 听写$")).isEmpty()) << "the splash stayed";

    const QByteArray ini = test::readBytes(dir.filePath(QStringLiteral("info.ini")));
    EXPECT_TRUE(ini.startsWith("[info]\r\ninitDate=")) << ini.constData();

    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+x")});
    ASSERT_TRUE(process.waitForFinished(15000)) << "Alt+X did not end the program";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
}  // namespace tingxie
