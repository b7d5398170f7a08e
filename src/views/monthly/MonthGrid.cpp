/*
 * Works out the dates of a grid of six weeks and how keys, paging and scrolling move them. The
 * month start is derived from the view date and the grid start from the month start, except when
 * the grid scrolls by weeks and its start moves by seven days. Move holds the weekend rule, and
 * the members that need it call it before they bring the dependent dates up to date. The free
 * functions at the end turn months into scroll positions and texts, and combine type bits.
 */
#include "views/monthly/MonthGrid.h"

#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "storage/userdef/Preferences.h"
#include "views/navigation/Navigation.h"

namespace qv {

namespace {

// The C++ remainder takes the sign of the dividend, so -1 % 7 is -1; here it becomes 6. The
// weekday differences below can be negative.
int Modulo(int value, int divisor)
{
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

/// 0 Sunday to 6 Saturday.
int WeekdayIndex(PackedDateTime date)
{
    return GetWeekday(date) - 1;
}

PackedDateTime FirstOfMonth(PackedDateTime date)
{
    return {date.Year(), date.Month(), 1, 0};
}

bool SameMonth(PackedDateTime a, PackedDateTime b)
{
    return a.Year() == b.Year() && a.Month() == b.Month();
}

enum class Direction : std::uint8_t { Forward, Back, None };

// MonthsBack falls under the default: a page back that lands on a weekend tries the next working
// day first, and Move turns back only if that leaves the month. Cell needs no direction, since a
// five-column grid has no weekend cells.
Direction DirectionOf(MonthMove kind)
{
    switch (kind) {
    case MonthMove::WeeksBack:
    case MonthMove::DaysBack:
    case MonthMove::MonthEnd:
    case MonthMove::LastDate:
        return Direction::Back;
    case MonthMove::Cell:
        return Direction::None;
    default:
        return Direction::Forward;
    }
}

}  // namespace

WeekRules WeekRules::Current()
{
    return {gDisplayOptions.Has(DisplayOption::WeekStartsMonday), gPreferences.workWeekFirst % kDaysPerWeek};
}

// With Monday (1) as the first working day, 1 - 2 wraps to 6, Saturday, the first day off, and 1 -
// 1 gives 0, Sunday, the second.
int WeekRules::WeekendDay(PackedDateTime date) const
{
    const int day = WeekdayIndex(date);
    if (day == Modulo(firstWorkingDay - 2, kDaysPerWeek))
        return 1;
    if (day == Modulo(firstWorkingDay - 1, kDaysPerWeek))
        return 2;
    return 0;
}

TMonthGrid::TMonthGrid(PackedDateTime viewDate, WeekRules rules)
    : rules_(rules), columns_(monthly::kSevenDays)
{
    GoToDate(viewDate);
}

void TMonthGrid::Move(PackedDateTime& date, MonthMove kind, int count, PackedDateTime today) const
{
    switch (kind) {
    case MonthMove::MonthsOn:
        DateAdd(date, count, DateUnit::Months);
        break;
    case MonthMove::MonthsBack:
        DateSubtract(date, count, DateUnit::Months);
        break;
    case MonthMove::WeeksOn:
        DateAdd(date, std::int64_t{kDaysPerWeek} * count, DateUnit::Days);
        break;
    case MonthMove::WeeksBack:
        DateSubtract(date, std::int64_t{kDaysPerWeek} * count, DateUnit::Days);
        break;
    case MonthMove::DaysOn:
        DateAdd(date, count, DateUnit::Days);
        break;
    case MonthMove::DaysBack:
        DateSubtract(date, count, DateUnit::Days);
        break;
    case MonthMove::Today:
        date = today;
        break;
    case MonthMove::MonthEnd:
        date = {date.Year(), date.Month(), MonthLength(date.Year(), date.Month()), 0};
        break;
    case MonthMove::LastDate:
        date = MaxDate;
        break;
    case MonthMove::Cell:
        date = CellDate(count);
        break;
    case MonthMove::Settle:
        break;
    }
    const Direction direction = DirectionOf(kind);
    if (columns_ == monthly::kSevenDays || direction == Direction::None)
        return;

    const auto settle = [this](PackedDateTime& day, Direction way) {
        const int weekend = rules_.WeekendDay(day);
        if (weekend == 0)
            return;
        // Days to the next working day; three less leads to the previous one. The first weekend
        // day moves by +2 or -1, the second by +1 or -2.
        const int forward = weekend == 1 ? 2 : 1;
        day = AddDays(day, way == Direction::Forward ? forward : forward - 3);
    };
    const PackedDateTime reached = date;
    settle(date, direction);
    // A page of months shows the month that it reached: a weekend at its end goes back to its last working
    // day rather than on into the next month.
    const bool paging = kind == MonthMove::MonthsOn || kind == MonthMove::MonthsBack;
    // If the month ends on Sunday the 31st, going forward gives the 1st of the next month; the
    // date returns to the 31st and goes back two days to the 29th.
    if (paging && !SameMonth(date, reached)) {
        date = reached;
        settle(date, Direction::Back);
    }
}

void TMonthGrid::SetMonth(MonthMove kind)
{
    switch (kind) {
    case MonthMove::MonthsOn:
    case MonthMove::MonthsBack:
        Move(viewDate_, kind);
        break;
    case MonthMove::WeeksOn:
    case MonthMove::WeeksBack:
        // Both dates move seven days, so the view date keeps its cell and a five-column grid still
        // starts on the first working day.
        Move(viewDate_, kind);
        Move(gridStart_, kind);
        break;
    default:
        break;
    }
    monthStart_ = FirstOfMonth(viewDate_);
    if (kind == MonthMove::MonthsOn || kind == MonthMove::MonthsBack || kind == MonthMove::Settle)
        BuildGridStart();
}

// Needs an up-to-date monthStart_. A month that begins on Wednesday (3) starts its grid three days
// earlier with Sunday first, two days earlier with Monday first.
void TMonthGrid::BuildGridStart()
{
    const int weekStart = rules_.mondayFirst ? 1 : 0;
    gridStart_ = AddDays(monthStart_, -Modulo(WeekdayIndex(monthStart_) - weekStart, kDaysPerWeek));
    Move(gridStart_, MonthMove::Settle);
    // The five columns stand under the names of the working week, from its first day; a week that starts on
    // another day would put the days under the wrong names.
    if (columns_ == monthly::kFiveDays)
        gridStart_ =
            AddDays(gridStart_, -Modulo(WeekdayIndex(gridStart_) - rules_.firstWorkingDay, kDaysPerWeek));
}

void TMonthGrid::SetRules(WeekRules rules)
{
    rules_ = rules;
    GoToDate(viewDate_);
}

void TMonthGrid::GoToDate(PackedDateTime date)
{
    viewDate_ = date;
    Move(viewDate_, MonthMove::Settle);
    SetMonth(MonthMove::Settle);
}

GridShift TMonthGrid::MoveByKey(MonthMove kind, PackedDateTime today)
{
    PackedDateTime date = viewDate_;
    Move(date, kind, 1, today);
    SetViewDate(date);
    if (CellOf(date) >= 0)
        return GridShift::None;
    if (kind != MonthMove::Today && kind != MonthMove::MonthEnd) {
        // A step of a day or a week lands at most one row beyond the grid.
        const bool forward = date > gridStart_;
        // A trial shift, which BuildGridStart overwrites if the date is still not shown. With five
        // columns, Left from a Monday in the top-left cell reaches Friday, three days before the
        // grid; after the shift it is column 4 of the first row.
        gridStart_ = AddDays(gridStart_, forward ? kDaysPerWeek : -kDaysPerWeek);
        if (CellOf(date) >= 0)
            return forward ? GridShift::WeekOn : GridShift::WeekBack;
    }
    BuildGridStart();
    return GridShift::Rebuild;
}

bool TMonthGrid::SetColumns(int columns)
{
    if (columns != monthly::kFiveDays && columns != monthly::kSevenDays)
        return false;
    // Set before GoToDate, because the weekend rule does nothing while there are seven columns.
    columns_ = columns;
    GoToDate(viewDate_);
    return true;
}

// Neither applies the weekend rule nor moves the grid, so the date may have no cell afterwards.
bool TMonthGrid::SetViewDate(PackedDateTime date)
{
    viewDate_ = date;
    const PackedDateTime start = FirstOfMonth(date);
    const bool changed = start != monthStart_;
    monthStart_ = start;
    return changed;
}

// Rows are seven days apart for any number of columns: with five, cell 7 is row 1, column 2, and
// so 9 days after the grid start.
PackedDateTime TMonthGrid::CellDate(int cell) const
{
    return AddDays(gridStart_, cell / columns_ * kDaysPerWeek + cell % columns_);
}

// Reverses CellDate: with five columns 9 days give cell 7, while 5 or 6 days fall in a column left
// out and give -1. Negative days go first, as division truncates towards zero and would put them
// in row 0.
int TMonthGrid::CellOf(PackedDateTime date) const
{
    const std::int32_t days = GetDayNumber(date) - GetDayNumber(gridStart_);
    if (days < 0)
        return -1;
    const int row = days / kDaysPerWeek;
    const int column = days % kDaysPerWeek;
    if (row >= monthly::kRows || column >= columns_)
        return -1;
    return row * columns_ + column;
}

int TMonthGrid::ColumnWeekday(int column) const
{
    return (WeekdayIndex(gridStart_) + column) % kDaysPerWeek + 1;
}

IndexKey TMonthGrid::MonthFirstKey() const
{
    return *DayKey(IndexKind::MainDate, monthStart_, false);
}

IndexKey TMonthGrid::MonthLastKey() const
{
    PackedDateTime last = monthStart_;
    Move(last, MonthMove::MonthEnd);
    return *DayKey(IndexKind::MainDate, {last.Year(), last.Month(), last.Day()}, true);
}

std::string MonthlyCaption(PackedDateTime monthStart)
{
    std::string caption = LoadString(StringId::ButtonMonthlyPlanner);
    caption += " - ";
    caption += MonthAbbreviation(monthStart.Month());
    caption += ' ';
    caption += std::to_string(monthStart.Year());
    return caption;
}

// June of next year is 1 * 12 + 6 = 18. The result is not limited to the scroll bar's range;
// TMonthScrollBar::SetDate does that.
int MonthPosition(PackedDateTime date, int thisYear)
{
    return (date.Year() - thisYear) * kMonthsPerYear + date.Month();
}

PackedDateTime PositionMonth(int position, int thisYear)
{
    PackedDateTime month{thisYear, 1, 1, 0};
    DateAdd(month, position - 1, DateUnit::Months);
    return month;
}

std::string MonthTipText(PackedDateTime month)
{
    std::string text{MonthName(month.Month())};
    text += ' ';
    text += std::to_string(month.Year());
    return text;
}

// The four boxes together are 0x1B. Checking 0x10 on a mask of 0x0B completes them and gives
// kAllTypes; on 0x09 it gives 0x19.
TypeMask ToggleTypeBox(TypeMask mask, TypeMask bit, bool checked)
{
    mask = static_cast<TypeMask>(checked ? mask | bit : mask & ~bit);
    TypeMask boxes = 0;
    for (const EntryTypeBox& box : kEntryTypeBoxes)
        boxes |= box.bit;
    return (mask & boxes) == boxes ? kAllTypes : mask;
}

}  // namespace qv
