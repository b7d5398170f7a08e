/*
 * Turns minutes of the day into marks, labels and start hours of a twelve-hour scale, and a point
 * on it back into a minute. MinuteAtX measures from the marks that LayOutScale places, and
 * ScrollScaleTo passes a new start through ClampScaleFirst. The functions keep no state.
 */
#include "widgets/time/TimeScale.h"

#include "storage/PackedDate.h"

#include <algorithm>
#include <cstdint>

namespace qv {

int RoundToStep(int minute, StepRounding rounding, int step)
{
    if (step <= 0)
        return std::clamp(minute, 0, kEndOfDay);
    // In C++ the remainder of a negative minute is negative, so it is lifted to 0 ... step - 1: -3
    // by 5 gives 2, and rounding down reaches -5 before the clamp makes it 0.
    const int remainder = ((minute % step) + step) % step;
    if (remainder == 0)
        return std::clamp(minute, 0, kEndOfDay);
    if (rounding == StepRounding::Nearest)
        rounding = remainder <= 2 ? StepRounding::Down : StepRounding::Up;
    const int rounded = rounding == StepRounding::Up ? minute + step - remainder : minute - remainder;
    return std::clamp(rounded, 0, kEndOfDay);
}

int ClampScaleFirst(int first)
{
    // Down to the hour towards zero, as a negative first counts for none.
    return std::clamp(first / kMinutesPerHour * kMinutesPerHour, 0, kScaleMinutes);
}

int ScrollScaleTo(int first, int minute)
{
    if (minute < first)
        return ClampScaleFirst(minute);
    // A minute on the last mark is still in view. For 1000 on a scale from 0, hours is 17 and the
    // new start 300.
    if (minute > first + kScaleMinutes) {
        const int hours = (minute + kMinutesPerHour - 1) / kMinutesPerHour;
        return ClampScaleFirst(hours * kMinutesPerHour - kScaleMinutes);
    }
    return first;
}

ScaleTicks LayOutScale(int width, int labelWidth)
{
    // The label width is made odd, so that a label centres on its mark.
    const int label = labelWidth % 2 == 0 ? labelWidth + 1 : labelWidth;
    // A width of 400 and a label of 31 give a span of 360, with marks at 20, 50 ... 380.
    const int span = std::max(0, (width - label) / kScaleHours * kScaleHours);
    ScaleTicks ticks;
    ticks.hourWidth = span / kScaleHours;
    ticks.x[0] = (width - span) / 2;
    for (std::size_t i = 1; i < ticks.x.size(); ++i)
        ticks.x[i] = ticks.x[i - 1] + ticks.hourWidth;
    return ticks;
}

int MinuteAtX(const ScaleTicks& ticks, int first, int x)
{
    if (ticks.hourWidth <= 0)
        return first;
    // Widened before the multiplication, which could overflow an int. Left of the first mark the
    // offset is negative.
    const std::int64_t offset = std::int64_t{x - ticks.x[0]} * kMinutesPerHour / ticks.hourWidth;
    return static_cast<int>(std::clamp<std::int64_t>(offset + first, -kMinutesPerDay, 2 * kMinutesPerDay));
}

std::string HourLabel(int first, int mark)
{
    int hour = mark + first / kMinutesPerHour;
    char suffix = 'a';
    if (hour >= 12) {
        suffix = hour == 24 ? 'm' : 'p';
        hour -= 12;
    }
    if (hour == 0)
        hour = 12;
    return std::to_string(hour) + suffix;
}

}  // namespace qv
