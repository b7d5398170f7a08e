/*
 * Formats the begin and end of Schedule entries for narrow columns. ScheduleTimeCellText picks the
 * column, the column functions blank out "None", and StartText and EndText choose between a time
 * of day and a day. That choice rests on SpansDays, because the same end word holds minutes for an
 * entry within a day and a number of days for a longer one.
 */
#include "views/timeslots/ScheduleTimes.h"

#include "entries/Entry.h"
#include "entries/format/DateText.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kDayTextLength = 17;
constexpr std::size_t kWeekdayLength = 4;  // "Sun-"
constexpr std::size_t kYearLength = 5;     // ",1994" or " 1994"

/// "10:30am" becomes "10:30", "12:00M" "12:00".
void DropSuffix(std::string& text)
{
    // A second letter is removed only if it is an A or P, so the last digit of "12:00M" survives.
    // "None" ends in neither M nor m and passes unchanged.
    if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) {
        text.pop_back();
        if (!text.empty() && std::string_view("AaPp").find(text.back()) != std::string_view::npos)
            text.pop_back();
    }
}

/// Blanks go, but the first character stays whatever it is, so that an hour before ten keeps its place.
void DropBlanksAfterFirst(std::string& text)
{
    if (text.size() > 1)
        text.erase(std::remove(text.begin() + 1, text.end(), ' '), text.end());
}

bool IsSeries(const TEntry& entry)
{
    return entry.Header().HasRepeatSlot() || entry.buffers.recurrence.IsSeries();
}

std::string NoneAsEmpty(std::string text)
{
    return text == "None" ? std::string() : text;
}

}  // namespace

int EntryEndMinute(const EntryHeader& header)
{
    const int start = header.mainDate.Minute();
    // The lowest bit of the end word is not part of the length, so it is shifted out.
    const int duration = header.schedule.end >> 1;
    if (start > kEndOfDay)
        return 0;
    if (duration > kEndOfDay)
        return kNoTime;
    int end = start + duration;
    // 23:00 plus two hours comes to 1:00. An end exactly at kEndOfDay is kept and does not become
    // 0.
    while (end > kEndOfDay)
        end -= kEndOfDay;
    return end;
}

bool SpansDays(const EntryHeader& header)
{
    return header.schedule.HasEnd() && !header.schedule.EndsSameDay();
}

std::string ShortDayText(PackedDateTime date)
{
    const std::string text = FormatDate(date, DateStyle::Automatic, kDayTextLength);
    // "Sun-Jan 5" has its dash at index 3 and becomes "Jan 5". Without a dash there the last five
    // characters go, so "Jan 5,1994" gives the same, and a text of five characters or fewer gives
    // an empty one.
    if (text.size() > kWeekdayLength - 1 && text[kWeekdayLength - 1] == '-')
        return text.substr(kWeekdayLength);
    return text.size() > kYearLength ? text.substr(0, text.size() - kYearLength) : std::string();
}

std::string StartText(const TEntry& entry, bool keepSuffix)
{
    const EntryHeader& header = entry.Header();
    PackedDateTime start = header.mainDate;
    if (!header.schedule.EndsSameDay() && IsSeries(entry)) {
        // An occurrence on a later day of its series begins before the day it is shown on.
        const PackedDateTime first = entry.FirstOccurrence();
        // Only the days are compared. The first day replaces the shown one and loses its time, so
        // an entry over several days still shows its first day, while any other shows no time.
        if (first.DateOnly() != start.DateOnly())
            start = first.WithMinute(kNoTime);
    }
    if (SpansDays(header))
        return ShortDayText(start);
    std::string text = FormatTime(start.Minute(), TimePadding::Aligned);
    DropBlanksAfterFirst(text);
    if (!keepSuffix)
        DropSuffix(text);
    return text;
}

std::string EndText(const TEntry& entry, bool keepSuffix)
{
    const EntryHeader& header = entry.Header();
    if (!header.schedule.HasEnd())
        return {};
    if (SpansDays(header)) {
        // The days are counted from the first occurrence of a series, since the header's date may
        // be that of a later one. An end word of 6 adds three days: Jan 5 gives Jan 8.
        PackedDateTime last = IsSeries(entry) ? entry.FirstOccurrence() : header.mainDate;
        DateAdd(last, header.schedule.end / 2, DateUnit::Days);
        return ShortDayText(last);
    }
    std::string text = FormatTime(EntryEndMinute(header), TimePadding::None);
    std::erase(text, ' ');
    if (!keepSuffix)
        DropSuffix(text);
    return text;
}

std::string BeginColumnText(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    // An end word of 1 also counts as no duration, because the shift leaves 0.
    if (header.textSize == 0 && (header.schedule.end >> 1) == 0)
        return {};
    return NoneAsEmpty(StartText(entry, false));
}

std::string EndColumnText(const TEntry& entry)
{
    return NoneAsEmpty(EndText(entry, false));
}

std::optional<std::string> ScheduleTimeCellText(const TEntry& entry, FieldCode field)
{
    if (entry.Type() != EntryType::Schedule)
        return std::nullopt;
    if (field == field::kBeginTime)
        return BeginColumnText(entry);
    if (field == field::kEndTime)
        return EndColumnText(entry);
    return std::nullopt;
}

}  // namespace qv
