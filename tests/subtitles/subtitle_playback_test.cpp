// The subtitle window following real playback: the main window with the real
// libmpv player (null audio output) on a generated tone, under Xvfb.
#include "app/frm_main.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "app/program_info.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "playback/media_player.h"
#include "playback/mpv_media_player.h"
#include "playback/position_control.h"
#include "subtitles/frm_show_lrc.h"
#include "subtitles/subtitle_controller.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tingxie {
namespace {

// Deadline for each wait on real playback.
constexpr int kDeadlineMs = 15000;

TEST(SubtitlePlayback, WhileATonePlaysTheHighlightedRowFollowsTheTimesOfItsLrc)
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("info.ini"))};
    test::ScriptedDialogs dialogs;
    MpvMediaPlayer player{MpvMediaPlayer::Options{QStringLiteral("null")}};
    // Named lesson.wav so that the lesson.lrc beside it belongs to it; the four lines are half a
    // second apart.
    const QString tone = test::makeToneWav(dir.path(), 3, QStringLiteral("lesson.wav"));
    test::writeBytes(dir.filePath(QStringLiteral("lesson.lrc")),
                     "[ti:Tone]\r\n[00:00.50]one\r\n[00:01.00]two\r\n[00:01.50]three\r\n[00:02.00]four\r\n");
    // The label times in ms, used to work out which row should be highlighted.
    const QList<int> times = {500, 1000, 1500, 2000};

    FrmMain window(settings, dialogs, player);
    window.setCommandLine(commandLineText({tone}));
    window.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ui.SliderProgress->isEnabled(); }, kDeadlineMs));
    // The start's own notices come first; the subtitle notice waits its turn.
    const QString loaded = QStringLiteral("已载入字幕：lesson.lrc");
    // The loop also stops once no notices remain, so the check below fails if the subtitle notice
    // never came.
    while (window.noticeShowing() && window.ui.StatusBar1->panelText(1) != loaded)
        window.endNotice();
    EXPECT_EQ(window.ui.StatusBar1->panelText(1), loaded);

    window.helpAndOptions().setOptionChecked(kOptionSubtitles, true);
    // The checked option takes effect through this lost-focus handler, called here directly.
    window.helpAndOptions().lstOtherOptions_LostFocus();
    FrmShowLrc& lrc = window.subtitles().lrcWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lrc));
    ASSERT_EQ(lrc.lineCount(), 4);

    // After the window has moved its highlight on a tick, it must show the
    // last line due at that tick's position.
    int ticks = 0;
    int mismatches = 0;
    QSet<int> rowsSeen;
    // Expected row is kHeadRows - 1 + due. At 1200 ms two lines are due, so the row is kHeadRows +
    // 1, the second line. Before 500 ms no line is due, which gives the row just above the first
    // line.
    QObject::connect(&window.positionControl(), &PositionControl::positionTick, &lrc, [&](int ms) {
        const int due = static_cast<int>(std::count_if(times.begin(), times.end(), [ms](int t) { return t <= ms; }));
        const int row = lrc.lstLrc->currentRow();
        ++ticks;
        rowsSeen.insert(row);
        if (row != FrmShowLrc::kHeadRows - 1 + due) {
            ++mismatches;
            ADD_FAILURE() << "at " << ms << " ms row " << row << " is highlighted";
        }
    });
    window.ui.btnStart->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == MediaPlayer::Playing; }, kDeadlineMs));
    // The 3 s tone stops by itself at its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == MediaPlayer::Stopped; }, kDeadlineMs));

    EXPECT_EQ(mismatches, 0);
    // The tone should give more than 8 ticks while it plays.
    EXPECT_GT(ticks, 8);
    // Each line's row must have been highlighted on at least one tick.
    for (int line = 0; line < times.size(); ++line)
        EXPECT_TRUE(rowsSeen.contains(FrmShowLrc::kHeadRows + line)) << "line " << line << " was never highlighted";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

}  // namespace
}  // namespace tingxie
