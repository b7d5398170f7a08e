#pragma once

#include "storage/PackedDate.h"

#include <cstdint>
#include <string>

namespace qv {

/// Stopwatches and typed durations count in tenths of a minute.
inline constexpr int kTenthsPerMinute = 10;

/// The first four are those of DateUnit.
enum class DurationUnit : std::uint8_t { Days, Weeks, Months, Years, Minutes, Hours };

constexpr DurationUnit ToDurationUnit(DateUnit unit)
{
    return static_cast<DurationUnit>(unit);
}

/// For any unit but minutes and hours.
constexpr DateUnit ToDateUnit(DurationUnit unit)
{
    return static_cast<DateUnit>(unit);
}

enum class DurationStyle {
    Age,        ///< whole days, and from 100 days on whole weeks: "5D", "21W"
    Stopwatch,  ///< the value counts tenths of a minute, whatever the unit: "45M", "1.50H"
    Count,      ///< in the unit that is given: "5 Days", "3 Mths"
    TwoUnits,   ///< in the largest unit that fits, and the next: "2 Days  3 Hrs"
};

/// The sign is ignored. As a Count or in TwoUnits, zero of any unit but minutes is "No".
std::string FormatDuration(std::int64_t value, DurationStyle style, DurationUnit unit);

/// What a task's stopwatch shows, in tenths of a minute and never below 0. `tenths` is that time itself once
/// the stopwatch is stopped, and the time to deduct while it runs. Reading a running one advances gNow.
std::int64_t GetElapsedTenths(PackedDateTime start, std::int32_t tenths, bool stopped);

/// The same as text. A stopped stopwatch that never started is "None".
std::string FormatElapsedTime(PackedDateTime start, std::int32_t tenths, bool stopped);

}  // namespace qv
