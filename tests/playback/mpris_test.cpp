// The MPRIS player with a real client, playerctl, on a private session bus,
// over the real main window and a scripted player.
#include "app/frm_main.h"
#include "playback/mpris_service.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

// Deadline for each playerctl or dbus-send run and for each wait on a play state.
constexpr int kDeadlineMs = 10000;

// Each test gets the real main window and a scripted player. The MPRIS service is registered on
// the session bus over that window, and the playerctl client is run against it.
class MprisTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // Asserts that a session bus exists before anything is built. Registering and calling
        // MPRIS needs one, and dbus-run-session supplies a private bus.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run under dbus-run-session";
        MainWindowFixture::SetUp();
        // The name mixes Chinese and Latin characters, so the title check also covers non-ASCII
        // text going through D-Bus.
        song = dir.filePath(QStringLiteral("第一课 lesson.mp3"));
        test::writeBytes(song, "x");
        // The scripted player takes the path as a 60 s medium. The mpris:length check below
        // depends on that length.
        player.addMedia(song, 60);
        // The service wraps the window by reference, so it is created only after the base fixture
        // has built the window.
        service = std::make_unique<MprisService>(*window);
        ASSERT_TRUE(service->isRegistered());
        // Three seconds is the skip that previous and next use: 30 → 27 → 30, and from a stop 60 −
        // 3 = 57.
        state().fastSkipSecond = 3;
    }

    // Drops the service, which was built over the fixture's window, at the end of each test.
    void TearDown() override { service.reset(); }

    // playerctl's answer; our event loop runs while it waits for us.
    QString playerctl(const QStringList& arguments)
    {
        QProcess process;
        // The --player=tingxie filter makes playerctl talk only to this application's bus name,
        // org.mpris.MediaPlayer2.tingxie.
        process.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=tingxie")} + arguments);
        EXPECT_TRUE(process.waitForStarted(kDeadlineMs));
        // On a timeout, the joined arguments name the command that hung.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kDeadlineMs))
            << arguments.join(u' ').toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        // playerctl ends its output with a newline, so the text is trimmed before callers compare
        // it.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Polls because play-state changes reach the player through the event loop, not during the
    // call that asked for them.
    bool waitForState(int playState)
    {
        return QTest::qWaitFor([&] { return player.playState() == playState; }, kDeadlineMs);
    }

    std::unique_ptr<MprisService> service;
    QString song;
};

TEST_F(MprisTest, AClientReadsStatusTitlePositionAndLength)
{
    // Before any file is loaded, the player reports Stopped.
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
    ui().txtFileName->setText(song);
    settle();
    // The title is the file name without its extension.
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("第一课 lesson"));
    // mpris:length is given in microseconds, so the 60 s medium reads 60 × 1,000,000 = 60000000.
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}), QStringLiteral("60000000"));
    EXPECT_TRUE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}).startsWith(QStringLiteral("file:///")));

    player.play();
    ASSERT_TRUE(waitForState(MediaPlayer::Playing));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    player.pause();
    ASSERT_TRUE(waitForState(MediaPlayer::Paused));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    // The position is set on the player directly, and the client reads it back in seconds.
    player.setCurrentPosition(12.5);
    EXPECT_DOUBLE_EQ(playerctl({QStringLiteral("position")}).toDouble(), 12.5);
}

TEST_F(MprisTest, PlayPausePositionPreviousAndNextDriveThePlayer)
{
    // With nothing loaded yet, play-pause opens the named file as the play key does.
    ui().txtFileName->setText(song);
    settle();
    playerctl({QStringLiteral("play-pause")});
    ASSERT_TRUE(waitForState(MediaPlayer::Playing));
    playerctl({QStringLiteral("play-pause")});
    ASSERT_TRUE(waitForState(MediaPlayer::Paused));

    // Absolute seek to 30 s. The window's slider must follow as well as the player.
    playerctl({QStringLiteral("position"), QStringLiteral("30")});
    EXPECT_DOUBLE_EQ(player.currentPosition(), 30);
    EXPECT_EQ(ui().SliderProgress->value(), 30) << "the window shows the new position";
    playerctl({QStringLiteral("previous")});
    EXPECT_DOUBLE_EQ(player.currentPosition(), 27);
    playerctl({QStringLiteral("next")});
    EXPECT_DOUBLE_EQ(player.currentPosition(), 30);
    // The "5-" argument asks playerctl for a relative seek back of 5 s: 30 − 5 = 25.
    playerctl({QStringLiteral("position"), QStringLiteral("5-")});
    EXPECT_DOUBLE_EQ(player.currentPosition(), 25);

    // From a stop, previous replays the last seconds as Alt+J does.
    playerctl({QStringLiteral("stop")});
    ASSERT_TRUE(waitForState(MediaPlayer::Stopped));
    // With fastSkipSecond at 3 on the 60 s file, playback restarts at 60 − 3 = 57.
    playerctl({QStringLiteral("previous")});
    ASSERT_TRUE(waitForState(MediaPlayer::Playing));
    EXPECT_DOUBLE_EQ(player.currentPosition(), 57);
    playerctl({QStringLiteral("pause")});
    EXPECT_TRUE(waitForState(MediaPlayer::Paused));
}

// A property of the player interface through dbus-send: its printed reply.
QString dbusSend(const QString& method, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("dbus-send"),
                  QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                              QStringLiteral("--dest=org.mpris.MediaPlayer2.tingxie"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.freedesktop.DBus.Properties.") + method,
                              QStringLiteral("string:org.mpris.MediaPlayer2.Player")}
                      + arguments);
    EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kDeadlineMs));
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(MprisTest, TheRateFollowsTheRateTableAndChangesAreAnnounced)
{
    // The rate limits are the ends of the rate table, steps −3 and 3.
    EXPECT_TRUE(dbusSend(QStringLiteral("Get"), {QStringLiteral("string:MinimumRate")}).contains(QStringLiteral("double 0.3")));
    EXPECT_TRUE(dbusSend(QStringLiteral("Get"), {QStringLiteral("string:MaximumRate")}).contains(QStringLiteral("double 1.8")));
    // 1.25 is not in the table, so it goes to the nearest step, 1 (rate 1.2), and both the slider
    // and the player show that.
    dbusSend(QStringLiteral("Set"), {QStringLiteral("string:Rate"), QStringLiteral("variant:double:1.25")});
    EXPECT_EQ(ui().sliderRate->value(), 1);
    EXPECT_DOUBLE_EQ(player.rate(), 1.2);

    // A following client hears of every change of the play state.
    ui().txtFileName->setText(song);
    settle();
    QProcess follow;
    follow.start(QStringLiteral("playerctl"),
                 {QStringLiteral("--player=tingxie"), QStringLiteral("--follow"), QStringLiteral("status")});
    QString heard;
    // readAllStandardOutput drains the pipe, so output gathers in heard. That way a line that
    // arrived during an earlier poll still counts.
    const auto hears = [&](const QString& line) {
        return QTest::qWaitFor(
            [&] {
                heard += QString::fromUtf8(follow.readAllStandardOutput());
                return heard.contains(line);
            },
            kDeadlineMs);
    };
    // The loaded file leaves the player stopped, so Stopped is the first status heard.
    EXPECT_TRUE(hears(QStringLiteral("Stopped")));
    player.play();
    EXPECT_TRUE(hears(QStringLiteral("Playing")));
    player.pause();
    EXPECT_TRUE(hears(QStringLiteral("Paused")));
    // A --follow client never exits on its own, so it is killed and reaped before the test ends.
    follow.kill();
    follow.waitForFinished(kDeadlineMs);
}

}  // namespace
}  // namespace tingxie
