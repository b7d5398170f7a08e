#include "printing/calendar/CalendarWeek.h"

#include "entries/format/DateText.h"
#include "resources/Strings.h"

namespace qv {

namespace {

constexpr int kSharedColumn = 5;
constexpr std::size_t kHeadingLength = 9;
constexpr std::size_t kShortHeadingLength = 3;

int DaysBetween(PackedDateTime from, PackedDateTime to)
{
    return GetDayNumber(to) - GetDayNumber(from);
}

bool IsWeekend(int weekday)
{
    return weekday == kSaturday || weekday == kSunday;
}

}  // namespace

int WeekdayOf(PackedDateTime date)
{
    return GetWeekday(date) - 1;
}

TCalendarWeek::TCalendarWeek(int days, bool mondayFirst)
    : days_(days == 5 || days == 6 ? days : kDaysPerWeek), mondayFirst_(mondayFirst),
      firstWeekday_(days_ == kDaysPerWeek && !mondayFirst ? kSunday : kMonday)
{
}

std::optional<DayPlace> TCalendarWeek::PlaceOf(PackedDateTime day) const
{
    const int weekday = WeekdayOf(day);
    if (days_ == kDaysPerWeek)
        return DayPlace{(weekday - firstWeekday_ + kDaysPerWeek) % kDaysPerWeek};
    if (!IsWeekend(weekday))
        return DayPlace{weekday - kMonday};
    if (days_ == 5)
        return std::nullopt;
    return DayPlace{kSharedColumn,
                    weekday == kSaturday ? DayPlace::Part::UpperHalf : DayPlace::Part::LowerHalf};
}

PackedDateTime TCalendarWeek::RowStart(PackedDateTime day) const
{
    return AddDays(day.DateOnly(), -((WeekdayOf(day) - firstWeekday_ + kDaysPerWeek) % kDaysPerWeek));
}

int TCalendarWeek::RowOffset(PackedDateTime first, PackedDateTime day) const
{
    const int days = DaysBetween(RowStart(first), RowStart(day));
    return days >= 0 ? days / kDaysPerWeek : -((-days + kDaysPerWeek - 1) / kDaysPerWeek);
}

DateSpan TCalendarWeek::WholeWeeks(DateSpan span) const
{
    // A 5-day week shows the Monday to Friday of the week that the user's own start day gives.
    const int first = days_ == 6 || mondayFirst_ ? kMonday : kSunday;
    const auto startOf = [&](PackedDateTime day) {
        return AddDays(day.DateOnly(), -((WeekdayOf(day) - first + kDaysPerWeek) % kDaysPerWeek));
    };
    const DateSpan whole{startOf(span.from), AddDays(startOf(span.to), kDaysPerWeek - 1)};
    return PrintedDays(whole);
}

DateSpan TCalendarWeek::PrintedDays(DateSpan span) const
{
    if (days_ == 5) {
        while (IsWeekend(WeekdayOf(span.from)))
            span.from = AddDays(span.from, 1);
        while (IsWeekend(WeekdayOf(span.to)))
            span.to = AddDays(span.to, -1);
    }
    return span;
}

DateSpan TCalendarWeek::PrintedDaysOfMonth(int year, int month) const
{
    return PrintedDays({{year, month, 1}, {year, month, MonthLength(year, month)}});
}

int TCalendarWeek::RowsOfMonth(int year, int month) const
{
    const DateSpan days = PrintedDaysOfMonth(year, month);
    return RowOffset(days.from, days.to) + 1;
}

std::string_view TCalendarWeek::ColumnName(int column) const
{
    if (SharesWeekend() && column == kSharedColumn)
        return LoadString(StringId::CalendarSatSun);
    return WeekdayName((column + firstWeekday_) % kDaysPerWeek + 1);
}

bool TCalendarWeek::CalendarsGoInHeader(bool weekly, PackedDateTime lastDay) const
{
    const int last = WeekdayOf(lastDay);
    const bool lateInWeek = mondayFirst_ ? last >= kFriday || last == kSunday : last >= kThursday;
    return weekly || lateInWeek || (days_ == 6 && (last == kSunday || last >= kThursday)) ||
           (days_ == 5 && last >= kWednesday);
}

std::string CutHeading(std::string_view name, bool narrow, bool shared)
{
    if (shared)
        return std::string(name);
    return std::string(name.substr(0, narrow ? kShortHeadingLength : kHeadingLength));
}

}  // namespace qv
