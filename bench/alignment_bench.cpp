#include "compare/char_alignment.h"
#include "matrix_walk.h"
#include "sample_texts.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace tingxie::bench {
namespace {

// The process's peak resident memory so far; run one case per process
// (--benchmark_filter) for the peak of that case alone.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void alignTypingErrors(benchmark::State& state, std::size_t length, double rate) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = withTypingErrors(source, rate, 2);
    for (auto _ : state) {
        auto steps = alignCharacters(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void alignUnrelated(benchmark::State& state, std::size_t length) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = englishText(length, 77);
    for (auto _ : state) {
        auto steps = alignCharacters(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void matrixWalkTypingErrors(benchmark::State& state, std::size_t length, double rate) {
    const std::u32string source = englishText(length, 1);
    const std::u32string dictation = withTypingErrors(source, rate, 2);
    for (auto _ : state) {
        auto steps = test::matrixWalk(source, dictation);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK_CAPTURE(alignTypingErrors, 100k_at_5pct, 100'000, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignTypingErrors, 1M_at_1pct, 1'000'000, 0.01)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignUnrelated, 20k, 20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(alignTypingErrors, 10k_at_5pct, 10'000, 0.05)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(matrixWalkTypingErrors, 10k_at_5pct, 10'000, 0.05)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tingxie::bench

BENCHMARK_MAIN();
