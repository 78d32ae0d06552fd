#include "input/double_esc.h"

namespace tingxie {

bool DoubleEsc::press(std::uint32_t timeMs)
{
    // Unsigned subtraction measures the gap modulo 2^32, across a wrap of the clock.
    const bool isDouble = lastPressMs_ && std::uint32_t(timeMs - *lastPressMs_) <= kMaxGapMs;
    lastPressMs_ = timeMs;
    return isDouble;
}

}  // namespace tingxie
