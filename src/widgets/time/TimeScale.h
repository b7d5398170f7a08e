#pragma once

#include <array>
#include <string>

// The arithmetic of the twelve-hour time scale, apart from its window.

namespace qv {

inline constexpr int kScaleMinutes = 720;  ///< the scale always spans twelve hours
inline constexpr int kScaleHours = 12;

/// How RoundToStep treats a minute between two steps.
enum class StepRounding {
    Up,
    Down,
    Nearest,  ///< down when at most 2 minutes past a step, else up: 10:03 goes to 10:15 in quarters
};

/// The minute on a multiple of `step`, kept within 0-1440.
int RoundToStep(int minute, StepRounding rounding, int step);

/// A first minute of the scale: down to the hour, within 0-720.
int ClampScaleFirst(int first);

/// The first minute that brings `minute` into view of a scale that now starts at `first`: to the hour of the
/// minute when it lies before, to twelve hours before the next whole hour when it lies after.
int ScrollScaleTo(int first, int minute);

/// Where the hour marks of a scale `width` pixels wide lie, for hour labels `labelWidth` wide: the hours
/// share what is left when the widest label is taken off, in whole pixels, and the marks are centred.
struct ScaleTicks {
    int hourWidth = 0;
    std::array<int, kScaleHours + 1> x{};
};
ScaleTicks LayOutScale(int width, int labelWidth);

/// The minute under a point `x` of a scale, before rounding.
int MinuteAtX(const ScaleTicks& ticks, int first, int x);

/// The label of the i-th mark of a scale from `first`: "12a", "1a" ... "11a", "12p", "1p" ... "11p", "12m".
std::string HourLabel(int first, int mark);

}  // namespace qv
