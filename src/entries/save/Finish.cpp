/*
 * Finishes an entry in the manner of its kind: a note or address moves to its next occurrence or
 * loses its date, a task is marked finished, and a message goes to the answer prompt.
 * TEntry::Finish checks the rights and saves the original before it calls the kind, which changes
 * the buffers and then saves them. Series are moved on through StartSeriesAt, or deleted once no
 * occurrence is left.
 */
#include "entries/DatabaseSession.h"
#include "entries/kinds/EntryKind.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/DeleteEntry.h"
#include "entries/save/SaveEntry.h"
#include "storage/Scoped.h"

#include <algorithm>
#include <limits>

namespace qv {
namespace {

constexpr int kTenthsPerMinute = 10;

/// The occurrence that is due once the earliest one, and any others up to a date, are done.
std::optional<PackedDateTime> OccurrenceAfterFirst(const Series& series, PackedDateTime doneUpTo = {})
{
    // The later of the two dates counts, and is itself excluded. For a weekly series from the 3rd,
    // done up to the 12th, the result is the 17th; if it starts on the 20th, the result is the
    // 27th.
    return series.FindOccurrence(std::max(series.FirstOccurrence(), doneUpTo), Direction::Forward,
                                 Bound::Exclusive);
}

void ClearAdvanceNotice(EntryHeader& header)
{
    header.advanceNotice = {0, header.advanceNotice.Unit()};
}

/// A note or an address is done when it no longer comes up. Missed occurrences go with today's.
bool FinishFollowUp(TEntry& entry)
{
    EntryHeader& header = entry.Header();
    if (header.HasRepeatSlot()) {
        const auto series = entry.Session().repeatTable.ReadSeries(entry.SeriesOf());
        if (!series)
            return false;
        if (const auto next = OccurrenceAfterFirst(*series, GetPackedNow().DateOnly()))
            return StartSeriesAt(entry, *next);
    }

    // With no date an alarm lies in the past, so saving cancels it.
    header.mainDate = header.mainDate.WithYear(0);
    ClearAdvanceNotice(header);
    // A series with no occurrence after today also gets here, and is saved as a plain entry
    // without a date.
    entry.buffers.recurrence = {};
    entry.changeFlags = ChangedDate;
    return SaveEntry(entry).has_value();
}

// Changes only the buffers, so the caller must save them.
void MarkTaskFinished(TEntry& entry, PackedDateTime now)
{
    EntryHeader& header = entry.Header();
    header.typeByte.Set(TypeFlag::Finished);
    header.task.finished = now.WithMinute(kFinishedMinute);
    header.alarm = header.alarm.WithMinute(kNoTime);
    ClearAdvanceNotice(header);
    entry.changeFlags = {ChangedDate, ChangedFinished, ChangedAlarm};
}

void StopStopwatch(EntryHeader& header, PackedDateTime now)
{
    TaskFields& task = header.task;
    if (!header.typeByte.Has(TypeFlag::StopwatchStopped) && task.stopwatchStart.IsDated()) {
        using Limits = std::numeric_limits<std::int32_t>;
        // With 30 minutes since the start and 50 tenths held, the result is 10 * 30 - 50 = 250.
        // The sum is done in 64 bits and clamped, so that a very long span cannot overflow the
        // field.
        const std::int64_t minutes = GetMinuteNumber(now) - GetMinuteNumber(task.stopwatchStart);
        task.stopwatchTenths = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            kTenthsPerMinute * minutes - task.stopwatchTenths, Limits::min(), Limits::max()));
    }
    // Set even when no start was recorded. A second call then leaves the tenths alone.
    header.typeByte.Set(TypeFlag::StopwatchStopped);
}

/// The earliest occurrence becomes a finished task of its own, and the series goes on without it.
bool FinishOccurrence(TEntry& entry, PackedDateTime now)
{
    const auto series = entry.Session().repeatTable.ReadSeries(entry.SeriesOf());
    if (!series)
        return false;

    TEntry done = entry;
    // Cuts the copy loose from the series' record, so that it is saved as a new entry.
    done.DetachFromRecord();
    done.buffers.recurrence = {};
    done.Header().mainDate = now;
    MarkTaskFinished(done, now);

    const auto moveSeriesOn = [&] {
        // Unlike a note, a task passes no date, so missed occurrences stay due: with the 3rd and
        // 10th open on the 12th, finishing the 3rd leads to the 10th.
        if (const auto next = OccurrenceAfterFirst(*series))
            return StartSeriesAt(entry, *next);
        // The last occurrence has been finished, so the series goes whole and DeleteEntry must not
        // ask which occurrence is meant.
        DeleteOptions options{.wholeSeries = true};
        return DeleteEntry(entry, options);
    };
    return SaveNewEntryAnd(done, moveSeriesOn).has_value();
}

bool AwaitsAnswer(const TEntry& message)
{
    return message.Header().Owner() != gMemberNumber &&
           !message.buffers.whoCat.read.Has(MemberBit(gMemberNumber));
}

}  // namespace

bool TEntry::Finish()
{
    // An answer turns the object into another entry.
    const TScopeGuard unlock(
        [this, record = recordId] { UnlockRecordIfHeld(Session().engine, Mapper::Entry, record); });
    // Answering takes no right to modify. A message that the member owns or has read counts as
    // done already.
    if (Type() == EntryType::Message) {
        if (!AwaitsAnswer(*this))
            return true;
    } else if (!CanModify()) {
        return Fail(Error::AccessFailure);
    }
    // Must precede the kind's changes, or the original would already show the finished state.
    SaveOriginal();
    return Kind().Finish(*this);
}

bool TNoteKind::Finish(TEntry& entry) const
{
    return FinishFollowUp(entry);
}

bool TAddressKind::Finish(TEntry& entry) const
{
    return FinishFollowUp(entry);
}

bool TTaskKind::Finish(TEntry& entry) const
{
    if (entry.Header().IsFinished())
        return false;
    // Read once, so that the finishing date and the stopwatch use the same moment.
    const PackedDateTime now = GetPackedNow();
    if (entry.Header().HasRepeatSlot())
        return FinishOccurrence(entry, now);

    MarkTaskFinished(entry, now);
    StopStopwatch(entry.Header(), now);
    return SaveEntry(entry).has_value();
}

bool TMessageKind::Finish(TEntry& entry) const
{
    AnswerOptions options{.scope = AnswerOptions::Scope::Question};
    return entry.Session().services.prompts->RespondTo(entry, options);
}

}  // namespace qv
