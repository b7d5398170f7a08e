#pragma once

#include "entries/recurrence/RecurrencePattern.h"
#include "storage/EntryType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Recurring Information dialog shows of a series and what it makes of the fields at OK. The dialog
// only moves these values into its controls and back; the pattern is written here, bit for bit, and only the
// fields that its interval uses change: the others keep what they held, since stored patterns rely on them.

namespace qv {

/// The choices of the interval list, in its order.
enum class RecurrenceInterval : std::uint8_t {
    Daily,
    Weekly,
    BiWeekly,
    MonthlyDate,
    MonthlyWeekday,
    QuarterlyDate,
    QuarterlyWeekday,
    YearlyDate,
    YearlyWeekday,
};
inline constexpr int kIntervalCount = 9;

/// "Daily", "Weekly", "Bi-Weekly", "Monthly/Date", ...
std::string_view IntervalName(RecurrenceInterval interval);

/// The interval in which a stored pattern opens. `dropDown` is set for a weekly pattern without a day, which
/// opens on Daily with the list open, so that the user sees that a choice is missing.
RecurrenceInterval IntervalOf(const RecurrencePattern& pattern, bool* dropDown = nullptr);

/// Which sub-panels an interval shows.
struct IntervalPanels {
    bool weekdayChecks = false;   ///< seven check boxes: a day mask
    bool thisOrNext = false;      ///< bi-weekly: this week or next
    bool weekdayRadios = false;   ///< seven radio buttons: one weekday
    bool occurrenceList = false;  ///< 1st, 2nd ... Last
    bool dayField = false;        ///< a day of the month or of the quarter, with "Last" above its maximum
    bool yearlyDate = false;      ///< a day of the year, as a date
    bool monthList = false;
};
IntervalPanels PanelsOf(RecurrenceInterval interval);

/// The items of the occurrence list: "1st" up to the interval's highest, then "Last".
std::vector<std::string> OccurrenceItems(RecurrenceInterval interval);

/// "Jan" to "Dec".
std::vector<std::string> MonthItems();

/// The highest day number of the day field: 31 for a month, 90 for a quarter.
int DayFieldMaximum(RecurrenceInterval interval);

/// What the panels hold. Weekdays count from Sunday = 1; bit 0 of a mask is Sunday.
struct RecurrenceFields {
    RecurrenceInterval interval = RecurrenceInterval::Daily;
    int weekdayMask = 0;           ///< the check boxes
    std::optional<bool> thisWeek;  ///< true "This", false "Next", none when neither is checked
    int weekday = 0;               ///< the radio buttons; 0 when none is checked
    int occurrenceItem = 0;        ///< 0 for "1st"; the last item is "Last"
    std::string dayText;           ///< as the day field shows it: a number, or "Last"
    std::string yearlyDateText;    ///< a date without its year
    int monthItem = 0;             ///< 0 for "Jan"
};

/// The fields as a switch to the interval fills them from the pattern that the entry has now (not from what
/// other panels show): a weekly mask is read from the value whatever the kind, and so on.
RecurrenceFields SwitchDefaults(RecurrenceInterval interval, const RecurrencePattern& pattern,
                                PackedDateTime today);

/// The fields with which the dialog opens on a stored pattern: the switch defaults, overlaid with its values.
RecurrenceFields DecodeRecurrence(const RecurrencePattern& pattern, PackedDateTime today);

/// Why OK was refused, and where the focus is to go. `message` is empty where the dialog stays open
/// silently.
struct RecurrenceProblem {
    enum class Field { Start, End, Day, YearlyDate, Weekdays };
    Field field;
    std::string message;
};

/// The pattern that OK writes, or the problem. The bits of `stored` outside the interval's fields (and the
/// selector of Daily and Weekly) stay as they are. Bi-weekly parity counts the current week of `today`.
struct EncodedPattern {
    std::optional<RecurrencePattern> pattern;
    std::optional<RecurrenceProblem> problem;
};
EncodedPattern EncodeRecurrence(const RecurrenceFields& fields, const RecurrencePattern& stored,
                                PackedDateTime today);

/// Address and Note entries recur without a range of dates.
bool HasDateRange(EntryType type);

/// Whether a starting or ending date leaves its end of the range open: no date, or the earliest (latest)
/// date there is.
bool IsOpenRangeDate(PackedDateTime date, bool isEnd);

/// The text of the starting or ending date field: "None" at the open end, else the date.
std::string RangeDateText(PackedDateTime date, bool isEnd);

/// The day on which a range field's calendar opens: the range's date, and for an open start the earliest
/// date; an open end opens on today, since nobody looks for the end of time.
PackedDateTime RangePickerDate(PackedDateTime date, bool isEnd, PackedDateTime today);

/// Reads a range field as it is left or at OK: empty or "None" give the open end (MinDate for the start,
/// MaxDate for the end). A date keeps the minute of `base`. Nothing when the text is no date.
std::optional<PackedDateTime> ReadRangeDate(std::string_view text, bool isEnd, PackedDateTime base);

/// Reads the yearly date field: empty gives today. 29 February is accepted whatever the year, since the
/// field names a day of every year.
std::optional<PackedDateTime> ReadYearlyDate(std::string_view text, PackedDateTime today);

/// The yearly date field's text for a day and month: the date in a year that has the day, without the year.
std::string YearlyDateText(int month, int day);

/// The whole of what the dialog edits. `first` and `last` keep their minutes when OK replaces them.
struct RecurrenceEdit {
    EntryType type = EntryType::Schedule;
    RecurrenceInfo info;
};

/// The series with which the dialog opens: a first occurrence without a year becomes today's, and that of an
/// Address or a Note always does.
RecurrenceInfo OpeningRecurrence(const RecurrenceEdit& edit, PackedDateTime today);

/// Checks the range of dates: the end may not come before the start ("Ending Date must follow Starting
/// Date", with the focus on the end).
std::optional<RecurrenceProblem> CheckRange(PackedDateTime first, PackedDateTime last);

}  // namespace qv
