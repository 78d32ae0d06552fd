#pragma once

#include "compare/char_alignment.h"

#include <string_view>
#include <vector>

namespace tingxie::test {

// The whole edit-distance matrix filled and walked back from its end, rule by
// rule: the reference the fast alignment must equal step for step.
std::vector<AlignmentStep> matrixWalk(std::u32string_view source, std::u32string_view dictation);

}  // namespace tingxie::test
