/*
 * Finds out what an edit has changed. SaveOriginal copies the buffers before the edit; afterwards
 * ComputeChanges hands both states to a TComparison, which does all its work in the constructor
 * and gathers the result in one set of flags. The parts common to all entries are compared first,
 * then those of the entry's present type. With no old copy there is nothing to compare, and
 * everything counts as changed.
 */
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"

#include <algorithm>

namespace qv {
namespace {

bool DatesDiffer(PackedDateTime a, PackedDateTime b)
{
    return CompareDates(a, b) != 0;
}

/// Collects the differences between an entry and its old copy.
class TComparison {
public:
    // The new type alone picks the last step. After a change of type, the old entry's fields for
    // the new type are compared as they stand.
    TComparison(const EntryBuffers& now, const EntryBuffers& old) : now_(now), old_(old)
    {
        CompareCommonFields();
        ComparePeople();
        CompareDatesAndSeries();
        if (now.header.Type() == EntryType::Schedule)
            CompareSchedule();
        else if (IsTask(now.header.Type()))
            CompareTask();
        else if (now.header.Type() == EntryType::Address)
            CompareAddress();
    }

    ChangeFlags Changes() const { return changes_; }

private:
    // Flags are only added, so several calls may share one: ChangedRights can come from the header
    // or from the viewers and modifiers.
    void Note(ChangeFlags changes, bool differs)
    {
        if (differs)
            changes_.Set(changes);
    }

    bool Differs(EntryFlag flag) const
    {
        return now_.header.flagByte.Has(flag) != old_.header.flagByte.Has(flag);
    }
    bool Differs(TypeFlag flag) const
    {
        return now_.header.typeByte.Has(flag) != old_.header.typeByte.Has(flag);
    }

    void CompareCommonFields()
    {
        const EntryHeader& now = now_.header;
        const EntryHeader& old = old_.header;
        Note(ChangedType, now.Type() != old.Type());
        Note(ChangedText, now_.text != old_.text);
        Note(ChangedAdvance, now.advanceNotice != old.advanceNotice);
        Note(ChangedAlarm, now.alarm.Minute() != old.alarm.Minute());
        // The owner's number shares this word with the rights, so a change of owner is noted here
        // too.
        Note(ChangedRights, now.rights != old.rights || Differs(EntryFlag::ModifiersMayDelete));
        Note(ChangedUrgent, now.Type() == EntryType::Message && old.Type() == EntryType::Message &&
                                Differs(EntryFlag::Urgent));
    }

    void ComparePeople()
    {
        const EntryWhoCatBlock& now = now_.whoCat;
        const EntryWhoCatBlock& old = old_.whoCat;
        Note(ChangedAssignees, now.items.assignees != old.items.assignees);
        Note(ChangedCategories, now.items.categories != old.items.categories);
        Note(ChangedRights, now.viewers != old.viewers || now.modifiers != old.modifiers);

        // The exclusive or leaves the members whose mark differs in at least one list: read by 3
        // and 5 now, and by 3 before, leaves 5.
        const MemberSet answers =
            (now.read ^ old.read) | (now.declined ^ old.declined) | (now.kept ^ old.kept);
        Note(ChangedRecipients, now.recipients != old.recipients ||
                                    (gMemberNumber != kPublicMember && answers.Has(gMemberNumber)));
    }

    void CompareDatesAndSeries()
    {
        const RecurrenceInfo& now = now_.recurrence;
        const RecurrenceInfo& old = old_.recurrence;
        // The old side is judged by the key that its record had, not by its RecurrenceInfo. A
        // plain entry that becomes a series, or the reverse, changes both its date and its kind of
        // key.
        if (now.IsSeries() != (old_.header.hasRepeatKey != 0)) {
            changes_.Set({ChangedDate, ChangedRepeatKind});
        } else if (!now.IsSeries()) {
            Note(ChangedDate, DatesDiffer(now_.header.mainDate, old_.header.mainDate));
        } else {
            // The main date of a series is just its current occurrence, so a difference there is
            // not noted. What counts is the rule and the first and last dates.
            Note({ChangedDate, ChangedRepeatKind, ChangedRecurrence}, !now.pattern.SameRule(old.pattern));
            Note(ChangedRecurrence, DatesDiffer(now.first, old.first) || DatesDiffer(now.last, old.last));
            // An entry that spans days is dated by its first day, so moving that day moves the
            // entry.
            Note(ChangedDate, now_.header.IsMultiDay() && DatesDiffer(now.first, old.first));
        }
    }

    void CompareSchedule()
    {
        const EntryHeader& now = now_.header;
        const EntryHeader& old = old_.header;
        Note(ChangedStartTime, now.mainDate.Minute() != old.mainDate.Minute());
        Note(ChangedKeep, Differs(TypeFlag::Keep));
        // Ends are compared as clock times, not durations. A start at 540 with 60 minutes ends at
        // 600; moved to 570 with the same length it ends at 630, so ChangedEnd is set along with
        // ChangedStartTime.
        if (now.schedule.EndsSameDay() != old.schedule.EndsSameDay())
            changes_.Set(ChangedEnd);
        else if (now.schedule.EndsSameDay())
            Note(ChangedEnd, now.EndMinute() != old.EndMinute());
        else
            Note(ChangedEnd, now_.recurrence.last != old_.recurrence.last);
    }

    void CompareTask()
    {
        const TaskFields& now = now_.header.task;
        const TaskFields& old = old_.header.task;
        Note(ChangedPriority, now.priority != old.priority);
        Note({ChangedFinished, ChangedDate}, Differs(TypeFlag::Finished));
        Note(ChangedFinished, DatesDiffer(now.finished, old.finished));
        if (now_.header.Type() == EntryType::RUrezu) {
            Note(ChangedTimerStart, now.stopwatchStart != old.stopwatchStart);
            Note(ChangedElapsed, now.stopwatchTenths != old.stopwatchTenths);
        }
    }

    void CompareAddress()
    {
        // The table decides which fields are compared. A field of Address that is missing from it
        // would change unnoticed, unless compared separately as the phones are.
        Note(ChangedAddress, std::ranges::any_of(kAddressFields, [&](const AddressField& field) {
                 return now_.address.*field.member != old_.address.*field.member;
             }));
        Note(ChangedPhones, now_.address.phones != old_.address.phones);
    }

    // Both are references, so a comparison must not outlive the two buffers. ComputeChanges uses
    // it as a temporary and keeps only the flags.
    const EntryBuffers& now_;
    const EntryBuffers& old_;
    ChangeFlags changes_;
};

}  // namespace

void TEntry::SaveOriginal()
{
    // A second call moves the baseline, and changes made before it are no longer found.
    oldBuffers = buffers;
}

void TEntry::ComputeChanges()
{
    if (!oldBuffers) {
        Header().hasRepeatKey = Header().HasRepeatSlot();
        changeFlags = kEverythingChanged;
        return;
    }

    changeFlags = TComparison(buffers, *oldBuffers).Changes();
    if (changeFlags.Has(ChangedRepeatKind))
        Header().hasRepeatKey = buffers.recurrence.IsSeries();

    // Saving will store the names in the other character set, and the name keys are made from the stored
    // bytes.
    if (Type() == EntryType::Address && storedAsAnsi == Session().systemFile.shareWithDos)
        changeFlags.Set(ChangedAddress);
}

}  // namespace qv
