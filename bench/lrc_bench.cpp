// Reading a long LRC file, and following playback through a long one.
#include "window_bench.h"
#include "app/dialogs.h"
#include "subtitles/frm_show_lrc.h"
#include "subtitles/lrc_parser.h"
#include "subtitles/lrc_tracker.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <QFile>

namespace {

using namespace tingxie;

constexpr int kLines = 10000;
constexpr int kLineSpacingMs = 2500;
constexpr int kTickMs = 50;

// A lesson's LRC file in UTF-8: tags, then one label and a sentence per line.
QByteArray longLrcFile()
{
    QString text = QStringLiteral("[ti:Long lesson]\r\n[ar:Speaker]\r\n[al:Course]\r\n[by:Tingxie]\r\n[offset:0]\r\n");
    for (int i = 0; i < kLines; ++i) {
        const int ms = i * kLineSpacingMs;
        // Each label has the form [mm:ss.xx]. For example, i = 25 gives ms = 62,500, which is
        // written as [01:02.50].
        text += QStringLiteral("[%1:%2.%3]Sentence %4 of the lesson, 第%4句\r\n")
                    .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms / 10 % 100, 2, 10, QLatin1Char('0'))
                    .arg(i);
    }
    return text.toUtf8();
}

void parseLrcOf10000Lines(benchmark::State& state)
{
    const QByteArray file = longLrcFile();
    for (auto _ : state) {
        LrcContent content = parseLrc(file);
        benchmark::DoNotOptimize(content);
    }
    // Bytes are those of the UTF-8 file, so a Chinese character counts three times.
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(parseLrcOf10000Lines)->Unit(benchmark::kMillisecond);

// Playback moving forwards tick by tick, from the start again at the end.
qint32 nextTick(qint32& position)
{
    position += kTickMs;
    if (position > kLines * kLineSpacingMs)
        position = 0;
    return position;
}

void trackerTick(benchmark::State& state)
{
    // The tracker gets only the timestamps, in file order.
    const LrcContent content = parseLrc(longLrcFile());
    QList<qint32> times;
    for (const LrcEntry& entry : content.entries)
        times << entry.timeMs;
    LrcTracker tracker;
    tracker.setTimes(times);
    qint32 position = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.process(nextTick(position)));
}
BENCHMARK(trackerTick)->Unit(benchmark::kMicrosecond);

// lrcProcess of the subtitle window, shown or hidden, with 10,000 entries.
void lrcProcessTick(benchmark::State& state, bool shown)
{
    // Loads the same file through the window. The case is marked as failed if the window did not
    // read exactly kLines entries.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.lrc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(longLrcFile()) < 0)
        state.SkipWithError("cannot write the LRC file");
    file.close();
    bench::SilentDialogs dialogs;
    FrmShowLrc window(dialogs);
    if (!window.showLRC(path) || window.lineCount() != kLines)
        state.SkipWithError("the LRC file did not load");
    if (shown) {
        window.showSubtitles();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window did not appear");
    }
    qint32 position = 0;
    for (auto _ : state)
        window.lrcProcess(nextTick(position));
    // After the ticks, the selected row must be at least kHeadRows - 1, or the ticks highlighted
    // nothing.
    if (window.lstLrc->currentRow() < FrmShowLrc::kHeadRows - 1)
        state.SkipWithError("nothing was highlighted");
}
BENCHMARK_CAPTURE(lrcProcessTick, shown, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lrcProcessTick, hidden, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return tingxie::bench::runWindowBenchmarks(argc, argv);
}
