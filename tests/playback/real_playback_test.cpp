// The main window with the real libmpv player (null audio output) on media
// generated for the test, under Xvfb.
#include "app/frm_main.h"
#include "app/program_info.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "playback/media_player.h"
#include "playback/mpv_media_player.h"
#include "playback/position_control.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tingxie {
namespace {

// Deadline for every waitFor; opening and playing a file through real mpv under Xvfb can take a
// while.
constexpr int kDeadlineMs = 15000;

// Members are built in declaration order, so the temporary directory exists before the settings
// file path is taken from it. They are destroyed in reverse order, so the window goes before the
// player it was given.
class RealPlaybackTest : public ::testing::Test {
protected:
    // The argument becomes the window's command line, so the window opens it as it starts.
    void start(const QString& argument)
    {
        window = std::make_unique<FrmMain>(settings, dialogs, player);
        window->setCommandLine(commandLineText({argument}));
        window->showMainWindow();
        // Several notices can be queued, so they are ended one by one until panel 1 is free for
        // the state texts the tests compare.
        while (window->noticeShowing())  // the status bar shows state texts at once
            window->endNotice();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Polls the condition while processing events, and gives false once 15 s pass without it
    // holding.
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kDeadlineMs); }

    MainControls& ui() { return window->ui; }
    QString panel1() { return ui().StatusBar1->panelText(1); }

    // Seconds the position moves while playing for about a second.
    double advanceOverASecond()
    {
        // Returns seconds of media per second of wall time.
        const double before = player.currentPosition();
        QElapsedTimer clock;
        clock.start();
        // qWait may run past 1000 ms, so the movement is divided by the measured time. For
        // example, 1.5 s moved in 1250 ms gives 1.2.
        QTest::qWait(1000);
        const double moved = player.currentPosition() - before;
        return moved / (clock.elapsed() / 1000.0);
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("info.ini"))};
    test::ScriptedDialogs dialogs;
    MpvMediaPlayer player{MpvMediaPlayer::Options{QStringLiteral("null")}};
    // Held by pointer so that start can build the window once the command line is known.
    std::unique_ptr<FrmMain> window;
};

TEST_F(RealPlaybackTest, ACommandLineFileOpensStoppedThenPlaysToItsEnd)
{
    const QString tone = test::makeToneWav(dir.path(), 2.6);
    // The path is passed inside double quotes, and the file name box must still show it without
    // them.
    start(QStringLiteral("\"") + tone + QStringLiteral("\""));
    ASSERT_TRUE(waitFor([&] { return ui().SliderProgress->isEnabled(); }));
    EXPECT_EQ(ui().txtFileName->text(), tone);
    // The slider counts whole seconds with the fraction dropped: 2.6 s gives 2, not 3.
    EXPECT_EQ(ui().SliderProgress->maximum(), 2);
    EXPECT_EQ(player.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：播放停止"));

    ui().btnStart->click();
    // The label reaching 00:01 shows that playback really moves.
    ASSERT_TRUE(waitFor([&] { return ui().lblPosition->text() == QStringLiteral("00:01"); }));
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：正在播放"));
    // At the end of the file the state text returns to the stopped one without any click.
    ASSERT_TRUE(waitFor([&] { return panel1() == QStringLiteral("当前状态：播放停止"); }));
    EXPECT_EQ(ui().LblLength->text(), QStringLiteral("00:02"));
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:02"));
    // The position timer stops once playback has ended.
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(RealPlaybackTest, TheFastestRateStepPlaysClearlyFaster)
{
    // At 12 s the tone outlasts both one-second measurements and the settling waits.
    const QString tone = test::makeToneWav(dir.path(), 12);
    start(tone);
    ASSERT_TRUE(waitFor([&] { return ui().SliderProgress->isEnabled(); }));
    ui().btnStart->click();
    ASSERT_TRUE(waitFor([&] { return player.playState() == MediaPlayer::Playing; }));
    // Lets playback settle, so the startup is not inside the measured second.
    QTest::qWait(200);
    const double normal = advanceOverASecond();
    // Step 3 is the step this test takes as the fastest rate.
    ui().sliderRate->setValue(3);
    QTest::qWait(200);
    const double fast = advanceOverASecond();
    // Normal playback must cover at least 0.7 s per second, and the fast rate must beat 1.4 times
    // that, e.g. more than 1.4 s/s if normal is 1.0.
    EXPECT_GT(normal, 0.7);
    EXPECT_GT(fast, normal * 1.4) << "normal " << normal << " s/s, fast " << fast << " s/s";
}

TEST_F(RealPlaybackTest, ARepeatSectionLoopsWithoutRunningPastItsEnd)
{
    const QString tone = test::makeToneWav(dir.path(), 8);
    start(tone);
    ASSERT_TRUE(waitFor([&] { return ui().SliderProgress->isEnabled(); }));
    double highest = 0;
    int loops = 0;
    double last = 0;
    // Runs on each tick of the window's position timer. It records the highest position and counts
    // a loop whenever the position drops by more than 0.3 s, so small jitter does not count.
    QObject::connect(ui().Timer1, &QTimer::timeout, window.get(), [&] {
        const double now = player.currentPosition();
        highest = std::max(highest, now);
        if (now < last - 0.3)
            ++loops;
        last = now;
    });
    ui().txtStartPosition->setText(QStringLiteral("0:01"));
    ui().txtEndPosition->setText(QStringLiteral("0:02"));
    ui().chkRepeatPlay->setChecked(true);
    // Entering the section and checking repeat must not raise any dialog.
    ASSERT_TRUE(dialogs.shown.isEmpty());

    EXPECT_TRUE(waitFor([&] { return loops >= 2; })) << "loops: " << loops;
    // The loop jumps once the position is past 2.5 s; one tick may pass before it does.
    EXPECT_LT(highest, 2.5 + 0.05 + 0.25);
    // Looping must leave repeat switched on.
    EXPECT_TRUE(ui().chkRepeatPlay->isChecked());
}

}  // namespace
}  // namespace tingxie
