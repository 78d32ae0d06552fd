/*
 * Stateless helpers for playback: the rate slider's step table, volume and slider conversions,
 * rounding positions to seconds, the error text for a file that cannot be opened, placing the
 * video window beside the main window, and the MPRIS status string. Each result depends only on
 * the arguments.
 */
#include "playback/playback_rules.h"

#include <algorithm>
#include <cmath>

namespace tingxie {

namespace {

struct RateStep {
    double rate;
    const char* toolTip;
};

// One entry per step from -3 to 3, indexed by step minus kRateStepMin, so the seven entries must
// match that range.
constexpr RateStep kRateSteps[] = {
    {0.3, "0.3"}, {0.5, "0.5"}, {0.8, "0.8"}, {1.0, " 1"}, {1.2, " 1.2"}, {1.5, " 1.5"}, {1.8, " 1.8"},
};

const RateStep& rateStep(int step)
{
    // Steps out of range clamp: 5 gives index 6 and a rate of 1.8, -4 gives 0.3.
    return kRateSteps[std::clamp(step, kRateStepMin, kRateStepMax) - kRateStepMin];
}

}  // namespace

double rateForStep(int step)
{
    return rateStep(step).rate;
}

QString rateToolTip(int step)
{
    return QString::fromLatin1(rateStep(step).toolTip);
}

int clampVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

int volumeForSliderValue(int value)
{
    // Slider value 0 gives 100, 3 gives 70, 10 gives 0.
    return clampVolume(std::abs((value - 10) * 10));
}

int roundedSeconds(double position)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(position);
    // Clamped before the cast, because converting an out-of-range double to int is undefined; 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

int sliderSecondsFor(double position, int maximum)
{
    // A negative maximum counts as 0, which keeps std::clamp's lower bound at or below its upper
    // one.
    return std::clamp(roundedSeconds(position), 0, std::max(0, maximum));
}

bool repeatSectionPassed(double position, int repeatEndSecond)
{
    // With an end of 10, a position of 10.5 has not passed and 10.6 has.
    return position > repeatEndSecond + 0.5;
}

QString mediaErrorMessage(const QString& fileName)
{
    QString message = QStringLiteral("您所指定的文件不存在、已损坏，或是不支持的类型!");
    const QString lower = fileName.toLower();
    // Matches anywhere in the name, case-insensitively.
    if (lower.contains(QLatin1String(".rm")) || lower.contains(QLatin1String(".ram")))
        message += QStringLiteral("\n对于RM和RAM格式的支持请参见[快捷键说明]");
    else if (lower.contains(QLatin1String(".flv")))
        message += QStringLiteral("\n对于FLV格式的支持请参见[快捷键说明]");
    return message;
}

namespace {

constexpr int kWindowGap = 8;

// The largest picture of the preferred shape that fits the room, never larger than preferred.
QSize pictureFitting(const QSize& room, const QSize& preferred)
{
    if (room.width() <= 0 || room.height() <= 0)
        return {};
    // boundedTo keeps the picture no larger than preferred; a room of 400x400 with a preferred
    // 640x360 gives 400x225.
    return preferred.scaled(room.boundedTo(preferred), Qt::KeepAspectRatio);
}

}  // namespace

QRect videoWindowFrame(const QRect& mainFrame, const QRect& screenArea, const QSize& preferredSize,
                       const QSize& smallestSize, const QMargins& decorations)
{
    const QSize extra(decorations.left() + decorations.right(), decorations.top() + decorations.bottom());
    // Clipped to the screen so the rooms are measured from the visible part of the main window.
    const QRect main = mainFrame.intersected(screenArea);
    enum Side { Right, Left, Below, Above };
    // Each room is the screen strip on one side of the main window, kWindowGap away from it; a
    // strip whose rectangle is empty or inverted yields an empty picture.
    const QRect rooms[] = {
        QRect(QPoint(main.right() + 1 + kWindowGap, screenArea.top()), screenArea.bottomRight()),
        QRect(screenArea.topLeft(), QPoint(main.left() - 1 - kWindowGap, screenArea.bottom())),
        QRect(QPoint(screenArea.left(), main.bottom() + 1 + kWindowGap), screenArea.bottomRight()),
        QRect(screenArea.topLeft(), QPoint(screenArea.right(), main.top() - 1 - kWindowGap)),
    };
    QRect best;
    int bestArea = 0;
    for (int side = Right; side <= Above; ++side) {
        const QRect& room = rooms[side];
        const QSize picture = pictureFitting(room.size() - extra, preferredSize);
        const int area = picture.width() * picture.height();
        // Strictly larger wins, so ties keep the earlier side in the order right, left, below,
        // above.
        if (picture.width() < smallestSize.width() || picture.height() < smallestSize.height() || area <= bestArea)
            continue;
        const QSize frame = picture + extra;
        // Level with the main window, as far as the screen allows.
        QPoint at = side == Right   ? QPoint(room.left(), main.top())
                    : side == Left  ? QPoint(room.right() + 1 - frame.width(), main.top())
                    : side == Below ? QPoint(main.left(), room.top())
                                    : QPoint(main.left(), room.bottom() + 1 - frame.height());
        // Since the frame fits the room, the clamp keeps it entirely inside while staying as close
        // as it can to level.
        at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - frame.width()));
        at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - frame.height()));
        best = QRect(at, frame);
        bestArea = area;
    }
    if (best.isValid())
        return best;
    const QSize frame = preferredSize + extra;
    // Without any room, the preferred size is placed 20 pixels in from the screen area's right
    // edge and 40 down from its top.
    return QRect(QPoint(screenArea.right() + 1 - frame.width() - 20, screenArea.top() + 40), frame);
}

int nearestRateStep(double rate)
{
    int best = kRateStepMin;
    for (int step = kRateStepMin + 1; step <= kRateStepMax; ++step) {
        // Ties keep the lower step; a rate of 1.3 gives step 1, whose rate is 1.2.
        if (std::abs(rateForStep(step) - rate) < std::abs(rateForStep(best) - rate))
            best = step;
    }
    return best;
}

QString mprisPlaybackStatus(int playState)
{
    // Any state not listed reads as Stopped.
    switch (playState) {
    case 3:  // playing
    case 4:  // scanning
    case 5:
    case 6:  // buffering: playback goes on by itself
        return QStringLiteral("Playing");
    case 2:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

double resumePosition(double position, int rewindSeconds)
{
    // Position 5 with 3 seconds gives 2, with 10 gives 0; 0 or fewer seconds leave the position as
    // it is.
    return rewindSeconds > 0 ? std::max(0.0, position - rewindSeconds) : position;
}

}  // namespace tingxie
