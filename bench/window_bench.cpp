/*
 * Shared main for the window benchmarks: it selects Qt's offscreen platform and, when running as
 * root, turns off the WebEngine sandbox, both before the single QApplication exists. It then
 * resets the numeric locale and runs the selected benchmarks.
 */
#include "window_bench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <unistd.h>

namespace tingxie::bench {

int runWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tingxie::bench
