// Time texts: every second of a day survives the way to a text and back, and
// any text gives a time of day or -1.
#include "app/time_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstring>

using tingxie::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int64_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    const QString text = tingxie::secondsToTimeText(number);
    const std::int64_t second = number >= 0 ? number % 86400 : -(number % 86400);
    check(tingxie::timeTextToSeconds(tingxie::secondsToTimeText(second)) == second, "a second of the day comes back",
          QString::number(second));

    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::int32_t seconds = tingxie::timeTextToSeconds(typed);
    check(seconds >= -1 && seconds < 86400, "a time of day or -1", typed);
    if (seconds >= 0) {
        check(tingxie::timeTextToSeconds(tingxie::secondsToTimeText(seconds)) == seconds, "read time comes back",
              typed);
    }
    check(!text.isEmpty(), "every count gives a text");
    return 0;
}
