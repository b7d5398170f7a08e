/*
 * Describes a recurrence pattern in a short phrase. FormatRecurrence picks the wording by kind,
 * and the kind also decides how Value and Selector are read: as a set of weekdays, as a day within
 * a month or quarter, or as a day of the year.
 */
#include "entries/format/RecurrenceText.h"

#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"

#include <bit>

namespace qv {
namespace {

constexpr int kLastWeekdayInMonth = 5;

/// Five or six days are told by the ones that are missing.
std::string ListWeekdays(unsigned mask)
{
    // Monday to Friday sets bits 1 to 5, and the count of 5 gives " Except Su Sa". Four or five
    // days use two letters, other counts three. All seven would leave a bare " Except", so
    // FormatRecurrence deals with kEveryWeekday beforehand.
    const int count = std::popcount(mask);
    const bool byException = count >= 5;
    const std::size_t letters = count == 4 || count == 5 ? 2 : 3;

    std::string text = byException ? " Except" : "";
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const bool occurs = (mask >> (weekday - 1) & 1) != 0;
        if (occurs != byException)
            text.append(" ").append(WeekdayName(weekday).substr(0, letters));
    }
    return text;
}

std::string Which(int which, int last)
{
    return which == last ? "Last " : FormatOrdinal(which);
}

std::string DayOfPeriod(const RecurrencePattern& pattern)
{
    // Selector 0 counts plain days; any other value is a weekday, with 1 for Sunday.
    const std::string_view day = pattern.Selector() == 0 ? "Day" : WeekdayAbbreviation(pattern.Selector());
    return Which(pattern.Value(), RecurrencePattern::kLast).append(day).append(" Of ");
}

std::string DayOfYear(const RecurrencePattern& pattern)
{
    // Up to 12 the selector is a month and the value its day. Above that it packs 16 times the
    // week plus the month, and the value is a weekday: selector 37 with value 3 is "2nd Tue In
    // May", and week 5 reads "Last".
    if (pattern.Selector() <= 12)
        return "Yearly " + FormatDayAndMonth(pattern.Value(), pattern.Selector());
    return Which(pattern.Selector() / 16, kLastWeekdayInMonth)
        .append(WeekdayAbbreviation(pattern.Value()))
        .append(" In ")
        .append(MonthAbbreviation(pattern.Selector() % 16));
}

}  // namespace

std::string FormatRecurrence(const RecurrencePattern& pattern)
{
    const auto mask = static_cast<unsigned>(pattern.Value());
    switch (pattern.Kind()) {
    case RecurrenceKind::Weekly:
        return mask == RecurrencePattern::kEveryWeekday ? "Daily" : "Wkly" + ListWeekdays(mask);
    case RecurrenceKind::BiWeekly:
        return mask == RecurrencePattern::kEveryWeekday ? "Biwkly Mon-Sun" : "Biwkly" + ListWeekdays(mask);
    case RecurrenceKind::Monthly:
        return DayOfPeriod(pattern) + "Mth";
    case RecurrenceKind::Quarterly:
        return DayOfPeriod(pattern) + "Qtr";
    case RecurrenceKind::Yearly:
        return DayOfYear(pattern);
    case RecurrenceKind::None:
        break;
    }
    return "Undefined";
}

}  // namespace qv
