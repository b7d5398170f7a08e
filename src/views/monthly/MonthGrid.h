#pragma once

#include "storage/EntryType.h"
#include "storage/PackedDate.h"
#include "storage/keyindex/IndexKey.h"

#include <string>
#include <string_view>

// The dates of the Monthly Planner: its view date, the month it shows and the day in its top-left cell, and
// how keys, paging and scrolling move them. Six rows of five or seven days; with five, the two days before
// the first working day are left out, so that every row runs from that day to the fifth after it.

namespace qv {

namespace monthly {
inline constexpr int kRows = 6;
inline constexpr int kFiveDays = 5;
inline constexpr int kSevenDays = 7;
/// The month scroll bar's positions: a month each, from January of this year.
inline constexpr int kFirstPosition = 1;
inline constexpr int kLastPosition = 72;
}  // namespace monthly

/// How a date moves in the Monthly Planner.
enum class MonthMove : std::uint8_t {
    MonthsOn = 1,
    MonthsBack,
    WeeksOn,
    WeeksBack,
    DaysOn,
    DaysBack,
    Today,
    MonthEnd,  ///< the last day of the date's month
    LastDate,  ///< the last date there is
    Cell,      ///< the date of cell n
    Settle,    ///< only the weekend rule
};

/// The week as the user keeps it.
struct WeekRules {
    bool mondayFirst = false;
    int firstWorkingDay = 1;  ///< 0 Sunday to 6 Saturday

    /// From the user's display options and preferences.
    static WeekRules Current();

    /// In five-day mode: whether the date is one of the two days before the first working day, 1 for the
    /// first of them, 2 for the second, else 0.
    int WeekendDay(PackedDateTime date) const;
};

/// How the grid followed a key that moved the view date.
enum class GridShift : std::uint8_t {
    None,      ///< the day was on the grid
    WeekBack,  ///< the grid scrolled a week to show it
    WeekOn,
    Rebuild,  ///< the grid was built again around its month
};

/// The three dates of the grid and its number of columns.
class TMonthGrid {
public:
    /// Seven columns, the grid built around the date.
    explicit TMonthGrid(PackedDateTime viewDate, WeekRules rules = {});

    int Columns() const { return columns_; }
    int CellCount() const { return columns_ * monthly::kRows; }

    PackedDateTime ViewDate() const { return viewDate_; }
    PackedDateTime MonthStart() const { return monthStart_; }
    PackedDateTime GridStart() const { return gridStart_; }

    /// Moves a date in place. With five columns a date that lands on a weekend day then goes on to the next
    /// working day, or back to the previous one for the kinds that move backwards and for the end of a month.
    /// Paging by months always stays in the month it reached.
    void Move(PackedDateTime& date, MonthMove kind, int count = 1, PackedDateTime today = {}) const;

    /// The view date moves by a month (MonthsOn, MonthsBack) or a week (WeeksOn, WeeksBack, which moves the
    /// grid start with it); with Settle nothing moves. The month start follows the view date, and for the
    /// month kinds and Settle the grid starts again at the week holding the month's first day.
    void SetMonth(MonthMove kind);

    /// The view date becomes the date, moved off a weekend day, and the grid is built around it.
    void GoToDate(PackedDateTime date);

    /// 5 or 7; the view date moves off a weekend day and the grid is built again. False, changing nothing,
    /// for any other number.
    bool SetColumns(int columns);

    /// The week's first day or the working week changed: the grid is built again around the view date.
    void SetRules(WeekRules rules);

    /// A key of the grid: Home (Today), End (MonthEnd: the last day of the month, which it selects), Left and
    /// Right (DaysBack, DaysOn), Up and Down to the week before or after (WeeksBack, WeeksOn). A day that the
    /// grid does not show makes it scroll a week, or for Home and End be built again.
    GridShift MoveByKey(MonthMove kind, PackedDateTime today = {});

    /// Only the view date changes; the month start follows it. True when the month start changed.
    bool SetViewDate(PackedDateTime date);

    PackedDateTime CellDate(int cell) const;
    /// The cell that shows the date, or -1 when the grid does not.
    int CellOf(PackedDateTime date) const;

    /// The weekday (1 Sunday to 7 Saturday) over the column.
    int ColumnWeekday(int column) const;

    /// The inclusive bounds of Select All in an index by main date: the first and the last key of the shown
    /// month, so that nothing of the next month's first day is met.
    IndexKey MonthFirstKey() const;
    IndexKey MonthLastKey() const;

private:
    void BuildGridStart();

    WeekRules rules_;
    int columns_;
    PackedDateTime viewDate_;
    PackedDateTime monthStart_;
    PackedDateTime gridStart_;
};

/// "Monthly Planner - Jun 1994".
std::string MonthlyCaption(PackedDateTime monthStart);

/// The month scroll bar: position p stands for the month p - 1 months after January of this year.
int MonthPosition(PackedDateTime date, int thisYear);
PackedDateTime PositionMonth(int position, int thisYear);
/// The thumb's tip: "June 1994".
std::string MonthTipText(PackedDateTime month);

/// Whether the weekday names over the columns are cut to three letters: when the widest of them, with room
/// to spare, does not fit.
inline bool ShortDayNames(int wednesdayWidth, int columnWidth)
{
    constexpr int kSpare = 20;
    return wednesdayWidth + kSpare >= columnWidth;
}

/// The Entry Types bar's boxes in their order and the bits they set in a search's type mask.
struct EntryTypeBox {
    EntryType type;
    TypeMask bit;
};
inline constexpr EntryTypeBox kEntryTypeBoxes[] = {
    {EntryType::Schedule, 0x01},
    {EntryType::Task, 0x02},
    {EntryType::Note, 0x10},
    {EntryType::Address, 0x08},
};

/// The type mask after a box was checked or cleared. With all four boxes checked it is every type, so that
/// the other kinds show again; clearing a box takes only its own bit away.
TypeMask ToggleTypeBox(TypeMask mask, TypeMask bit, bool checked);
/// Whether the box shows checked for the mask.
inline bool TypeBoxChecked(TypeMask mask, TypeMask bit)
{
    return (mask & bit) != 0;
}

}  // namespace qv
