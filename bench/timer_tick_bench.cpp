// One tick of the playback timer with a real player playing a file: labels,
// progress slider, repeat check, end check, all with fresh position queries.
#include "window_bench.h"
#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/settings_store.h"
#include "playback/media_player.h"
#include "playback/mpv_media_player.h"
#include "playback/position_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <clocale>
#include <unistd.h>

namespace {

using namespace tingxie;

// sox writes a 600-second 440 Hz sine at 44.1 kHz. The window opens it as a command-line file and
// must learn its duration within 10 seconds.
void timerTick(benchmark::State& state, bool repeating)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), tone,
                                              QStringLiteral("synth"), QStringLiteral("600"), QStringLiteral("sine"),
                                              QStringLiteral("440")});
    SettingsStore settings(dir.filePath(QStringLiteral("info.ini")));
    bench::SilentDialogs dialogs;
    MpvMediaPlayer player(MpvMediaPlayer::Options{QStringLiteral("null")});
    FrmMain window(settings, dialogs, player);
    window.setCommandLine(tone);
    window.showMainWindow();
    if (!QTest::qWaitFor([&] { return player.duration() > 0; }, 10000))
        state.SkipWithError("the file did not open");
    // End 9:00 falls inside the 10-minute tone, so the repeat range is valid. This branch calls no
    // play(); the wait below needs playback to start from the repeat set-up.
    if (repeating) {
        window.ui.txtStartPosition->setText(QStringLiteral("0:00"));
        window.ui.txtEndPosition->setText(QStringLiteral("9:00"));
        window.ui.chkRepeatPlay->setChecked(true);
    } else {
        player.play();
    }
    if (!QTest::qWaitFor([&] { return player.playState() == MediaPlayer::Playing; }, 10000))
        state.SkipWithError("the file did not play");
    // With the window's timer stopped, the loop's calls are the only ticks, and the window's own
    // ticks cannot overlap the measurement.
    window.ui.Timer1->stop();  // the benchmark drives the ticks itself

    for (auto _ : state)
        window.positionControl().Timer1_Timer();
    // A player that stopped during the loop would have made later ticks cheaper than real ones.
    if (player.playState() != MediaPlayer::Playing)
        state.SkipWithError("the player stopped playing");
}

BENCHMARK_CAPTURE(timerTick, playing, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(timerTick, playing_with_repeat, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return tingxie::bench::runWindowBenchmarks(argc, argv);
}
