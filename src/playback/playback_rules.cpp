#include "playback/playback_rules.h"

#include <algorithm>
#include <cmath>

namespace tingxie {

namespace {

struct RateStep {
    double rate;
    const char* toolTip;
};

constexpr RateStep kRateSteps[] = {
    {0.3, "0.3"}, {0.5, "0.5"}, {0.8, "0.8"}, {1.0, " 1"}, {1.2, " 1.2"}, {1.5, " 1.5"}, {1.8, " 1.8"},
};

const RateStep& rateStep(int step)
{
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
    return clampVolume(std::abs((value - 10) * 10));
}

int roundedSeconds(double position)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(position);
    return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

int sliderSecondsFor(double position, int maximum)
{
    return std::clamp(roundedSeconds(position), 0, std::max(0, maximum));
}

bool repeatSectionPassed(double position, int repeatEndSecond)
{
    return position > repeatEndSecond + 0.5;
}

QString mediaErrorMessage(const QString& fileName)
{
    QString message = QStringLiteral("您所指定的文件不存在、已损坏，或是不支持的类型!");
    const QString lower = fileName.toLower();
    if (lower.contains(QLatin1String(".rm")) || lower.contains(QLatin1String(".ram")))
        message += QStringLiteral("\n对于RM和RAM格式的支持请参见[快捷键说明]");
    else if (lower.contains(QLatin1String(".flv")))
        message += QStringLiteral("\n对于FLV格式的支持请参见[快捷键说明]");
    return message;
}

}  // namespace tingxie
