// The alignment: its steps rebuild both texts, their differences number the
// edit distance of a plain dynamic program, and for short texts the steps are
// exactly the matrix walk.
#include "compare/char_alignment.h"
#include "fuzz_check.h"
#include "compare/matrix_walk.h"

#include <algorithm>
#include <vector>

namespace {

using namespace tingxie;
using tingxie::fuzz::check;

// Levenshtein distance kept in one rolling row: after pass i, row[j] is the distance from the
// first i characters of a to the first j of b. Example: "ab" against "b" gives rows [0,1], [1,1],
// [2,1], so the result is 1.
std::size_t editDistance(std::u32string_view a, std::u32string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal keeps the previous row's value at j-1 before it is overwritten. row[0] becomes
        // i because turning i characters into none takes i deletions.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three choices are deleting a[i-1] (from above), inserting b[j-1] (from the
            // left), and matching or replacing from the diagonal, which costs nothing when the
            // characters are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the rest into the source and the dictation.
    if (size == 0) {
        return 0;
    }
    // Bytes after the first 601 are ignored, so the two texts hold at most 600 letters together
    // and the quadratic reference stays quick.
    const std::size_t rest = std::min<std::size_t>(size - 1, 600);
    // Example: rest 10 and data[0] 25 give split 25 % 11 = 3, so the source gets 3 letters and the
    // dictation 7. When rest is 0, both texts are empty.
    const std::size_t split = rest == 0 ? 0 : data[0] % (rest + 1);
    const std::u32string source = toCodePoints(fuzz::fewLetters(data + 1, split));
    const std::u32string dictation = toCodePoints(fuzz::fewLetters(data + 1 + split, rest - split));

    const auto steps = alignCharacters(source, dictation);
    check(steps.has_value(), "no progress callback, no cancel");
    std::u32string rebuiltSource;
    std::u32string rebuiltDictation;
    std::size_t differences = 0;
    for (const AlignmentStep& step : *steps) {
        // A deletion adds only source text and an insertion adds only dictation text, so
        // concatenating the steps must give each text back exactly.
        if (step.kind != AlignmentKind::Deletion) {
            rebuiltSource += step.source;
        }
        if (step.kind != AlignmentKind::Insertion) {
            rebuiltDictation += step.dictation;
        }
        if (step.kind == AlignmentKind::Match) {
            check(step.source == step.dictation, "a match matches");
        } else {
            ++differences;
        }
        if (step.kind == AlignmentKind::Replacement) {
            check(step.source != step.dictation, "a replacement replaces");
        }
    }
    check(rebuiltSource == source, "the steps rebuild the source");
    check(rebuiltDictation == dictation, "the steps rebuild the dictation");
    // Each non-match step counts as one edit, so an optimal alignment has exactly the dynamic
    // program's minimum number of them.
    check(differences == editDistance(source, dictation), "the differences are the edit distance");
    // Only short texts are compared step for step with the reference walk. Longer ones rely on the
    // rebuild and count checks above.
    if (source.size() <= 40 && dictation.size() <= 40) {
        check(*steps == test::matrixWalk(source, dictation), "short texts align as the matrix walk");
    }
    return 0;
}
