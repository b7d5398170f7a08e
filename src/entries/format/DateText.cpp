/*
 * Spells packed dates and minutes of the day for display. FormatDate has WholeDateText sort out
 * non-dates and open range ends before SpellDate composes the rest, then cuts the result;
 * CompactDateText works on such finished text, not on a date. gDisplayOptions is read on every
 * call, so text made earlier does not follow a change of the options.
 */
#include "entries/format/DateText.h"

#include "storage/Text.h"
#include "storage/userdef/Preferences.h"

#include <span>

namespace qv {
namespace {

constexpr std::string_view kMonthNames[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
constexpr std::string_view kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::size_t kAbbreviationLength = 3;

std::string_view NameNumbered(std::span<const std::string_view> names, int number)
{
    // Number 0 becomes -1 and then a huge index, so the one comparison rejects numbers on both
    // sides of the range.
    const auto index = static_cast<std::size_t>(number - 1);
    return index < names.size() ? names[index] : std::string_view();
}

std::string SpellDate(PackedDateTime date, DateStyle style)
{
    // Settled first, because the tests below know only the three explicit styles.
    if (style == DateStyle::Automatic)
        style = CompareWithToday90(date) == 0 ? DateStyle::Weekday : DateStyle::Year;
    const bool dayFirst = gDisplayOptions.Has(DisplayOption::DayBeforeMonth);

    std::string text;
    // The blank stands in for a missing tens digit, so " 5 Jan 1994" lines up with "15 Jan 1994".
    if (style != DateStyle::Year)
        text = std::string(WeekdayAbbreviation(GetWeekday(date))) + '-';
    else if (dayFirst && date.Day() < 10)
        text = " ";
    text += FormatDayAndMonth(date.Day(), date.Month());
    if (style != DateStyle::Weekday)
        text += (dayFirst ? ' ' : ',') + std::to_string(date.Year());
    return text;
}

std::string WholeDateText(PackedDateTime date, DateStyle style)
{
    const int yearBefore = MinDate.Year() - 1;
    const int yearAfter = MaxDate.Year() + 1;
    if (date.Year() < yearBefore || date.Year() > yearAfter || date.Month() > 12)
        return "None";
    // The open ends are recognized by year alone, ahead of the test for month 0, so they need no
    // valid month.
    if (date.Year() == yearBefore)
        return "No Lower Limit";
    if (date.Year() == yearAfter)
        return "No Upper Limit";
    return date.Month() == 0 ? "None" : SpellDate(date, style);
}

int DayOfYear(PackedDateTime date)
{
    return GetDayNumber(date) - GetDayNumber({date.Year(), 1, 1}) + 1;
}

}  // namespace

std::string_view MonthName(int month)
{
    return NameNumbered(kMonthNames, month);
}

std::string_view MonthAbbreviation(int month)
{
    return MonthName(month).substr(0, kAbbreviationLength);
}

std::string_view WeekdayName(int weekday)
{
    return NameNumbered(kWeekdayNames, weekday);
}

std::string_view WeekdayAbbreviation(int weekday)
{
    return WeekdayName(weekday).substr(0, kAbbreviationLength);
}

std::string FormatDayAndMonth(int day, int month)
{
    const std::string number = std::to_string(day);
    const std::string name(MonthAbbreviation(month));
    return gDisplayOptions.Has(DisplayOption::DayBeforeMonth) ? number + ' ' + name : name + ' ' + number;
}

std::string FormatDate(PackedDateTime date, DateStyle style, std::size_t maxLength)
{
    // The cut comes before the trimming: "Jan 5,1994" cut to 6 is "Jan 5,", which ends up as "Jan
    // 5".
    return std::string(TrimEnd(WholeDateText(date, style).substr(0, maxLength), " ,"));
}

std::string CompactDateText(std::string_view text)
{
    // Fits a two-digit day, as in "Jan 15" or "15 Jan". With a one-digit day the sixth character
    // is a comma or blank, which the trimming at the end removes.
    constexpr std::size_t kDayAndMonthLength = 6;

    if (text.starts_with(' '))
        text.remove_prefix(1);
    // A hyphen right behind three letters marks a leading weekday: "Sun-Jan 5" becomes "Jan 5".
    const bool hasWeekday = text.size() > kAbbreviationLength && text[kAbbreviationLength] == '-';
    text = hasWeekday ? text.substr(kAbbreviationLength + 1) : text.substr(0, kDayAndMonthLength);
    return std::string(TrimEnd(text, " ,"));
}

std::string FormatTime(int minuteOfDay, TimePadding padding)
{
    if (minuteOfDay < 0 || minuteOfDay > kEndOfDay)
        return "None";
    const int hour = minuteOfDay / 60;
    const int minute = minuteOfDay % 60;
    // The two trailing blanks take the place of "am" or "pm", which keeps both clocks at seven
    // characters.
    if (gDisplayOptions.Has(DisplayOption::MilitaryTime))
        return Printf("%02d:%02d  ", hour, minute);
    // Has to stand between the 24-hour branch, which prints this minute as "24:00", and the
    // arithmetic below, which would make it "12:00pm", the same as noon.
    if (minuteOfDay == kEndOfDay)
        return "12:00M ";

    const int hourWidth = padding == TimePadding::Aligned ? 2 : 1;
    const int hourOnClock = hour % 12 == 0 ? 12 : hour % 12;
    return Printf("%*d:%02d%s", hourWidth, hourOnClock, minute, hour < 12 ? "am" : "pm");
}

std::string FormatDayOfYear(PackedDateTime date)
{
    const int day = DayOfYear(date);
    return Printf("Day %3d/%3d", day, DayOfYear({date.Year(), 12, 31}) - day + 1);
}

std::string FormatWeekNumber(PackedDateTime date)
{
    const int daysSinceMonday = (GetWeekday(date) + 5) % 7;
    // The numerator is the day of the year of this week's Monday, down to -5 when that lies in the
    // old year; division towards zero still gives week 1. With January 1 on a Wednesday, the 1st
    // gives (1 - 2) / 7 + 1 = 1, Monday the 6th also 1, and Monday the 13th 2.
    return Printf("Week %d", (DayOfYear(date) - daysSinceMonday) / 7 + 1);
}

}  // namespace qv
