#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tingxie {

// One aligned position between the source text and the dictation.
enum class AlignmentKind : std::uint8_t {
    Match,        // the typed character equals the source character
    Deletion,     // a typed character that is not in the source (r:d)
    Insertion,    // a source character missing from the dictation (r:i)
    Replacement,  // a wrong character: source shown, typed one as tooltip (r:r)
};

struct AlignmentStep {
    AlignmentKind kind;
    char32_t source;     // 0 for a deletion
    char32_t dictation;  // 0 for an insertion

    friend bool operator==(const AlignmentStep&, const AlignmentStep&) = default;
};

// Called now and then with the work done so far out of total (a few hundred
// times a run, never per character); returning false cancels the alignment.
using AlignmentProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// text split into characters: a surrogate pair is one character; a lone
// surrogate stays a character of its own.
std::u32string toCodePoints(QStringView text);

// The alignment of source against dictation in text order, exactly as walking
// the full edit-distance matrix back from its end gives it: at each cell an
// extra typed character first, then a missing source character, then a
// replacement, then a match. Time and memory grow with the length times the
// number of differences. Returns nullopt only when progress cancelled.
// Needs no display and touches no shared state: safe on a worker thread.
std::optional<std::vector<AlignmentStep>> alignCharacters(std::u32string_view source,
                                                          std::u32string_view dictation,
                                                          const AlignmentProgress& progress = {});

}  // namespace tingxie
