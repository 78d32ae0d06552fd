#include "subtitles/lrc_tracker.h"

#include <algorithm>
#include <utility>

namespace tingxie {

void LrcTracker::setTimes(QList<qint32> times)
{
    times_ = std::move(times);
    lastLineIndex_ = 0;
}

int LrcTracker::process(qint32 playTime)
{
    const int count = lineCount();
    int k = playTime > lastPlayTime_ ? std::min(lastLineIndex_, count) : 0;
    lastPlayTime_ = playTime;
    const qint64 adjusted = qint64{playTime} + adjust_;
    while (k < count && times_[k] <= adjusted)
        ++k;
    // Past the last line the previous hit stays the place to search on from.
    if (k < count)
        lastLineIndex_ = k;
    return k;
}

void LrcTracker::showEarlier()
{
    adjust_ = std::min(adjust_ + kAdjustStep, kAdjustLimit);
}

void LrcTracker::showLater()
{
    adjust_ = std::max(adjust_ - kAdjustStep, -kAdjustLimit);
}

}  // namespace tingxie
