/*
 * Settles, before an entry dialog runs, what it edits and under which lock. OpenForEdit makes a
 * new entry or passes an existing record to OpenExisting, which takes the entry over from the view
 * or reads it, checks the rights, locks it and, where it repeats, may ask for an occurrence.
 * OpenedEntry::locked and the entry's lockHeld record the same lock and must agree until
 * ReleaseEdit gives it back.
 */
#include "editing/entry/EntryOpening.h"

#include "editing/recurrence/OccurrenceChoice.h"
#include "entries/DatabaseSession.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"

namespace qv {
namespace {

// Record 0 stands for no lock, so OpenedEntry::locked can be passed as it is.
void Unlock(TEntry& entry, RecordId record)
{
    if (record != 0)
        UnlockRecordIfHeld(entry.Session().engine, Mapper::Entry, record);
}

/// The old copy of a handed-over entry is the one stored, so that the text typed in the view counts as a
/// change.
void KeepStoredCopy(TEntry& entry, RecordId record)
{
    // A second TEntry does the reading, since reading into the entry itself would overwrite the
    // typed text.
    TEntry stored(entry.Session(), entry.viewType, entry.viewParam);
    if (stored.Read(record, ReadMode::Full, LockType::None)) {
        entry.oldBuffers = stored.buffers;
    } else {
        // Opening goes on without the stored copy: the error is dropped and the entry as handed
        // over becomes its own original.
        ErrorCode = Error::None;
        entry.SaveOriginal();
    }
}

bool EditedWhole(const TEntry& entry)
{
    const EntryType type = entry.Type();
    return !entry.Header().HasRepeatSlot() || entry.IsMultiDay() || type == EntryType::Note ||
           type == EntryType::Address;
}

std::variant<OpenedEntry, EditResult> ChooseOccurrence(TEntry& entry, OpenedEntry opened,
                                                       TOpenPrompts& prompts)
{
    PackedDateTime proposed = entry.FirstOccurrence();
    const auto view = entry.Session().services.views->Active();
    if (entry.Type() == EntryType::Schedule && view && IsPlanner(view->type))
        proposed = view->date;

    const EditChoice choice = ApplyEditChoice(entry, prompts.AskOccurrence(entry, proposed));
    switch (choice.scope) {
    case EditScope::Cancelled:
        // The lock was taken before the question, and the caller gets no OpenedEntry to release,
        // so it must be given back here.
        Unlock(entry, opened.locked);
        entry.lockHeld = false;
        return EditResult::Cancelled;
    case EditScope::Occurrence:
        // The edit keeps the series' lock until the dialog ends, and the split-off entry is new.
        opened.series = choice.series;
        opened.occurrence = choice.occurrence;
        opened.form = FormOf(entry.Type(), false);
        return opened;
    case EditScope::Series:
        break;
    }
    entry.SaveOriginal();
    return opened;
}

std::variant<OpenedEntry, EditResult> OpenExisting(TEntry& entry, const EditRequest& request,
                                                   TOpenPrompts& prompts)
{
    const RecordId record = request.record;
    TViews& views = *entry.Session().services.views;
    bool handedOver = false;
    if (views.Active()) {
        // The view's own editor gives up this entry, with what was typed and its lock; another entry that it
        // holds is stored first.
        entry.recordId = record;
        switch (views.SaveEditedEntry(entry)) {
        case EditedEntry::Failed:
            return EditResult::Failed;
        case EditedEntry::Stored:
            // An unchanged recordId means that the view held this very entry, and its lock comes
            // along. Another id is the entry that was stored instead: its lock is let go, and the
            // requested one is read below.
            handedOver = entry.recordId == record;
            if (!handedOver)
                Unlock(entry, entry.recordId);
            break;
        case EditedEntry::None:
            break;
        }
    }
    if (!handedOver && !entry.Read(record, ReadMode::Full, LockType::None))
        return EditResult::Failed;

    OpenedEntry opened{.form = FormOf(entry.Type(), request.dialer)};
    // The rights are checked before a lock is taken, so a refusal has only the lock of a
    // handed-over entry to give back.
    if (!entry.CanView()) {
        if (handedOver)
            Unlock(entry, record);
        prompts.NoViewingRights();
        return EditResult::Cancelled;
    }

    if (!entry.CanModify()) {
        if (handedOver)
            Unlock(entry, record);
        opened.mayModify = false;
        entry.SaveOriginal();
        return opened;
    }
    if (handedOver) {
        opened.locked = record;
        entry.lockHeld = true;
        KeepStoredCopy(entry, record);
        return opened;
    }

    // The record may have changed since the first read, so the form is worked out again from what
    // is read here with the lock.
    if (entry.ReadUnlessLocked(record)) {
        opened.locked = record;
        entry.lockHeld = true;
        opened.form = FormOf(entry.Type(), request.dialer);
        if (!EditedWhole(entry))
            return ChooseOccurrence(entry, opened, prompts);
        entry.SaveOriginal();
        return opened;
    }
    if (ErrorCode != Error::LockFailed)
        return EditResult::Failed;

    // Someone else edits it, or the indexer has it: it can still be looked at.
    ErrorCode = Error::None;
    if (!entry.Read(record, ReadMode::Full, LockType::None)) {
        Unlock(entry, record);
        return EditResult::Failed;
    }
    if (!prompts.OfferReadOnly())
        return EditResult::Cancelled;
    opened.mayModify = false;
    entry.SaveOriginal();
    return opened;
}

}  // namespace

EntryType MultipleModifyType(std::optional<ViewType> activeView, EntryType requested)
{
    EntryType type = EntryType::Multiple;
    if (activeView) {
        switch (*activeView) {
        case ViewType::TaskList:
            type = EntryType::Task;
            break;
        case ViewType::Notebook:
            type = EntryType::Note;
            break;
        case ViewType::AddressBook:
            type = EntryType::Address;
            break;
        case ViewType::Messages:
            type = EntryType::Message;
            break;
        default:
            break;
        }
    } else {
        switch (requested) {
        case EntryType::RUrezu:
            type = EntryType::Note;
            break;
        case EntryType::Multiple:
            break;
        default:
            type = requested;
        }
    }

    // The selection outweighs the view and the request: 3 selected entries that are all tasks give
    // Task even in the notebook, while 2 tasks and a note match no count of 3 and keep the type
    // from above. Without the test of count, an empty selection would match 0 == 0 and give
    // Schedule.
    const int count = gSelection.Count();
    for (const EntryType only :
         {EntryType::Schedule, EntryType::Message, EntryType::Note, EntryType::Task, EntryType::Address}) {
        if (count > 0 && gSelection.CountOf(only) == count)
            return only;
    }
    return type;
}

std::variant<OpenedEntry, EditResult> OpenForEdit(TEntry& entry, const EditRequest& request,
                                                  TOpenPrompts& prompts)
{
    if (request.record != 0)
        return OpenExisting(entry, request, prompts);

    EntryType type = request.type;
    if (request.multipleModify) {
        const auto view = entry.Session().services.views->Active();
        type = MultipleModifyType(view ? std::optional(view->type) : std::nullopt, request.type);
    }
    entry.InitNew(type);
    entry.buffers.recurrence.last = MaxDate;

    OpenedEntry opened{.form = request.multipleModify ? EntryForm::Multiple : FormOf(type, false),
                       .multipleModify = request.multipleModify};
    if (request.multipleModify) {
        // The template starts with nobody and nothing, so that only what the user picks is applied.
        entry.buffers.whoCat = {};
        // PlanOf later takes the names to remove and the viewers' choice from this saved copy. It
        // has to exist, and it is made after whoCat was emptied so that nothing is removed
        // unasked.
        entry.SaveOriginal();
        entry.Header().SetType(type);
        if (type != EntryType::Multiple)
            opened.form = FormOf(type, false);
    }
    return opened;
}

void ReleaseEdit(TEntry& entry, OpenedEntry& opened)
{
    Unlock(entry, opened.locked);
    // A second call then finds 0 and unlocks nothing.
    opened.locked = 0;
    entry.lockHeld = false;
}

}  // namespace qv
