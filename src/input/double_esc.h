#pragma once

#include <cstdint>
#include <optional>

namespace tingxie {

// The hide key: an Esc key-down at most 400 ms after the previous one.
class DoubleEsc {
public:
    static constexpr std::uint32_t kMaxGapMs = 400;

    // `timeMs` is a 32-bit millisecond clock that may wrap; true when this
    // press completes a double Esc. Every press starts a new pair.
    bool press(std::uint32_t timeMs);

private:
    std::optional<std::uint32_t> lastPressMs_;
};

}  // namespace tingxie
