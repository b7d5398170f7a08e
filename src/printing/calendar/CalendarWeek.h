#pragma once

#include "storage/PackedDate.h"

#include <optional>
#include <string>
#include <string_view>

// The week of a calendar report: which weekdays have a column, where a day goes, and how a date range becomes
// whole weeks or a whole month. Weekdays are numbered 0 Sunday to 6 Saturday.
//
// A 7-day week starts on Sunday, or on Monday when the user's weeks start then. A 6-day week is Monday to
// Friday and one shared column for Saturday (its upper half) and Sunday (its lower half). A 5-day week is
// Monday to Friday; Saturday and Sunday have no place in it.

namespace qv {

inline constexpr int kSunday = 0;
inline constexpr int kMonday = 1;
inline constexpr int kWednesday = 3;
inline constexpr int kThursday = 4;
inline constexpr int kFriday = 5;
inline constexpr int kSaturday = 6;

/// 0 Sunday to 6 Saturday.
int WeekdayOf(PackedDateTime date);

/// Where a day is drawn in its week row.
struct DayPlace {
    enum class Part : std::uint8_t { Whole, UpperHalf, LowerHalf };

    int column = 0;
    Part part = Part::Whole;

    bool operator==(const DayPlace&) const = default;
};

struct DateSpan {
    PackedDateTime from;
    PackedDateTime to;

    bool operator==(const DateSpan&) const = default;
};

class TCalendarWeek {
public:
    /// Days other than 5 and 6 make a 7-day week.
    TCalendarWeek(int days, bool mondayFirst);

    /// The columns of a row: 5, 6 or 7.
    int Columns() const { return days_; }
    bool SharesWeekend() const { return days_ == 6; }

    /// Nothing for Saturday and Sunday in a 5-day week.
    std::optional<DayPlace> PlaceOf(PackedDateTime day) const;

    /// The first day of the week row that holds the day.
    PackedDateTime RowStart(PackedDateTime day) const;

    /// The rows between two days' rows, counted from 0.
    int RowOffset(PackedDateTime first, PackedDateTime day) const;

    /// The range made whole weeks: from the first day of the from date's week to the last of the to date's;
    /// a 5-day week starts on its Monday and ends on its Friday.
    DateSpan WholeWeeks(DateSpan span) const;

    /// The first and the last day of a span that have a place in the week: a 5-day week leaves off the
    /// Saturdays and Sundays at its ends.
    DateSpan PrintedDays(DateSpan span) const;
    /// The same of a month.
    DateSpan PrintedDaysOfMonth(int year, int month) const;

    /// The week rows that a month's printed days take.
    int RowsOfMonth(int year, int month) const;

    /// The heading of a column: the weekday's name, "Sat/Sun" for the shared column.
    std::string_view ColumnName(int column) const;

    /// Whether the three small calendars go into the header band, since the last week row has not three
    /// empty cells after `lastDay`. A weekly page always has them there.
    bool CalendarsGoInHeader(bool weekly, PackedDateTime lastDay) const;

private:
    int days_;
    bool mondayFirst_;
    int firstWeekday_;
};

/// A weekday heading as it fits a column: the name cut to 9 characters, or to 3 when the column is narrower
/// than the widest name; the shared column's heading is never cut.
std::string CutHeading(std::string_view name, bool narrow, bool shared);

}  // namespace qv
