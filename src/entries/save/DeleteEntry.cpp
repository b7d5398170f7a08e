/*
 * Deletes an entry in the way that fits its kind and the options. DeleteEntry makes the checks and
 * asks about occurrences, then sends a planner's note or address to Finish, a single occurrence to
 * AdvanceRecurrence and other cases to a TEntryDelete. That class opens a transaction, works out
 * the record's next state in next_, and either clears the current member's lists or removes the
 * entry. Until Commit a failing step just returns false, and the transaction's destructor takes
 * back the earlier ones. Results reach the caller through its DeleteOptions.
 */
#include "entries/save/DeleteEntry.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/keys/EntryKeys.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/EntryTransaction.h"
#include "entries/sets/EntrySets.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

bool IsNoteOrAddress(const TEntry& entry)
{
    return entry.Type() == EntryType::Note || entry.Type() == EntryType::Address;
}

bool MayDelete(const TEntry& entry)
{
    // The flag alone does not suffice: a member who is not the owner must also have the right to
    // modify.
    return entry.Header().Owner() == gMemberNumber ||
           (entry.Header().flagByte.Has(EntryFlag::ModifiersMayDelete) && entry.CanModify());
}

/// The current member's message lists in which the entry can stand.
std::vector<SetTablePlace> MemberListsOf(const EntryBuffers& entry)
{
    const int self = MemberBit(gMemberNumber);
    const MemberSet& recipients = entry.whoCat.recipients.members;
    // A message with no listed recipients counts as sent to others, while another kind of entry
    // does not. A set of just {self} does not count either, but {self, 5} does.
    const bool wentToOthers = recipients.IsEmpty() ? entry.header.Type() == EntryType::Message
                                                   : recipients != MemberSet::Of({self});
    std::vector<SetTablePlace> lists;
    if (entry.header.Owner() == gMemberNumber && wentToOthers)
        lists.push_back(kOutgoingSets);

    // A message stays in the history of one who has kept it, even if the sender strikes him off afterwards.
    if (recipients.Has(self) || AnsweredAndKept(&entry).Has(self))
        lists.push_back(entry.whoCat.read.Has(self) ? kHistorySets : kIncomingSets);
    // Can hold two places: a member who sends a message to himself and to member 5 has it in the
    // outgoing sets and in the incoming or history sets. Empty means that he has it in no list.
    return lists;
}

/// One deletion of an entry, for the current member or for everybody.
class TEntryDelete {
public:
    TEntryDelete(TEntry& entry, DeleteOptions& options)
        : entry_(entry), session_(entry.Session()), options_(options), transaction_(session_)
    {
    }

    [[nodiscard]] bool Run()
    {
        // Comparing with the header read earlier keeps a reused record number from getting another
        // entry deleted.
        if (!transaction_.Open(entry_.recordId, entry_.Header()))
            return false;
        next_ = Stored();
        // Must precede the test for keepers below. If members 2 and 5 keep a message and 2 deletes
        // it, 5 is left and the message stays; when 5 deletes it too, it is removed.
        next_.whoCat.kept.Remove(MemberBit(gMemberNumber));
        next_.whoCat.read.Add(MemberBit(gMemberNumber));

        // A message belongs to all who keep it, and goes with the last of them.
        const bool stays =
            next_.header.Type() == EntryType::Message ? IsEntryKept(next_) : !options_.forEverybody;
        if (!(stays ? TakeOutOfMemberLists() : Remove()))
            return false;
        // Stored() still gives the state before the change, even after Commit. The flag is set but
        // not cleared here, so it adds up over a batch.
        if (!MemberListsOf(Stored()).empty())
            options_.memberListsChanged = true;
        return transaction_.Flush();
    }

private:
    const EntryBuffers& Stored() const { return *transaction_.Stored(); }

    bool TakeOutOfMemberLists()
    {
        const auto clear = [&](const SetTablePlace& list) {
            return ClearMemberListBit(session_, entry_.recordId, list, gMemberNumber, transaction_.Undo());
        };
        // The lists must come from the stored state. next_ already has the read mark, so for an
        // unread message it would name the history sets and leave the bit in the incoming sets.
        if (!std::ranges::all_of(MemberListsOf(Stored()), clear) ||
            !transaction_.Keys().UpdateSentKey(&Stored(), next_) || !transaction_.WriteEntry(next_))
            return false;
        transaction_.Commit();

        const TKeepError keep;
        // Only this part is copied, because next_ is in the stored character set and the caller's
        // buffers may be in ANSI. The views are handed entry_, so it has to be up to date first.
        entry_.buffers.whoCat = next_.whoCat;
        session_.services.views->NotifyViewsEntryChanged(entry_);
        return true;
    }

    bool Remove()
    {
        // The record goes last, since the other steps can be taken back only while it still
        // stands. RetireWords must run before RemoveRecord, which decides by the oldWordList that
        // it leaves in next_.header.
        if (!transaction_.Keys().RemoveAll(Stored()) || !transaction_.RetireWords(next_.header) ||
            !transaction_.UpdateSets(nullptr) || !transaction_.CancelStoredAlarms() || !RemoveRecord())
            return false;
        transaction_.Commit();

        // Read from the copy in memory, as the record itself may be gone. Set only after Commit,
        // so a failed deletion reports no answered message.
        const EntryHeader& header = next_.header;
        if (header.Type() == EntryType::Message && (header.message.flags & MessageFields::kIsAnswer) != 0)
            options_.answeredMessage = header.message.answeredEntry;
        return true;
    }

    /// While the word index holds the entry's words, the record stays for the indexer to delete.
    bool RemoveRecord()
    {
        EntryHeader& header = next_.header;
        // After RetireWords, zero means that the index holds no words of this entry, so nothing
        // has to wait for the indexer.
        if (header.oldWordList == 0)
            return transaction_.DeleteRecord();

        // With its mark of failure the indexer would drop the list and leave the record standing.
        header.flagByte.Clear(EntryFlag::IndexerFailed);
        // The record can outlive this call, so its header must not go on naming the alarm just
        // cancelled.
        header.alarm = header.alarm.WithMinute(kNoTime);

        // Only a write of the whole record puts it into the queue.
        const bool isQueued = Stored().header.oldWordList != 0;
        // If the stored list was 0 and RetireWords has just made list 40, the whole record is
        // written; if 40 was already stored, the entry is queued and its header is enough.
        return isQueued ? transaction_.WriteHeader(header) : transaction_.WriteEntry(next_);
    }

    TEntry& entry_;
    TDatabaseSession& session_;
    DeleteOptions& options_;
    // Has to stay below session_, from which it is built, because members are initialised in the
    // order of their declaration.
    TEntryTransaction transaction_;
    EntryBuffers next_;
};

bool NeedsOccurrenceQuestion(const TEntry& entry, const DeleteOptions& options)
{
    // A multi-day entry is deleted whole without a question, even if it has a repeat slot.
    return !options.wholeSeries && entry.Header().HasRepeatSlot() && !entry.IsMultiDay() &&
           !IsNoteOrAddress(entry);
}

PackedDateTime ProposedOccurrence(const TEntry& entry)
{
    // Only a proposal for the prompt; AdvanceRecurrence refuses a date that is no live occurrence.
    const auto view = entry.Session().services.views->Active();
    return view && IsPlanner(entry.viewType) && entry.Type() == EntryType::Schedule ? view->date
                                                                                    : entry.FirstOccurrence();
}

bool DeleteChosenOccurrences(TEntry& entry, DeleteOptions& options)
{
    TDatabaseSession& session = entry.Session();
    const auto choice = session.services.prompts->AskWhichOccurrence(entry, ProposedOccurrence(entry));
    if (!choice)
        return true;
    if (choice->scope == OccurrenceChoice::Scope::SingleOccurrence && choice->date.IsDated())
        return AdvanceRecurrence(entry, choice->date);

    // Kept in the caller's options, so that the next entries of the batch skip the question. Other
    // answers leave it false, and the next series asks again.
    options.wholeSeries = choice->scope == OccurrenceChoice::Scope::AllSelectedSeries;
    // DeleteEntry checked the locks before the question, which may have stood open for long.
    return CheckFileLocksAvailable(session.engine, Asking::OfferRetry) && TEntryDelete(entry, options).Run();
}

}  // namespace

bool DeleteEntry(TEntry& entry, DeleteOptions& options)
{
    // The options serve a whole batch; without this reset an earlier entry's result would be
    // reported for this one.
    options.answeredMessage = 0;
    if (IsPlanner(entry.viewType) && IsNoteOrAddress(entry)) {
        // Has to come before Finish, which begins by saving the buffers as the original. Finish
        // releases the lock itself, so this path needs no guard.
        ConvertToAnsi(entry.buffers);
        return entry.Finish();
    }

    const TErrorScope scope;
    TDatabaseSession& session = entry.Session();
    // Covers the refusals below, where no transaction exists to release the lock. On other paths
    // the lock may already be gone, hence the test whether it is held.
    const TScopeGuard unlock([&] { UnlockRecordIfHeld(session.engine, Mapper::Entry, entry.recordId); });
    if (!CheckFileLocksAvailable(session.engine, Asking::OfferRetry))
        return false;

    TViews& views = *session.services.views;
    if (options.checkFirst && views.Active() && !views.IncludesEntry(entry))
        return Fail(Error::AccessFailure);
    // Messages, and entries that only leave the member's own lists, need no right to delete. The
    // right is checked before the question, so nobody is asked in vain.
    if (options.forEverybody && entry.Type() != EntryType::Message) {
        if (options.checkFirst && !MayDelete(entry))
            return Fail(Error::AccessFailure);
        if (NeedsOccurrenceQuestion(entry, options))
            return DeleteChosenOccurrences(entry, options);
    }
    return TEntryDelete(entry, options).Run();
}

bool DeleteEntryAllOccurrences(TEntry& entry)
{
    // Without a planner view type DeleteEntry deletes a note or address instead of finishing it.
    // The caller's view type comes back on return.
    const TScopedValue noView(entry.viewType, ViewType::None);
    DeleteOptions options{.wholeSeries = true, .checkFirst = true};
    return DeleteEntry(entry, options);
}

}  // namespace qv
