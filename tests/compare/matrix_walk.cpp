/*
 * Fills the full edit-distance table for two code-point strings, then walks back from its last
 * cell and lists the alignment steps in text order. Where several moves could reach a cell, the
 * walk prefers Deletion, then Insertion, then Replacement, then Match. Example: source "ab"
 * against dictation "b" ends on a Match of b, then an Insertion of a, which reverse into Insertion
 * a, Match b.
 */
#include "matrix_walk.h"

#include <algorithm>
#include <cstdint>

namespace tingxie::test {

std::vector<AlignmentStep> matrixWalk(std::u32string_view source, std::u32string_view dictation) {
    const std::size_t n = source.size();
    const std::size_t m = dictation.size();
    std::vector<std::int32_t> d((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> std::int32_t& { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i) {
        at(i, 0) = static_cast<std::int32_t>(i);
    }
    for (std::size_t j = 0; j <= m; ++j) {
        at(0, j) = static_cast<std::int32_t>(j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::int32_t cost = source[i - 1] == dictation[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
        }
    }
    std::vector<AlignmentStep> steps;
    std::size_t i = n;
    std::size_t j = m;
    while (i > 0 || j > 0) {
        if (j > 0 && at(i, j - 1) < at(i, j)) {
            steps.push_back({AlignmentKind::Deletion, 0, dictation[j - 1]});
            --j;
        } else if (i > 0 && at(i - 1, j) < at(i, j)) {
            steps.push_back({AlignmentKind::Insertion, source[i - 1], 0});
            --i;
        } else if (source[i - 1] != dictation[j - 1] && at(i - 1, j - 1) < at(i, j)) {
            steps.push_back({AlignmentKind::Replacement, source[i - 1], dictation[j - 1]});
            --i;
            --j;
        } else {
            steps.push_back({AlignmentKind::Match, source[i - 1], dictation[j - 1]});
            --i;
            --j;
        }
    }
    // Steps are collected from the end backwards, so reversing puts them in text order.
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace tingxie::test
