/*
 * Carries out the answer to which occurrence of a recurring entry is meant. ReadOccurrenceDate
 * turns typed text into a day and accepts it only if IsOccurrenceOf finds it in the stored series.
 * ApplyEditChoice then releases the lock, keeps the series or has SplitOffOccurrence reshape the
 * entry in memory; it does not check the day again, so the date has to be validated first.
 */
#include "editing/recurrence/OccurrenceChoice.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/parse/FieldParser.h"
#include "resources/Strings.h"

#include <algorithm>

namespace qv {

bool IsOccurrenceOf(const TEntry& series, PackedDateTime date)
{
    if (!series.Header().HasRepeatSlot() || !date.IsDated())
        return false;
    const TKeepError keep;
    const auto stored = series.Session().repeatTable.ReadSeries(series.SeriesOf());
    // A series that cannot be read counts as having no occurrences.
    return stored && stored->OccursOn(std::clamp(date, MinDate, MaxDate));
}

std::optional<PackedDateTime> ReadOccurrenceDate(const TEntry& series, std::string_view text,
                                                 std::string* message)
{
    if (message)
        message->clear();
    // Today is only a starting value: a blank field still has to pass the occurrence test below.
    PackedDateTime date = gNow.DateOnly();
    if (text.find_first_not_of(' ') != std::string_view::npos) {
        const auto parsed = ParseFieldText(FieldKind::Date, text, {.fieldDate = gNow, .report = true});
        const auto* calendar = parsed ? std::get_if<CalendarDate>(&*parsed) : nullptr;
        if (!calendar || !calendar->date.IsDated())
            return std::nullopt;
        date = calendar->date.DateOnly();
    }
    if (!IsOccurrenceOf(series, date)) {
        if (message)
            *message = LoadString(StringId::DateNotValidForEntry);
        return std::nullopt;
    }
    return date;
}

void SplitOffOccurrence(TEntry& entry, PackedDateTime occurrence)
{
    EntryHeader& header = entry.Header();
    // Taken before mainDate is overwritten below, since the occurrence supplies the day only.
    const int minute = header.mainDate.Minute();
    entry.DetachFromRecord();
    header.databaseId = entry.Session().header.databaseId;
    header.mainDate = occurrence.WithMinute(minute);

    RecurrenceInfo& recurrence = entry.buffers.recurrence;
    recurrence.pattern = recurrence.pattern.WithKind(RecurrenceKind::None);
    recurrence.first = recurrence.last = {};
}

EditChoice ApplyEditChoice(TEntry& entry, const std::optional<OccurrenceChoice>& choice)
{
    if (!choice) {
        const TKeepError keep;
        UnlockRecordIfHeld(entry.Session().engine, Mapper::Entry, entry.recordId);
        entry.lockHeld = false;
        return {};
    }
    if (choice->scope != OccurrenceChoice::Scope::SingleOccurrence || !choice->date.IsDated())
        return {.scope = EditScope::Series};

    // The record id is noted before the split, which detaches the entry from that record.
    EditChoice result{.scope = EditScope::Occurrence, .series = entry.recordId, .occurrence = choice->date};
    SplitOffOccurrence(entry, choice->date);
    return result;
}

}  // namespace qv
