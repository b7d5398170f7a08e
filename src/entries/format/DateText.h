#pragma once

#include "storage/PackedDate.h"

#include <string>
#include <string_view>

// Dates and times of day as the user sees them. gDisplayOptions decides between 12 and 24 hours, and whether
// the day comes before the month.

namespace qv {

/// "January" for 1 to "December" for 12; empty for any other number.
std::string_view MonthName(int month);
std::string_view MonthAbbreviation(int month);

/// "Sunday" for 1 to "Saturday" for 7; empty for any other number.
std::string_view WeekdayName(int weekday);
std::string_view WeekdayAbbreviation(int weekday);

/// "Jan 5" or "5 Jan".
std::string FormatDayAndMonth(int day, int month);

enum class DateStyle {
    Automatic,       ///< Weekday within 90 days of today, else Year
    Weekday,         ///< "Sun-Jan 5" or "Sun-5 Jan"
    Year,            ///< "Jan 5,1994" or " 5 Jan 1994"
    WeekdayAndYear,  ///< "Sun-Jan 5,1994" or "Sun-5 Jan 1994"
};

/// "None" for what is no date; the years 1752 and 2100 stand for the open ends of a range. A text that has
/// to be cut does not end in a blank or a comma.
std::string FormatDate(PackedDateTime date, DateStyle style = DateStyle::Automatic,
                       std::size_t maxLength = std::string::npos);

/// A text of FormatDate without its weekday or year, for a narrow column.
std::string CompactDateText(std::string_view text);

/// Whether a 12-hour time before 10:00 starts with a blank, so that times line up in a column.
enum class TimePadding { Aligned, None };

/// "9:05am" or "09:05  ". The end of the day is "12:00M " or "24:00  ", and anything later "None".
std::string FormatTime(int minuteOfDay, TimePadding padding);

/// "Day  45/321": the day of the year, and the days that are left including this one.
std::string FormatDayOfYear(PackedDateTime date);

/// "Week 5". Weeks start on Monday, but are not those of ISO 8601: the days before a year's first Monday
/// belong to week 1, mostly together with the week that follows.
std::string FormatWeekNumber(PackedDateTime date);

}  // namespace qv
