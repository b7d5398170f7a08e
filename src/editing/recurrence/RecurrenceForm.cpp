/*
 * Translates a packed recurrence pattern into the texts, list positions and weekday marks of a
 * form, and back. DecodeRecurrence finds the interval with IntervalOf, starts from SwitchDefaults
 * and overwrites what the pattern states; EncodeRecurrence returns either a pattern or the field
 * that stopped it. What the pattern's selector and value mean depends on its kind, so a change to
 * one direction needs the same change in the other. The range functions handle the first and last
 * dates, where MinDate and MaxDate stand for an open end.
 */
#include "editing/recurrence/RecurrenceForm.h"

#include "entries/format/DateText.h"
#include "entries/parse/FieldParser.h"
#include "resources/Strings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace qv {
namespace {

using enum RecurrenceInterval;

constexpr std::array<std::string_view, kIntervalCount> kIntervalNames = {
    "Daily",          "Weekly",          "Bi-Weekly",   "Monthly/Date",   "Monthly/Weekday",
    "Quarterly/Date", "Quarterly/Wkday", "Yearly/Date", "Yearly/Weekday",
};

constexpr int kAllWeekdays = RecurrencePattern::kEveryWeekday;
constexpr int kLast = RecurrencePattern::kLast;
constexpr int kYearlyLast = 5;  ///< "Last" as a yearly occurrence
constexpr int kWeeksInMonth = 4;
constexpr int kWeeksInQuarter = 12;
constexpr int kDaysInMonth = 31;
constexpr int kDaysInQuarter = 90;
constexpr std::string_view kLastText = "Last";
constexpr std::string_view kNone = "None";

/// How many occurrences the list offers before "Last".
int OccurrenceCount(RecurrenceInterval interval)
{
    return interval == QuarterlyWeekday ? kWeeksInQuarter : kWeeksInMonth;
}

std::string OrdinalText(int n)
{
    // Good for the 1 to 12 used here, where 11 and 12 rightly take "th"; 21 would come out as
    // "21th".
    const std::string_view suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + std::string(suffix);
}

std::string DayText(int value, RecurrenceInterval interval)
{
    // Values beyond the period show as "Last", as ReadDay would take them: 40 for a monthly date,
    // 95 for a quarterly one.
    return value == kLast || value > DayFieldMaximum(interval) ? std::string(kLastText)
                                                               : std::to_string(value);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter because std::tolower is undefined for negative char values, which accented
    // letters can have.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Without this exit, substr would be called with npos and throw on a blank text.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The day field: a number, or "Last". 0 and any number above the period's length mean its last day.
std::optional<int> ReadDay(std::string_view text, RecurrenceInterval interval)
{
    const std::string_view trimmed = Trimmed(text);
    if (EqualsIgnoringCase(trimmed, kLastText))
        return kLast;
    const auto parsed = ParseFieldText(FieldKind::Number, trimmed, {.lastValue = kLast, .report = true});
    if (!parsed)
        return std::nullopt;
    // A NoValue result leaves this 0, which the last line turns into kLast.
    int day = 0;
    if (const auto* number = std::get_if<WholeNumber>(&*parsed))
        day = number->value;
    else if (!std::holds_alternative<NoValue>(*parsed))
        return std::nullopt;
    // For a monthly date 31 stays 31 and 32 becomes kLast; for a quarterly date the limit is 90.
    return day <= 0 || day > DayFieldMaximum(interval) ? kLast : day;
}

std::optional<PackedDateTime> ReadDate(std::string_view text, PackedDateTime base)
{
    const auto parsed = ParseFieldText(FieldKind::Date, text, {.allowNone = true, .fieldDate = base});
    if (!parsed)
        return std::nullopt;
    if (const auto* date = std::get_if<CalendarDate>(&*parsed))
        return date->date;
    // An undated result means the text was understood but names no day; nullopt means it could not
    // be read. ReadRangeDate relies on the difference.
    return PackedDateTime{};
}

RecurrencePattern EncodeOccurrence(const RecurrencePattern& stored, RecurrenceKind kind, int weekday,
                                   int item, int count)
{
    // The list position counts from 0, the stored occurrence from 1, and the position after the
    // last number is "Last". With a count of 4, item 0 gives 1, item 3 gives 4 and item 4 gives
    // kLast.
    const int occurrence = item + 1 > count ? kLast : item + 1;
    return stored.WithKind(kind).WithSelector(weekday).WithValue(occurrence);
}

}  // namespace

std::string_view IntervalName(RecurrenceInterval interval)
{
    // The enumerator's number is the index, so kIntervalNames must stay in the order of
    // RecurrenceInterval.
    return kIntervalNames[static_cast<std::size_t>(interval)];
}

RecurrenceInterval IntervalOf(const RecurrencePattern& pattern, bool* dropDown)
{
    if (dropDown)
        *dropDown = false;
    switch (pattern.Kind()) {
    case RecurrenceKind::Weekly:
        if (pattern.Value() == 0 && dropDown)
            *dropDown = true;
        // Daily has no kind of its own: it is stored as Weekly with every weekday set. A Weekly
        // pattern with all days ticked therefore reopens as Daily, and so does one with an empty
        // mask, which `dropDown` reports.
        return pattern.Value() == kAllWeekdays || pattern.Value() == 0 ? Daily : Weekly;
    case RecurrenceKind::BiWeekly:
        return BiWeekly;
    case RecurrenceKind::Monthly:
        // The selector holds the weekday, and 0 marks a pattern that goes by date.
        return pattern.Selector() != 0 ? MonthlyWeekday : MonthlyDate;
    case RecurrenceKind::Quarterly:
        return pattern.Selector() != 0 ? QuarterlyWeekday : QuarterlyDate;
    case RecurrenceKind::Yearly:
        // By date, the selector is the plain month, 1 to 12. By weekday it is the month plus 16
        // times the occurrence, so at least 17.
        return pattern.Selector() > kMonthsPerYear ? YearlyWeekday : YearlyDate;
    case RecurrenceKind::None:
        break;
    }
    return Daily;
}

IntervalPanels PanelsOf(RecurrenceInterval interval)
{
    switch (interval) {
    case Daily:
        return {};
    case Weekly:
        return {.weekdayChecks = true};
    case BiWeekly:
        return {.weekdayChecks = true, .thisOrNext = true};
    case MonthlyDate:
    case QuarterlyDate:
        return {.dayField = true};
    case MonthlyWeekday:
    case QuarterlyWeekday:
        return {.weekdayRadios = true, .occurrenceList = true};
    case YearlyDate:
        return {.yearlyDate = true};
    case YearlyWeekday:
        return {.weekdayRadios = true, .occurrenceList = true, .monthList = true};
    }
    return {};
}

std::vector<std::string> OccurrenceItems(RecurrenceInterval interval)
{
    std::vector<std::string> items;
    for (int n = 1; n <= OccurrenceCount(interval); ++n)
        items.push_back(OrdinalText(n));
    // "Last" sits at position OccurrenceCount, which DecodeRecurrence selects and EncodeRecurrence
    // maps back. In the yearly list that is position 4, stored as kYearlyLast.
    items.emplace_back(kLastText);
    return items;
}

std::vector<std::string> MonthItems()
{
    std::vector<std::string> items;
    for (int month = 1; month <= kMonthsPerYear; ++month)
        items.emplace_back(MonthAbbreviation(month));
    return items;
}

int DayFieldMaximum(RecurrenceInterval interval)
{
    return interval == QuarterlyDate ? kDaysInQuarter : kDaysInMonth;
}

RecurrenceFields SwitchDefaults(RecurrenceInterval interval, const RecurrencePattern& pattern,
                                PackedDateTime today)
{
    RecurrenceFields fields{.interval = interval};
    switch (interval) {
    case Daily:
        break;
    case Weekly:
    case BiWeekly:
        fields.weekdayMask = pattern.Value();
        if (interval == BiWeekly)
            fields.thisWeek = (pattern.Selector() != 0) == IsOddWeek(today);
        // The stored parity is absolute, while the form's choice is relative to today. Selector 1
        // shows as this week during an odd week and as next week during an even one.
        break;
    case MonthlyDate:
    case QuarterlyDate:
        fields.dayText = "1";
        break;
    case MonthlyWeekday:
    case QuarterlyWeekday:
    case YearlyWeekday:
        fields.weekday = 1;
        break;
    case YearlyDate:
        fields.yearlyDateText = FormatDate(today, DateStyle::Automatic, 25);
        break;
    }
    return fields;
}

RecurrenceFields DecodeRecurrence(const RecurrencePattern& pattern, PackedDateTime today)
{
    const RecurrenceInterval interval = IntervalOf(pattern);
    RecurrenceFields fields = SwitchDefaults(interval, pattern, today);
    const int selector = pattern.Selector();
    const int value = pattern.Value();
    switch (interval) {
    case Daily:
    case Weekly:
    case BiWeekly:
        break;  // the switch has read the mask, and the parity
    case MonthlyDate:
    case QuarterlyDate:
        fields.dayText = DayText(value, interval);
        break;
    case MonthlyWeekday:
    case QuarterlyWeekday:
        fields.weekday = selector;
        // Turns the occurrence into a list position: 3 selects item 2, and 0 is raised to 1 and
        // selects item 0. kLast and anything above the count select the "Last" item.
        fields.occurrenceItem = value == kLast || value > OccurrenceCount(interval)
                                    ? OccurrenceCount(interval)
                                    : std::max(value, 1) - 1;
        break;
    case YearlyDate:
        fields.yearlyDateText = YearlyDateText(selector, value);
        break;
    case YearlyWeekday: {
        // Unpacks month + 16 * occurrence: 35 is month 3 and occurrence 2, giving monthItem 2 and
        // occurrenceItem 1. A month outside 1 to 12 falls back to the first item, and an
        // occurrence above 5 counts as "Last". The weekday is in the value here, not in the
        // selector as in the monthly and quarterly patterns.
        const int month = selector % 16;
        const int occurrence = std::min(selector / 16, kYearlyLast);
        fields.weekday = value;
        fields.monthItem = month >= 1 && month <= kMonthsPerYear ? month - 1 : 0;
        fields.occurrenceItem = std::max(occurrence, 1) - 1;
        break;
    }
    }
    return fields;
}

EncodedPattern EncodeRecurrence(const RecurrenceFields& fields, const RecurrencePattern& stored,
                                PackedDateTime today)
{
    // A refusal names the field only and leaves its message empty.
    const auto refuse = [](RecurrenceProblem::Field field) {
        return EncodedPattern{.problem = RecurrenceProblem{field, {}}};
    };
    // Bits that stand for no weekday are dropped first, so that they cannot pass for a ticked day.
    const int mask = fields.weekdayMask & kAllWeekdays;
    switch (fields.interval) {
    case Daily:
        return {stored.WithKind(RecurrenceKind::Weekly).WithValue(kAllWeekdays)};
    case Weekly:
        if (mask == 0)
            return refuse(RecurrenceProblem::Field::Weekdays);
        return {stored.WithKind(RecurrenceKind::Weekly).WithValue(mask)};
    case BiWeekly: {
        // An unset thisWeek means neither This nor Next was chosen, and is reported against the
        // weekdays as well.
        if (mask == 0 || !fields.thisWeek)
            return refuse(RecurrenceProblem::Field::Weekdays);
        // "This" stores the parity of the current week, "Next" the other one.
        const int parity = IsOddWeek(today) != !*fields.thisWeek ? 1 : 0;
        // In an odd week "This" gives 1 and "Next" gives 0; in an even week it is the other way
        // round.
        return {stored.WithKind(RecurrenceKind::BiWeekly).WithSelector(parity).WithValue(mask)};
    }
    case MonthlyDate:
    case QuarterlyDate: {
        const auto day = ReadDay(fields.dayText, fields.interval);
        if (!day)
            return refuse(RecurrenceProblem::Field::Day);
        const auto kind =
            fields.interval == MonthlyDate ? RecurrenceKind::Monthly : RecurrenceKind::Quarterly;
        // The selector has to be cleared: a weekday left over from `stored` would make IntervalOf
        // read the pattern as one by weekday.
        return {stored.WithKind(kind).WithSelector(0).WithValue(*day)};
    }
    case MonthlyWeekday:
        return {EncodeOccurrence(stored, RecurrenceKind::Monthly, fields.weekday, fields.occurrenceItem,
                                 kWeeksInMonth)};
    case QuarterlyWeekday:
        return {EncodeOccurrence(stored, RecurrenceKind::Quarterly, fields.weekday, fields.occurrenceItem,
                                 kWeeksInQuarter)};
    case YearlyDate: {
        const auto date = ReadYearlyDate(fields.yearlyDateText, today);
        if (!date)
            return refuse(RecurrenceProblem::Field::YearlyDate);
        // Only month and day are kept, so the year that ReadYearlyDate settled on has no effect.
        return {stored.WithKind(RecurrenceKind::Yearly).WithSelector(date->Month()).WithValue(date->Day())};
    }
    case YearlyWeekday: {
        // Both list positions count from 0 and are stored from 1: March (item 2) with "2nd" (item
        // 1) gives 3 + 32 = 35. "Last" (item 4) is stored as 5.
        const int selector = (fields.monthItem + 1) + 16 * (fields.occurrenceItem + 1);
        return {stored.WithKind(RecurrenceKind::Yearly).WithSelector(selector).WithValue(fields.weekday)};
    }
    }
    return refuse(RecurrenceProblem::Field::Weekdays);
}

bool HasDateRange(EntryType type)
{
    return type != EntryType::Address && type != EntryType::Note;
}

bool IsOpenRangeDate(PackedDateTime date, bool isEnd)
{
    // MaxDate is compared without its time, so an end on that day is open at any minute.
    return !date.IsDated() || (isEnd ? date >= MaxDate.DateOnly() : date <= MinDate);
}

std::string RangeDateText(PackedDateTime date, bool isEnd)
{
    return IsOpenRangeDate(date, isEnd) ? std::string(kNone) : FormatDate(date, DateStyle::Year, 15);
}

PackedDateTime RangePickerDate(PackedDateTime date, bool isEnd, PackedDateTime today)
{
    if (!IsOpenRangeDate(date, isEnd))
        return date.DateOnly();
    // An open date has no day of its own to show, so the picker opens at today for the end and at
    // MinDate for the start.
    return isEnd ? today.DateOnly() : MinDate;
}

std::optional<PackedDateTime> ReadRangeDate(std::string_view text, bool isEnd, PackedDateTime base)
{
    const auto date = ReadDate(text, base);
    if (!date)
        return std::nullopt;
    // "None" is stored as the outermost date, which IsOpenRangeDate recognizes, so RangeDateText
    // shows it as "None" again.
    if (!date->IsDated())
        return isEnd ? MaxDate : MinDate;
    // The typed day keeps the time of day of `base`; only an undated `base` leaves the parsed time
    // in place.
    return date->WithMinute(base.IsDated() ? base.Minute() : date->Minute());
}

std::optional<PackedDateTime> ReadYearlyDate(std::string_view text, PackedDateTime today)
{
    if (Trimmed(text).empty())
        return today;
    if (const auto date = ReadDate(text, today); date && date->IsDated())
        return date;

    // The day and month stand for every year, so 29 February is no mistake in a year that lacks it: read it
    // as a day of a leap year.
    constexpr int kLeapYear = 2000;
    const std::string withYear = std::string(Trimmed(text)) + " " + std::to_string(kLeapYear);
    // The added year could make other rejected texts readable too, so only 29 February is accepted
    // from this second reading: "29 Feb" is tried as "29 Feb 2000".
    if (const auto date = ReadDate(withYear, today);
        date && date->Year() == kLeapYear && date->Month() == 2 && date->Day() == 29)
        return date;
    return std::nullopt;
}

std::string YearlyDateText(int month, int day)
{
    // A month out of range shows as January, and the day is held within 1 to 31, so a damaged
    // pattern still gives a text.
    if (month < 1 || month > kMonthsPerYear)
        month = 1;
    return FormatDayAndMonth(std::clamp(day, 1, kDaysInMonth), month);
}

RecurrenceInfo OpeningRecurrence(const RecurrenceEdit& edit, PackedDateTime today)
{
    RecurrenceInfo info = edit.info;
    // A type without a date range starts today even if a first date is stored. The change is made
    // to a copy, and the last date stays as it was.
    if (!HasDateRange(edit.type) || !info.first.IsDated())
        info.first = today;
    return info;
}

std::optional<RecurrenceProblem> CheckRange(PackedDateTime first, PackedDateTime last)
{
    // Equal dates pass, so a series may begin and end on the same day.
    if (CompareDates(first, last) > 0)
        return RecurrenceProblem{RecurrenceProblem::Field::End, LoadString(StringId::EndingDateBeforeStart)};
    return std::nullopt;
}

}  // namespace qv
