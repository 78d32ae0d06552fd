// The alignment beside edlib (exact global alignment with its path, for
// comparison only) on English and on Chinese texts of the same shapes. One
// shape of both aligners in one run:
//   build/bench/alignment_bench --benchmark_filter='/chinese/unrelated_100k$'
#include "compare/char_alignment.h"
#include "compare/report.h"
#include "matrix_walk.h"
#include "sample_texts.h"

#include <benchmark/benchmark.h>
#include <edlib.h>

#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tingxie::bench {
namespace {

// The process's peak resident memory since resetPeak().
double peakMegabytes() {
    // VmHWM is the peak resident set size in kB since the last reset. stod skips the spaces after
    // the six-character tag and stops at " kB", so "VmHWM:  204800 kB" gives 200 MB.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    // Used only when no VmHWM line is found. The value is ru_maxrss, read as kilobytes like VmHWM.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lets each case measure its own peak even after a larger one in the same run.
void resetPeak() {
    // On Linux, writing "5" to clear_refs sets the peak (VmHWM) back to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Resets the peak first, so a later peakMegabytes() sees only what happened after this point. The
// second field of statm counts resident pages, so 25,600 pages of 4,096 bytes give 100 MB.
double residentMegabytes() {
    resetPeak();
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// peak_MB: the whole process; work_MB: what the case added to the memory its
// inputs already held.
void countMemory(benchmark::State& state, double before) {
    // Both counters read the peak after the loop. The peak restarted at the resident size taken in
    // `before`, so work_MB is never below zero while VmHWM is read.
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["work_MB"] = peakMegabytes() - before;
}

enum class Script { English, Chinese };

enum class Form {
    Typed,        // the whole source with typing errors
    Unrelated,    // another text of the same length
    Slice,        // 5,000 characters from the middle, with typing errors
    SecondHalf,   // starts in the middle of the source and goes to its end
    FirstHalf,    // stops half-way
};

// length is the source length in characters. rate is the chance, per character, that
// withTypingErrors makes an edit.
struct Shape {
    const char* name;
    Form form;
    std::size_t length;
    double rate;
};

struct TextPair {
    std::u32string source;
    std::u32string dictation;
};

// The source always uses seed 1 and the typing errors always use seed 2, so every aligner sees
// identical inputs for a shape. Unrelated uses seed 77 to get another text of the same length.
TextPair makePair(const Shape& shape, Script script) {
    const auto text = [&](std::uint64_t seed) {
        return script == Script::English ? englishText(shape.length, seed) : chineseText(shape.length, seed);
    };
    const std::u32string typos = script == Script::English ? U"abcdefghijklmnopqrstuvwxyz" : chineseTypos();
    const auto typed = [&](const std::u32string& original) {
        return withTypingErrors(original, shape.rate, 2, typos);
    };
    TextPair pair{text(1), {}};
    // For slice_5k_of_150k, half is 75,000, so the slice runs from 72,500 to 77,500. A Slice shape
    // needs a length of at least 5,000 for half - 2500 to stay in range.
    const std::size_t half = shape.length / 2;
    switch (shape.form) {
    case Form::Typed:
        pair.dictation = typed(pair.source);
        break;
    case Form::Unrelated:
        pair.dictation = text(77);
        break;
    case Form::Slice:
        pair.dictation = typed(pair.source.substr(half - 2500, 5000));
        break;
    case Form::SecondHalf:
        // For second_half_of_200k this is characters 100,000 to the end: 100,000 characters before
        // the typing errors.
        pair.dictation = typed(pair.source.substr(half));
        break;
    case Form::FirstHalf:
        pair.dictation = typed(pair.source.substr(0, half));
        break;
    }
    return pair;
}

// Reported beside the timings because edlib's Folded input wraps once there are more than 256
// distinct characters.
std::size_t distinctCharacters(const std::u32string& text) {
    return std::unordered_set<char32_t>(text.begin(), text.end()).size();
}

void alignPair(benchmark::State& state, const Shape& shape, Script script) {
    // Built before `before` is taken, so the texts count as memory the inputs already held and not
    // as work.
    const TextPair pair = makePair(shape, script);
    const double before = residentMegabytes();
    std::int64_t distance = 0;
    for (auto _ : state) {
        auto steps = alignCharacters(pair.source, pair.dictation);
        // Counts every step whose kind is not Match. The counter then shows the same quantity as
        // edlib's edit distance.
        distance = std::count_if(steps->begin(), steps->end(),
                                 [](const AlignmentStep& s) { return s.kind != AlignmentKind::Match; });
        benchmark::DoNotOptimize(steps);
    }
    countMemory(state, before);
    state.counters["distance"] = static_cast<double>(distance);
    // Counts the source only. The dictation's errors come from the same typo set.
    state.counters["distinct"] = static_cast<double>(distinctCharacters(pair.source));
}

// edlib takes at most 256 distinct symbols. Folded: each character numbered
// by first appearance, modulo 256 (the same lengths; exact for English, a few
// false matches for Chinese). Utf8: the texts as UTF-8 bytes (three times as
// long for Chinese).
enum class EdlibInput { Folded, Utf8 };

// numbers is shared by both calls for one pair, so a character gets the same byte in source and
// dictation. For example, the 1st and the 257th distinct characters both get byte 0 and then count
// as equal. The Utf8 path ignores numbers.
std::string forEdlib(const std::u32string& text, EdlibInput input,
                     std::unordered_map<char32_t, int>& numbers) {
    if (input == EdlibInput::Utf8) {
        return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    }
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        // emplace keeps an existing number. A new character gets the map's current size, so
        // numbers go 0, 1, 2… in order of first appearance.
        const auto [at, added] = numbers.emplace(c, static_cast<int>(numbers.size()));
        out += static_cast<char>(at->second % 256);
    }
    return out;
}

void edlibPair(benchmark::State& state, const Shape& shape, Script script, EdlibInput input) {
    const TextPair pair = makePair(shape, script);
    std::unordered_map<char32_t, int> numbers;
    // Converted before `before` is taken, like the pair itself, so the encoding is not part of the
    // measured work.
    const std::string source = forEdlib(pair.source, input, numbers);
    const std::string dictation = forEdlib(pair.dictation, input, numbers);
    const double before = residentMegabytes();
    int distance = 0;
    for (auto _ : state) {
        // The dictation is the query and the source is the target. k = -1 sets no distance limit,
        // NW is global alignment, and TASK_PATH also builds the alignment path, as alignCharacters
        // does.
        EdlibAlignResult result =
            edlibAlign(dictation.data(), static_cast<int>(dictation.size()), source.data(),
                       static_cast<int>(source.size()),
                       edlibNewAlignConfig(-1, EDLIB_MODE_NW, EDLIB_TASK_PATH, nullptr, 0));
        distance = result.editDistance;
        benchmark::DoNotOptimize(result.alignment);
        // Freed inside the loop, so each iteration's alignment path is released before the next
        // one and does not pile up in the peak.
        edlibFreeAlignResult(result);
    }
    countMemory(state, before);
    state.counters["distance"] = distance;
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

// Each shape runs for both scripts. The name becomes the last part of the benchmark name, as in
// the filter "/chinese/unrelated_100k$".
const Shape kShapes[] = {
    {"typed_10k_5pct", Form::Typed, 10'000, 0.05},
    {"typed_100k_5pct", Form::Typed, 100'000, 0.05},
    {"typed_1M_1pct", Form::Typed, 1'000'000, 0.01},
    {"typed_1M_10pct", Form::Typed, 1'000'000, 0.10},
    {"unrelated_20k", Form::Unrelated, 20'000, 0},
    {"unrelated_100k", Form::Unrelated, 100'000, 0},
    {"slice_5k_of_150k", Form::Slice, 150'000, 0.02},
    {"second_half_of_200k", Form::SecondHalf, 200'000, 0.02},
    {"first_half_of_1M", Form::FirstHalf, 1'000'000, 0.02},
};

// Registers names such as "align/english/typed_10k_5pct" and "edlib/chinese/slice_5k_of_150k".
// edlib_utf8 runs only for Chinese: English characters are single bytes and fewer than 256, so its
// Folded input is already exact.
void registerAll() {
    for (const Shape& shape : kShapes) {
        for (const auto& [script, scriptName] : {std::pair{Script::English, "english"},
                                                 std::pair{Script::Chinese, "chinese"}}) {
            const std::string suffix = std::string(scriptName) + "/" + shape.name;
            benchmark::RegisterBenchmark(("align/" + suffix).c_str(), alignPair, shape, script)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("edlib/" + suffix).c_str(), edlibPair, shape, script,
                                         EdlibInput::Folded)
                ->Unit(benchmark::kMillisecond);
            if (script == Script::Chinese) {
                benchmark::RegisterBenchmark(("edlib_utf8/" + suffix).c_str(), edlibPair, shape, script,
                                             EdlibInput::Utf8)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    // Registered by hand, for English at a single size, outside the shape table.
    benchmark::RegisterBenchmark("report/english/typed_100k_5pct", buildReport, 100'000, 0.05)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("matrix_walk/english/typed_10k_5pct", matrixWalkTypingErrors, 10'000, 0.05)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace tingxie::bench

// registerAll runs before Initialize, so the --benchmark_filter given on the command line also
// selects among these benchmarks.
int main(int argc, char** argv) {
    tingxie::bench::registerAll();
    benchmark::Initialize(&argc, argv);
    // An unrecognised argument ends the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
