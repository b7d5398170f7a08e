#include "transfer/import/Reconcile.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/recurrence/OccurrenceList.h"
#include "entries/save/SaveEntry.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/Text.h"
#include "transfer/import/ImportEntryLock.h"
#include "transfer/import/OwnImport.h"

namespace qv {

namespace {

/// The rights and the lists of whom an entry concerns that an incoming entry may not bring into this database
/// when the existing one has a say. Only the importer's own answers travel.
void AlignWithExisting(const TOwnImport& run, const TEntry& existing, TEntry& incoming)
{
    const EntryWhoCatBlock& from = existing.buffers.whoCat;
    EntryWhoCatBlock& to = incoming.buffers.whoCat;
    EntryHeader& header = incoming.Header();

    if (header.Owner() != existing.Header().Owner()) {
        header.rights = existing.Header().rights;
        to.viewers = from.viewers;
        to.modifiers = from.modifiers;
    }
    if (header.Owner() != gMemberNumber) {
        // What the remapping filled in from the importer's defaults is no choice of the other side.
        if (run.defaultAssigneesUsed) {
            to.items.assignees.sharedNames = from.items.assignees.sharedNames;
            to.items.assignees.sharedGroups = from.items.assignees.sharedGroups;
        }
        if (run.defaultCategoriesUsed) {
            to.items.categories.sharedNames = from.items.categories.sharedNames;
            to.items.categories.sharedGroups = from.items.categories.sharedGroups;
        }
        to.items.assignees.personalNames = from.items.assignees.personalNames;
        to.items.assignees.personalGroups = from.items.assignees.personalGroups;
        to.items.categories.personalNames = from.items.categories.personalNames;
        to.items.categories.personalGroups = from.items.categories.personalGroups;
    }

    const std::size_t mine = static_cast<std::size_t>(MemberBit(gMemberNumber)) / 8;
    const auto keepMine = [mine](MemberSet& set, const MemberSet& theirs) {
        const std::uint8_t own = set.bytes[mine];
        set = theirs;
        set.bytes[mine] |= own;
    };
    keepMine(to.read, from.read);
    keepMine(to.declined, from.declined);

    if (incoming.Type() == EntryType::Address) {
        header.address.personOrder = existing.Header().address.personOrder;
        header.address.organizationOrder = existing.Header().address.organizationOrder;
        header.address.zipOrder = existing.Header().address.zipOrder;
    } else if (incoming.Type() == EntryType::Note) {
        header.note.listOrder = existing.Header().note.listOrder;
    }
}

/// The differences between the two, as the existing entry would change if it took the incoming one.
ChangeFlags Differences(const TOwnImport& run, const TEntry& existing, TEntry& incoming)
{
    const bool hadRepeatKey = incoming.Header().hasRepeatKey != 0;
    {
        // The incoming strings are stored anew in any case; that alone is no difference.
        const TScopedValue storedAsAnsi(incoming.storedAsAnsi, !incoming.Session().systemFile.shareWithDos);
        incoming.oldBuffers = existing.buffers;
        incoming.ComputeChanges();  // texts compared byte for byte among the rest
        incoming.oldBuffers.reset();
    }
    incoming.Header().hasRepeatKey = hadRepeatKey;

    ChangeFlags changes = incoming.changeFlags;
    changes.Set(CompareOccurrences(run, existing, incoming));
    return changes;
}

/// The members' own answers to a message are theirs to give, whoever may change the message.
bool KeepOwnAnswers(TEntry& existing, const TEntry& incoming)
{
    const int mine = MemberBit(gMemberNumber);
    const EntryWhoCatBlock& from = incoming.buffers.whoCat;
    EntryWhoCatBlock& to = existing.buffers.whoCat;
    to.read.Set(mine, to.read.Has(mine) || from.read.Has(mine));
    to.declined.Set(mine, to.declined.Has(mine) || from.declined.Has(mine));
    to.kept.Set(mine, to.kept.Has(mine) || from.kept.Has(mine));
    existing.ComputeChanges();
    return SaveEntry(existing).has_value();
}

/// How one queued pair ended.
enum class PairOutcome {
    Settled,
    Unsettled,  ///< the existing entry is held elsewhere, or the incoming one cannot be read again
    Stop,       ///< a save failed, and so would the next one
};

/// Works through the queue of a run, pair by pair.
class TReconciliation {
public:
    TReconciliation(TOwnImport& run, FileHandle file)
        : run_(run), file_(file), existing_(run.Session()), incoming_(run.Session())
    {
    }

    void Run()
    {
        std::uint32_t unsettled = 0;
        while (!run_.duplicates.empty()) {
            const DuplicateEntry pair = run_.duplicates.front();
            run_.duplicates.pop_front();
            const PairOutcome outcome = Settle(pair);
            ReleaseExisting();
            run_.occurrenceList.clear();
            if (outcome == PairOutcome::Unsettled)
                ++unsettled;
            if (outcome == PairOutcome::Stop) {
                unsettled += 1 + static_cast<std::uint32_t>(run_.duplicates.size());
                run_.duplicates.clear();
            }
        }
        run_.unsettled += unsettled;
        if (unsettled != 0)
            ShowMessage(Printf(LoadString(StringId::ReconcileUnsettled), static_cast<unsigned>(unsettled)),
                        Severity::Warning);
    }

private:
    TDatabaseSession& Session() const { return run_.Session(); }

    PairOutcome Settle(const DuplicateEntry& pair)
    {
        const bool read = existing_.Read(pair.existing, ReadMode::Full, LockType::Modify);
        const bool gone = !read && (ErrorCode == Error::RecordDeleted || ErrorCode == Error::RecordNotFound);
        ErrorCode = Error::None;
        if (!read && !gone)
            return PairOutcome::Unsettled;  // locked by someone else, or damaged
        if (read) {
            existingLocked_ = pair.existing;
            existing_.SaveOriginal();
        }

        std::int64_t position = pair.frame;
        switch (run_.ReadExportEntry(file_, position, incoming_)) {
        case FrameResult::Read:
            break;
        case FrameResult::Skip:
            return PairOutcome::Settled;  // its owner's entries are not imported
        case FrameResult::End:
        case FrameResult::Damaged:
            ErrorCode = Error::None;
            return PairOutcome::Unsettled;
        }

        if (read && SameStamp(existing_, incoming_))
            return Decide();
        ReleaseExisting();
        return SaveWhereNoneIs(pair);
    }

    static bool SameStamp(const TEntry& a, const TEntry& b)
    {
        return a.Header().creationStamp == b.Header().creationStamp &&
               a.Header().originRecord == b.Header().originRecord;
    }

    /// The existing entry has gone since the pass, or its record holds another entry now. The incoming entry
    /// is saved, unless some other entry has taken its stamp meanwhile, which then settles it in its turn.
    PairOutcome SaveWhereNoneIs(const DuplicateEntry& pair)
    {
        // Another workstation that imports the same entry now would save it too, but for this lock.
        const TImportEntryLock lock(Session(), incoming_);
        if (!lock) {
            ErrorCode = Error::None;
            return PairOutcome::Unsettled;
        }
        const auto other = run_.FindExistingEntry(incoming_);
        ErrorCode = Error::None;
        if (!other || *other == pair.existing)
            return PairOutcome::Unsettled;
        if (*other != 0) {
            run_.duplicates.push_back({*other, pair.frame});
            return PairOutcome::Settled;
        }
        return SaveIncomingAsNew() ? PairOutcome::Settled : PairOutcome::Stop;
    }

    PairOutcome Decide()
    {
        run_.changeFlags = {};
        ReconcileDecision decision = ReconcileRule(run_, existing_, incoming_);
        if (decision == ReconcileDecision::Failed)
            return PairOutcome::Stop;
        if (decision == ReconcileDecision::Ask)
            decision = Ask();
        // Whoever may not change the existing entry may add the other side's as an entry of its own, but
        // never put it in the existing one's place.
        if (decision == ReconcileDecision::TakeIncoming && !existing_.CanModify())
            decision = ReconcileDecision::KeepBoth;

        switch (decision) {
        case ReconcileDecision::KeepBoth:
            incoming_.DetachFromRecord();
            return SaveIncomingAsNew() ? PairOutcome::Settled : PairOutcome::Stop;
        case ReconcileDecision::TakeIncoming:
            return TakeIncoming() ? PairOutcome::Settled : PairOutcome::Stop;
        default:
            return PairOutcome::Settled;
        }
    }

    ReconcileDecision Ask()
    {
        const ReconcileQuestion question{existing_, incoming_, run_.changeFlags, existing_.CanView(),
                                         incoming_.CanView()};
        const ReconcileDecision answer = run_.Prompts().AskReconcile(question);
        switch (answer) {
        case ReconcileDecision::TakeIncoming:
        case ReconcileDecision::KeepBoth:
            return answer;
        default:
            return ReconcileDecision::KeepExisting;
        }
    }

    bool SaveIncomingAsNew()
    {
        incoming_.oldBuffers.reset();
        return run_.SaveAsNew(incoming_).has_value();
    }

    /// The incoming content goes into the existing record, which keeps its number, its word lists, its
    /// series and its place in the notebook.
    bool TakeIncoming()
    {
        if (!existing_.oldBuffers) {
            // Without its copy as read, saving would make the existing entry a second one.
            ErrorCode = Error::InternalCorruption;
            return false;
        }
        EntryHeader& header = incoming_.Header();
        const EntryHeader& stored = existing_.Header();
        header.oldWordList = stored.oldWordList;
        header.newWordList = stored.newWordList;
        header.hasRepeatKey = stored.hasRepeatKey;
        header.repeatSlot = stored.repeatSlot;
        if (incoming_.Type() == EntryType::Note)
            header.note.listOrder = stored.note.listOrder;

        existing_.buffers = incoming_.buffers;
        // The text is among the changes, so that the alarms are posted again with the new one.
        existing_.ComputeChanges();
        existingLocked_.reset();  // saving ends the lock, whatever happens
        return SaveEntry(existing_) && ApplyOccurrenceList(existing_);
    }

    /// The exclusions of the incoming series, from the frame, in place of those of the replaced one: unlike a
    /// new series, which has none to lose, an empty list here takes the existing exclusions back.
    bool ApplyOccurrenceList(const TEntry& saved)
    {
        if (run_.occurrenceList.empty() || !saved.Header().HasRepeatSlot())
            return true;
        const auto list = DecodeOccurrenceListImage(run_.occurrenceList);
        if (!list)
            return true;
        return Session().repeatTable.RestoreOccurrenceRanges(saved.SeriesOf(), list->exclusions);
    }

    void ReleaseExisting()
    {
        if (existingLocked_)
            UnlockRecordIfHeld(Session().engine, Mapper::Entry, *existingLocked_);
        existingLocked_.reset();
    }

    TOwnImport& run_;
    FileHandle file_;
    TEntry existing_;
    TEntry incoming_;
    std::optional<RecordId> existingLocked_;
};

}  // namespace

void ReconcileImportedEntries(TOwnImport& run, FileHandle file)
{
    TReconciliation(run, file).Run();
}

ReconcileDecision ReconcileRule(TOwnImport& run, TEntry& existing, TEntry& incoming)
{
    const EntryHeader& stored = existing.Header();
    if (incoming.Type() != existing.Type())
        return ReconcileDecision::KeepBoth;
    if (incoming.Header().modified == stored.modified)
        return ReconcileDecision::KeepExisting;
    if (incoming.Header().modified < run.lastExportDate)
        return ReconcileDecision::KeepExisting;
    if (stored.modified < run.lastExportDate) {
        // Only the other side changed it; but only one who may change it here may have that change.
        return existing.CanModify() ? ReconcileDecision::TakeIncoming : ReconcileDecision::KeepExisting;
    }

    // Both sides changed it since the copies parted.
    AlignWithExisting(run, existing, incoming);
    run.changeFlags.Set(Differences(run, existing, incoming));
    if (run.changeFlags == ChangeFlags{})
        return ReconcileDecision::KeepExisting;
    if (existing.CanModify())
        return ReconcileDecision::Ask;

    EntryWhoCatBlock& whoCat = incoming.buffers.whoCat;
    if (incoming.Type() != EntryType::Message) {
        // The importer may keep the other side's version only as an entry of the importer's own.
        incoming.Header().SetOwner(gMemberNumber);
        whoCat.viewers.members.Add(MemberBit(gMemberNumber));
        whoCat.modifiers.members.Add(MemberBit(gMemberNumber));
    } else if (run.changeFlags.Has(ChangedRecipients)) {
        if (!KeepOwnAnswers(existing, incoming))
            return ReconcileDecision::Failed;
    }
    return ReconcileDecision::Ask;
}

ChangeFlags CompareOccurrences(const TOwnImport& run, const TEntry& existing, const TEntry& incoming)
{
    const bool existingRecurs = existing.Header().hasRepeatKey != 0;
    const bool incomingRecurs = incoming.Header().hasRepeatKey != 0;
    if ((!existingRecurs && !incomingRecurs) || existing.IsMultiDay() || incoming.IsMultiDay())
        return {};
    if (existingRecurs != incomingRecurs)
        return ChangedRecurrence;

    const auto series = run.Session().repeatTable.ReadSeries(existing.SeriesOf());
    if (!series) {
        ErrorCode = Error::None;
        return ChangedRecurrence;
    }
    const bool same =
        !run.occurrenceList.empty() && EncodeOccurrenceListImage(series->list) == run.occurrenceList;
    return same ? ChangeFlags{} : ChangeFlags{ChangedRecurrence};
}

}  // namespace qv
