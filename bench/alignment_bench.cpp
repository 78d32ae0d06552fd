#include "compare/char_alignment.h"
#include "compare/report.h"
#include "matrix_walk.h"
#include "sample_texts.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace tingxie::bench {
namespace {

// The process's peak resident memory so far; run one case per process
// (--benchmark_filter) for the peak of that case alone.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// peak_MB: the whole process; work_MB: what the case added to the memory its
// inputs already held.
void countMemory(benchmark::State& state, double before) {
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["work_MB"] = peakMegabytes() - before;
}

void alignTypingErrors(benchmark::State& state, std::size_t length, double rate) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = withTypingErrors(source, rate, 2);
    const double before = residentMegabytes();
    for (auto _ : state) {
        auto steps = alignCharacters(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    countMemory(state, before);
}

void alignUnrelated(benchmark::State& state, std::size_t length) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = englishText(length, 77);
    const double before = residentMegabytes();
    for (auto _ : state) {
        auto steps = alignCharacters(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    countMemory(state, before);
}

void matrixWalkTypingErrors(benchmark::State& state, std::size_t length, double rate) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = withTypingErrors(source, rate, 2);
    const double before = residentMegabytes();
    for (auto _ : state) {
        auto steps = test::matrixWalk(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    countMemory(state, before);
}

// The whole report as the dialog makes it: alignment, mark-up, GBK.
void buildReport(benchmark::State& state, std::size_t length, double rate) {
    const std::u32string source = englishText(length, 1);
    const std::u32string typed = withTypingErrors(source, rate, 2);
    const QString sourceText = QString::fromUcs4(source.data(), static_cast<qsizetype>(source.size()));
    const QString dictationText = QString::fromUcs4(typed.data(), static_cast<qsizetype>(typed.size()));
    const double before = residentMegabytes();
    for (auto _ : state) {
        auto report = buildComparisonReport(sourceText, dictationText, {true, true}, QStringLiteral("now"));
        benchmark::DoNotOptimize(report);
    }
    countMemory(state, before);
}

BENCHMARK_CAPTURE(alignTypingErrors, 100k_at_5pct, 100'000, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignTypingErrors, 1M_at_1pct, 1'000'000, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignUnrelated, 20k, 20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignTypingErrors, 10k_at_5pct, 10'000, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildReport, 100k_at_5pct, 100'000, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matrixWalkTypingErrors, 10k_at_5pct, 10'000, 0.05)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tingxie::bench

BENCHMARK_MAIN();
