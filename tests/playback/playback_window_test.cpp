// Media session, position, rate, volume and repeat section in the real main
// window, with a scripted player and scripted dialogs.
#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/help_text.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "playback/frm_show_video.h"
#include "playback/media_session.h"
#include "playback/playback_rules.h"
#include "playback/position_control.h"
#include "input/window_shortcuts.h"
#include "playback/repeat_section.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


namespace tingxie {
namespace {

using Answer = Dialogs::Answer;

// Two one-byte files stand on disk, and the scripted player is told their lengths: a 60 s song and
// a 20 s clip with a 320 px picture. The picture width makes the clip count as a video.
class PlaybackWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        song = existingFile("song.mp3");
        clip = existingFile("clip.mp4");
        player.addMedia(song, 60);
        player.addMedia(clip, 20, 320);
        ASSERT_TRUE(openWindow());
    }

    // Creates a real file so that path checks succeed. Its one byte is never decoded, because the
    // scripted player answers instead.
    QString existingFile(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        test::writeBytes(path, "x");
        return path;
    }

    // Lets the player's events arrive.

    void open(const QString& path)
    {
        // Setting the text is enough to open a file, and settle lets the resulting events arrive.
        ui().txtFileName->setText(path);
        settle();
    }

    RepeatSection& repeat() { return window->repeatSection(); }
    PositionControl& position() { return window->positionControl(); }
    // Panel 1 of the status bar shows the play state.
    QString panel1() { return ui().StatusBar1->panelText(1); }

    QString song;
    QString clip;
};

TEST_F(PlaybackWindowTest, OpeningAFileStopsItAndEnablesTheSlider)
{
    // The old body file name is set so that the check below can show that opening media clears it.
    state().bodyFileName = QStringLiteral("/d/old.txt");
    open(song);
    EXPECT_EQ(player.url(), song);
    EXPECT_EQ(player.playState(), MediaPlayer::Stopped);
    EXPECT_TRUE(ui().SliderProgress->isEnabled());
    // The slider's maximum is the 60 s length in whole seconds.
    EXPECT_EQ(ui().SliderProgress->maximum(), 60);
    EXPECT_TRUE(state().bodyFileName.isEmpty());
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：播放停止"));
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_TRUE(window->videoWindow().isHidden());
}

TEST_F(PlaybackWindowTest, TypingAPathOpensOnlyAnExistingFile)
{
    // A missing file, a directory, a short name and a truncated path must not open anything or
    // show any dialog.
    for (const QString& text : {QStringLiteral("/no/such/file.mp3"), dir.path(), QStringLiteral("s"),
                                song.left(song.size() - 1)}) {
        ui().txtFileName->setText(text);
        settle();
        EXPECT_TRUE(player.url().isEmpty()) << text.toStdString();
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Spaces around a valid path are trimmed before opening.
    ui().txtFileName->setText(QStringLiteral("  ") + song + QStringLiteral(" "));
    settle();
    EXPECT_EQ(player.url(), song);
}

TEST_F(PlaybackWindowTest, PlayStatesShowTheirTextAndSwitchTheTimer)
{
    const struct {
        int state;
        const char* text;
        bool timer;
    } cases[] = {
        {MediaPlayer::Paused, "当前状态：播放暂停", false},
        {MediaPlayer::Playing, "当前状态：正在播放", true},
        {MediaPlayer::ScanForward, "当前状态：向回跳跃", true},
        {MediaPlayer::ScanReverse, "当前状态：向后回退", true},
        {MediaPlayer::Buffering, "当前状态：正在缓冲", false},
        {MediaPlayer::Waiting, "当前状态：正在等待服务器响应", false},
    };
    for (const auto& c : cases) {
        // Each state is fed straight to the session's handler, which sets both the status text and
        // whether the tick timer runs.
        window->mediaSession().MP_PlayStateChange(c.state);
        EXPECT_EQ(panel1(), QString::fromUtf8(c.text)) << c.state;
        EXPECT_EQ(ui().Timer1->isActive(), c.timer) << c.state;
    }
    ui().Timer1->start();
    // MediaEnded changes neither the panel nor the timer. The panel keeps the previous Waiting
    // text, and the started timer stays active.
    window->mediaSession().MP_PlayStateChange(MediaPlayer::MediaEnded);
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：正在等待服务器响应"));
    EXPECT_TRUE(ui().Timer1->isActive());
}

TEST_F(PlaybackWindowTest, StoppingShowsTheLengthUnticksTheRepeatAndRestoresTheVideoWindow)
{
    open(clip);
    FrmShowVideo& video = window->videoWindow();
    EXPECT_TRUE(video.isVisible());
    ui().txtStartPosition->setText(QStringLiteral("0:01"));
    ui().txtEndPosition->setText(QStringLiteral("0:05"));
    ui().chkRepeatPlay->setChecked(true);
    settle();
    ASSERT_TRUE(ui().chkRepeatPlay->isChecked());
    // Position 3 lies inside the 1–5 s repeat section. A tick at that position runs before the end
    // is reached.
    player.setPosition(3);
    position().Timer1_Timer();
    video.showMaximized();
    settle();

    player.reachEnd();
    settle();
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：播放停止"));
    EXPECT_FALSE(ui().Timer1->isActive());
    // On stop, the position label shows the clip's 20 s length.
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:20"));
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
    EXPECT_FALSE(video.isMaximized());

    // Opening a sound file hides the video window and puts the player's UI mode to "invisible".
    open(song);
    EXPECT_TRUE(video.isHidden());
    EXPECT_EQ(player.uiMode(), QStringLiteral("invisible"));
}

TEST_F(PlaybackWindowTest, AHiddenVideoWindowStaysHiddenWhenPlaybackStopsAndAltF1BringsItBack)
{
    FrmShowVideo& video = window->videoWindow();
    open(clip);
    video.showMaximized();
    settle();
    // A sound file after a maximized video: hidden, and its stop does not show the window again.
    open(song);
    player.play();
    settle();
    player.stop();
    settle();
    EXPECT_TRUE(video.isHidden());

    // Hidden by the hide key while a video plays.
    open(clip);
    ASSERT_TRUE(video.isVisible());
    player.play();
    settle();
    video.hide();
    player.stop();
    settle();
    EXPECT_TRUE(video.isHidden());

    // Alt+F1 shows it again, also when it was minimized.
    video.showMinimized();
    settle();
    // Bound to Alt+F1. It also restores the video window from its minimized state.
    window->shortcuts().showMainWindow();
    settle();
    EXPECT_TRUE(video.isVisible());
    EXPECT_FALSE(video.isMinimized());
}

TEST_F(PlaybackWindowTest, MediaErrorsSayWhatFailedWithTheFormatNote)
{
    // The scripted player does not know this file, so opening it fails and shows one message built
    // by mediaErrorMessage.
    const QString movie = existingFile("movie.rmvb");
    open(movie);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, mediaErrorMessage(movie));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("注意："));
    // After the error the panel is empty, but the typed path stays in the field.
    EXPECT_EQ(panel1(), QString());
    EXPECT_EQ(ui().txtFileName->text(), movie);
}

TEST_F(PlaybackWindowTest, BrowsingTheSamePathDoesNothingAndANewOneResetsTheRate)
{
    open(song);
    ui().sliderRate->setValue(2);
    player.clearCalls();
    // The scripted dialog returns the file that is already open, so nothing is sent to the player
    // and the rate is kept.
    dialogs.paths << song;
    window->mediaSession().btnFileToPlayBrowse_Click();
    settle();
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_EQ(ui().sliderRate->value(), 2);
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The scripted file dialog records its filter in the title field.
    EXPECT_EQ(dialogs.shown[0].title, mediaFileFilter());

    dialogs.paths << clip;
    window->mediaSession().btnFileToPlayBrowse_Click();
    // The waiting text is set before the event loop runs, which is why it is checked before
    // settle.
    EXPECT_EQ(panel1(), QStringLiteral("等待您播放"));
    settle();
    EXPECT_EQ(player.url(), clip);
    // A different file resets the rate slider to step 0, rate 1.0.
    EXPECT_EQ(ui().sliderRate->value(), 0);
    EXPECT_DOUBLE_EQ(player.rate(), 1.0);
    EXPECT_EQ(player.currentPosition(), 0);

    // An empty path acts as a cancel and keeps the current name.
    dialogs.paths << QString();
    window->mediaSession().btnFileToPlayBrowse_Click();
    EXPECT_EQ(ui().txtFileName->text(), clip);
}

TEST_F(PlaybackWindowTest, StartPlaysPausesAndLoadsATypedPath)
{
    ui().txtFileName->setText(QStringLiteral("   "));
    ui().txtFileName->setFocus();
    window->mediaSession().btnStart_Click();
    settle();
    // A name of only spaces calls nothing on the player and leaves focus in the name field.
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_TRUE(ui().txtFileName->hasFocus());

    // A name without an extension still loads and plays.
    const QString noDot = existingFile("lesson");
    player.addMedia(noDot, 30);
    ui().txtFileName->setText(noDot);
    window->mediaSession().btnStart_Click();
    settle();
    EXPECT_EQ(player.url(), noDot);
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(ui().Timer1->isActive());
    // Starting playback also starts the tick timer and moves focus to the dictation text.
    EXPECT_TRUE(ui().txtBody->hasFocus());

    // A second press on an open, playing file pauses it.
    window->mediaSession().btnStart_Click();
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Paused);
}

TEST_F(PlaybackWindowTest, TheTickShowsThePositionAndStopsAtTheEnd)
{
    position().Timer1_Timer();  // nothing loaded: nothing happens
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    open(song);
    player.play();
    settle();
    // 42.5 s shows as 00:42, and the slider rounds half to even, so it also reads 42.
    player.setPosition(42.5);
    position().Timer1_Timer();
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:42"));
    EXPECT_EQ(ui().SliderProgress->value(), 42);
    EXPECT_EQ(ui().LblLength->text(), QStringLiteral("01:00"));

    // A tick at the full 60 s stops the player, and the label then shows 01:00.
    player.setPosition(60);
    position().Timer1_Timer();
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("01:00"));
}

TEST_F(PlaybackWindowTest, RateAndVolumeSlidersDriveThePlayer)
{
    // Step −1 gives rate 0.8, and the tooltip follows the step.
    ui().sliderRate->setValue(-1);
    EXPECT_DOUBLE_EQ(player.rate(), 0.8);
    EXPECT_EQ(ui().sliderRate->toolTip(), QStringLiteral("0.8"));
    ui().sliderRate->setValue(0);
    EXPECT_EQ(ui().sliderRate->toolTip(), QStringLiteral(" 1"));
    // The volume slider is inverted: 0 gives full volume, 10 gives silence.
    ui().sliderVolume->setValue(0);
    EXPECT_EQ(player.volume(), 100);
    ui().sliderVolume->setValue(10);
    EXPECT_EQ(player.volume(), 0);
    // Values written directly are clamped to 0–100.
    position().setVolume(150);
    EXPECT_EQ(player.volume(), 100);
    position().setVolume(-5);
    EXPECT_EQ(player.volume(), 0);
    position().setVolume(37);
    EXPECT_EQ(player.volume(), 37);
}

TEST_F(PlaybackWindowTest, DraggingTheProgressSliderSeeksAndKeepsThePausedTimerOff)
{
    open(song);
    for (bool playing : {false, true}) {
        if (playing)
            player.play();
        else
            player.pause();
        settle();
        ASSERT_EQ(ui().Timer1->isActive(), playing);
        const QPoint middle = ui().SliderProgress->rect().center();
        // Pressing the slider stops the tick timer, so ticks do not move the handle during a drag.
        QTest::mousePress(ui().SliderProgress, Qt::LeftButton, {}, middle);
        EXPECT_FALSE(ui().Timer1->isActive());
        // A page step moves the handle. The player seeks to the new whole second and the label
        // shows it.
        ui().SliderProgress->triggerAction(QSlider::SliderPageStepAdd);
        EXPECT_DOUBLE_EQ(player.currentPosition(), ui().SliderProgress->value());
        EXPECT_EQ(ui().lblPosition->text(),
                  QStringLiteral("00:%1").arg(ui().SliderProgress->value(), 2, 10, QLatin1Char('0')));
        // Releasing the slider restarts the timer only if the player was playing, and focus
        // returns to the dictation text.
        QTest::mouseRelease(ui().SliderProgress, Qt::LeftButton, {}, middle);
        EXPECT_EQ(ui().Timer1->isActive(), playing);
        EXPECT_TRUE(ui().txtBody->hasFocus());
    }
}

TEST_F(PlaybackWindowTest, AClickThatLeavesTheSliderWhereItWasDoesNotMakeTheNextTickSeek)
{
    open(song);
    player.setPosition(60);
    position().Timer1_Timer();
    ASSERT_EQ(ui().SliderProgress->value(), 60);
    // A click right of the handle at the end: the slider cannot move further.
    ui().SliderProgress->triggerAction(QSlider::SliderPageStepAdd);
    player.clearCalls();
    player.setPosition(12.4);
    position().Timer1_Timer();
    EXPECT_EQ(ui().SliderProgress->value(), 12);
    // Only setCurrentPosition calls are checked. The tick must move the slider to 12 without
    // writing 12 back to the player.
    EXPECT_TRUE(player.calls().filter(QStringLiteral("setCurrentPosition")).isEmpty()) << player.calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 12.4);
}

TEST_F(PlaybackWindowTest, TickingTheRepeatChecksItsBounds)
{
    const struct {
        const char* start;
        const char* end;
        const char* message;
        // A pointer to a member selects the field that must have focus after each refusal.
        QLineEdit* MainControls::*focus;
    } cases[] = {
        {"ab", "1:00", "复读的起始位置设置不正确，格式例如 20:15", &MainControls::txtStartPosition},
        {"1:00", "", "复读的结束位置设置不正确，格式例如 20:15", &MainControls::txtEndPosition},
        {"1:00", "1:30", "复读的起始位置不能大于当前播放文件的最长时间", &MainControls::txtStartPosition},
        {"0:30", "0:20", "复读的开始位置不能大于或等于结束位置", &MainControls::txtEndPosition},
        {"0:30", "0:30", "复读的开始位置不能大于或等于结束位置", &MainControls::txtEndPosition},
    };
    // Repeat cannot be turned on before playback. The check box is unticked again and an untitled
    // message is shown.
    ui().chkRepeatPlay->setChecked(true);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("请播放后再启用复读功能")});
    EXPECT_EQ(dialogs.shown[0].title, QString());
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());

    open(song);
    player.play();
    settle();
    // The timer goes on ticking while a message is open: a refused switch-on never moves playback.
    QStringList seeksWhileOpen;
    // Runs while each refusal message is open. By then the box must be unticked, and three ticks
    // must not seek.
    dialogs.whileOpen = [&](const test::ScriptedDialogs::Shown&) {
        EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
        player.clearCalls();
        for (int tick = 0; tick < 3; ++tick)
            position().Timer1_Timer();
        seeksWhileOpen << player.calls().filter(QStringLiteral("setCurrentPosition"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The position is reset to 40 before each case, and the check at the end of the loop
        // confirms that the refusal left it there.
        player.setPosition(40);
        dialogs.shown.clear();
        ui().txtStartPosition->setText(QString::fromLatin1(c.start));
        ui().txtEndPosition->setText(QString::fromLatin1(c.end));
        ui().txtBody->setFocus();
        ui().chkRepeatPlay->setChecked(true);
        // The ASSERT stops the test at once if a case shows no message or several, so the dialog
        // checks below never read a missing entry.
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("注意："));
        EXPECT_TRUE((ui().*c.focus)->hasFocus());
        EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
        EXPECT_TRUE(seeksWhileOpen.isEmpty()) << seeksWhileOpen.join(QLatin1Char(' ')).toStdString();
        EXPECT_DOUBLE_EQ(player.currentPosition(), 40);
    }
}

// Valid bounds of 20–30 on the 60 s song start playback at 20 and move focus to the dictation
// text.
TEST_F(PlaybackWindowTest, TheRepeatLoopJumpsBackOnlyPastHalfASecondAfterItsEnd)
{
    open(song);
    ui().txtStartPosition->setText(QStringLiteral("0:20"));
    ui().txtEndPosition->setText(QStringLiteral("0:30"));
    ui().chkRepeatPlay->setChecked(true);
    settle();
    ASSERT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 20);
    EXPECT_TRUE(ui().txtBody->hasFocus());

    // 30.5 is exactly 0.5 s past the end of 30, so the tick does not jump. At 30.6 it jumps back
    // to 20.
    player.setPosition(30.5);
    position().Timer1_Timer();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 30.5);
    player.setPosition(30.6);
    position().Timer1_Timer();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 20);

    // F3 at 25 s moves the end at once; a stopped player starts again.
    player.setPosition(25.2);
    // The current 25.2 s becomes the end in whole seconds, 25, shown as "00:25".
    repeat().lblRepeatEndPosition_Click();
    EXPECT_EQ(state().repeatEndSecond, 25);
    EXPECT_EQ(ui().txtEndPosition->text(), QStringLiteral("00:25"));
    player.stop();
    settle();
    // Signals are blocked so that the box is ticked without running the handler's checks and
    // start-up seek.
    ui().chkRepeatPlay->blockSignals(true);
    ui().chkRepeatPlay->setChecked(true);
    ui().chkRepeatPlay->blockSignals(false);
    player.setPosition(26);
    // 26 is more than 0.5 s past the end of 25, so the loop seeks to 20 and restarts the stopped
    // player.
    repeat().loopTick();
    settle();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 20);
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
}

TEST_F(PlaybackWindowTest, TheMediaFilterMatchesNamesInAnyLetterCaseAndAllFilesMeansAll)
{
    // The pipe-separated filter is turned into Qt's ";;" form, 20 entries with their patterns in
    // parentheses. Entry 2 is MP3 and entry 19 is all files.
    const QStringList entries = toQtFilter(mediaFileFilter()).split(QStringLiteral(";;"));
    ASSERT_EQ(entries.size(), 20);
    const struct {
        int entry;
        const char* name;
        bool matches;
    } cases[] = {
        {2, "song.mp3", true}, {2, "SONG.MP3", true}, {2, "Song.Mp3", true}, {2, "song.mp4", false},
        {19, "lesson.mp3", true}, {19, "README", true}, {19, ".hidden", true},
    };
    for (const auto& c : cases) {
        const QString& entry = entries[c.entry];
        // Patterns are taken from the last parenthesis of each entry and split on spaces.
        const QStringList patterns =
            entry.mid(entry.lastIndexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(' '));
        bool matched = false;
        // wildcardToRegularExpression anchors the whole name, so "song.mp4" does not match the MP3
        // pattern.
        for (const QString& pattern : patterns)
            matched = matched
                      || QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                             .match(QString::fromLatin1(c.name))
                             .hasMatch();
        EXPECT_EQ(matched, c.matches) << entry.toStdString() << " / " << c.name;
    }
    // Each letter of an extension becomes a class of both cases, and "*.*" becomes "*". That is
    // why names with no dot and hidden names also match.
    EXPECT_EQ(toQtFilter(QStringLiteral("文本文件|*.txt|所有文件|*.*")),
              QStringLiteral("文本文件 (*.[tT][xX][tT]);;所有文件 (*)"));
}

}  // namespace
}  // namespace tingxie
