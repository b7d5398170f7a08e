/*
 * Formats lengths of time and works out what a stopwatch shows. FormatDuration drops the sign,
 * settles zero, plain counts and overlong values, and hands the rest to the function for the
 * style: tenths of a minute for a stopwatch, whole minutes otherwise. GetElapsedTenths supplies
 * the stopwatch value and, for a running one, sets the shared gNow to the present.
 */
#include "entries/format/DurationText.h"

#include "entries/Now.h"

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

constexpr std::int64_t kHour = 60;
constexpr std::int64_t kDay = kMinutesPerDay;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kTooLong = 1000 * kWeek;

struct UnitFacts {
    const char* singular;
    const char* plural;
    std::int64_t minutes;  ///< months and years have no fixed length, and are never converted
    DurationUnit smaller;
};

const UnitFacts& FactsOf(DurationUnit unit)
{
    // Indexed by the value of DurationUnit, so the rows must keep the order of that enum.
    static constexpr UnitFacts kUnits[] = {
        {"Day", "Days", kDay, DurationUnit::Hours}, {"Week", "Wks", kWeek, DurationUnit::Days},
        {"Mth", "Mths", 1, DurationUnit::Months},   {"Year", "Yrs", 1, DurationUnit::Years},
        {"Min", "Mins", 1, DurationUnit::Minutes},  {"Hour", "Hrs", kHour, DurationUnit::Minutes},
    };
    return kUnits[static_cast<std::size_t>(unit)];
}

/// Hours, days and weeks take over one after the other, from these numbers of minutes on.
DurationUnit ChooseUnit(std::int64_t minutes, std::int64_t daysFrom, std::int64_t weeksFrom)
{
    // Weeks are tested first, since a value past their limit is past that of days too. Exactly 60
    // minutes still count as minutes, so a stopwatch goes from "60M" to "1.01H".
    if (minutes >= weeksFrom)
        return DurationUnit::Weeks;
    if (minutes >= daysFrom)
        return DurationUnit::Days;
    return minutes > kHour ? DurationUnit::Hours : DurationUnit::Minutes;
}

char LetterOf(DurationUnit unit)
{
    return FactsOf(unit).singular[0];
}

std::string CountText(std::int64_t count, DurationUnit unit)
{
    return std::to_string(count) + ' ' + (count < 2 ? FactsOf(unit).singular : FactsOf(unit).plural);
}

std::string AgeText(std::int64_t minutes)
{
    // Days start at 0, so hours and minutes are never chosen: 99 days are "99D", 100 days "14W",
    // and less than one day "0D".
    const DurationUnit unit = ChooseUnit(minutes, 0, 100 * kDay);
    return std::to_string(minutes / FactsOf(unit).minutes) + LetterOf(unit);
}

std::string StopwatchText(std::int64_t tenths)
{
    // These limits, with the cap in FormatDuration, keep the whole part below 1000.
    const DurationUnit unit = ChooseUnit(tenths / kTenthsPerMinute, 1000 * kHour, 1000 * kDay);
    const std::int64_t tenthsPerUnit = FactsOf(unit).minutes * kTenthsPerMinute;
    // The part beyond whole units, cut to hundredths and not rounded: 900 tenths are 90 minutes,
    // 300 of them are left over from the 600 of an hour, and 300 * 100 / 600 gives "1.50H".
    const std::int64_t hundredths = tenths % tenthsPerUnit * 100 / tenthsPerUnit;

    std::string text = std::to_string(tenths / tenthsPerUnit);
    if (unit != DurationUnit::Minutes && hundredths != 0)
        text += (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
    return text + LetterOf(unit);
}

std::string TwoUnitsText(std::int64_t minutes)
{
    const DurationUnit unit = ChooseUnit(minutes, kDay, kWeek);
    const UnitFacts& facts = FactsOf(unit);
    // What is less than one smaller unit is dropped: 3119 minutes are 2 days and 239 minutes,
    // shown as "2 Days  3 Hrs".
    const std::int64_t rest = minutes % facts.minutes / FactsOf(facts.smaller).minutes;

    const std::string text = CountText(minutes / facts.minutes, unit);
    return rest == 0 ? text : text + "  " + CountText(rest, facts.smaller);
}

}  // namespace

std::string FormatDuration(std::int64_t value, DurationStyle style, DurationUnit unit)
{
    value = std::abs(value);
    const bool inWords = style == DurationStyle::Count || style == DurationStyle::TwoUnits;
    if (inWords && value == 0 && unit != DurationUnit::Minutes)
        return "No";
    // Returns before any conversion, so months and years can be counted, and a count is not
    // subject to the cap below.
    if (style == DurationStyle::Count)
        return CountText(value, unit);

    const bool inTenths = style == DurationStyle::Stopwatch;
    const std::int64_t minutes = inTenths ? value / kTenthsPerMinute : value * FactsOf(unit).minutes;
    if (minutes >= kTooLong)
        return "999W+";
    if (inTenths)
        return StopwatchText(value);
    return inWords ? TwoUnitsText(minutes) : AgeText(minutes);
}

std::int64_t GetElapsedTenths(PackedDateTime start, std::int32_t tenths, bool stopped)
{
    if (start.Year() == 0)
        return 0;
    if (stopped)
        return std::max(tenths, 0);
    gNow = GetPackedNow();
    const std::int64_t sinceStart = (GetMinuteNumber(gNow) - GetMinuteNumber(start)) * kTenthsPerMinute;
    // Started 30 minutes ago with 50 tenths to deduct, the stopwatch stands at 300 - 50 = 250. A
    // start in the future or too large a deduction gives 0.
    return std::max<std::int64_t>(sinceStart - tenths, 0);
}

std::string FormatElapsedTime(PackedDateTime start, std::int32_t tenths, bool stopped)
{
    if (start.Year() == 0 && stopped)
        return "None";
    return FormatDuration(GetElapsedTenths(start, tenths, stopped), DurationStyle::Stopwatch,
                          DurationUnit::Minutes);
}

}  // namespace qv
