#pragma once

#include <QString>
#include <cstdint>

namespace tingxie {

// "20:15" -> 1215, "1:02:03" -> 3723 (a full-width colon counts as ":");
// -1 for any text that is no time of day.
std::int32_t timeTextToSeconds(const QString& text);

// 59 -> "00:59", 3725 -> "01:02:05".
QString secondsToTimeText(std::int64_t seconds);

}  // namespace tingxie
