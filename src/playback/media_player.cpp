/*
 * Both time texts floor the player's seconds to whole seconds before formatting: 59.9 becomes 59,
 * not 60.
 */
#include "playback/media_player.h"

#include "app/time_text.h"

#include <cmath>

namespace tingxie {

QString MediaPlayer::currentPositionString() const
{
    return secondsToTimeText(static_cast<std::int64_t>(std::floor(currentPosition())));
}

QString MediaPlayer::durationString() const
{
    return secondsToTimeText(static_cast<std::int64_t>(std::floor(duration())));
}

}  // namespace tingxie
