#include "entries/keys/KeyChanges.h"

#include "entries/DatabaseSession.h"
#include "entries/FailedStep.h"
#include "entries/keys/EntryKeys.h"
#include "entries/keys/ListOrder.h"
#include "entries/keys/NameOrder.h"

namespace qv {
namespace {

constexpr ChangeFlags kDateChanges{ChangedType, ChangedDate,     ChangedStartTime,
                                   ChangedEnd,  ChangedFinished, ChangedPriority};
constexpr auto kNoticeChanges = ChangeFlags::FromBits(kDateChanges.Bits() | ChangedAdvance);
constexpr ChangeFlags kAddressChanges{ChangedType, ChangedDate, ChangedAddress};
constexpr ChangeFlags kNoteChanges{ChangedType, ChangedDate, ChangedListOrder};

/// How saving treats an index. The numbers are the locations of its error reports.
struct IndexRule {
    IndexKind index;
    ChangeFlags renewedBy;  ///< even when the key stays the same, which moves it behind its equals
    int removing;
    int adding;
    int locking = 0;  ///< not 0 for an index that stays locked until the record is written
    int placing = 0;  ///< not 0 for an index in which the entry must first be given a place
};

/// In the order in which keys are added: the DayAndPerson key holds the number that the Person index gives.
constexpr IndexRule kRules[] = {
    {IndexKind::Modified, kEverythingChanged, 437, 1288},
    {IndexKind::CreationStamp, {}, 437, 1467},
    {IndexKind::DateAndKind, kDateChanges, 2064, 1441},
    {IndexKind::MainDate, kDateChanges, 2074, 1273},
    {IndexKind::AdvanceNotice, kNoticeChanges, 2069, 1262},
    {IndexKind::ScheduleDate, {ChangedType, ChangedDate, ChangedStartTime, ChangedEnd}, 2093, 1294},
    {IndexKind::FinishedTasks, {ChangedType, ChangedFinished, ChangedPriority}, 2106, 1436},
    {IndexKind::OpenTasks, {ChangedType, ChangedDate, ChangedFinished, ChangedPriority}, 2117, 1429},
    {IndexKind::Person, kAddressChanges, 2129, 1360, 1343, 1353},
    {IndexKind::DayAndPerson, kAddressChanges, 2134, 1389, 1486},
    {IndexKind::Organization, kAddressChanges, 2139, 1384, 1367, 1377},
    {IndexKind::Zip, kAddressChanges, 2144, 1424, 1407, 1417},
    {IndexKind::ListOrder, kNoteChanges, 2155, 1323, 1306, 1311},
    {IndexKind::NoteDay, kNoteChanges, 2160, 1328},
};
constexpr IndexRule kSentRule{IndexKind::Sent, {}, 0, 1462};

/// Every workstation takes these in the same order.
constexpr IndexKind kOrderLockSequence[] = {IndexKind::Person, IndexKind::Organization, IndexKind::Zip,
                                            IndexKind::DayAndPerson, IndexKind::ListOrder};

const IndexRule& RuleOf(IndexKind index)
{
    const auto rule = std::ranges::find(kRules, index, &IndexRule::index);
    return rule == std::end(kRules) ? kSentRule : *rule;
}

/// The stored places hold, unless the user has moved the note.
void KeepPlaces(const EntryHeader& stored, EntryHeader& next, ChangeFlags changes)
{
    if (stored.Type() != next.Type())
        return;
    next.address = stored.address;
    if (!changes.Has(ChangedListOrder))
        next.note = stored.note;
}

bool KeysDiffer(const EntryBuffers* stored, const EntryBuffers& next, IndexKind index)
{
    return (stored ? MakeEntryKey(*stored, index) : std::nullopt) != MakeEntryKey(next, index);
}

}  // namespace

bool TKeyChanges::Update(const EntryBuffers* stored, EntryBuffers& next, ChangeFlags changes)
{
    if (stored)
        KeepPlaces(stored->header, next.header, changes);
    if (next.header.Type() == EntryType::Message)
        changes.Set(ChangedDate);

    // The keys themselves have the last word, so that no index depends on the caller's flags being complete.
    for (const IndexKind index : {IndexKind::Person, IndexKind::Organization, IndexKind::Zip})
        if (KeysDiffer(stored, next, index))
            changes.Set(ChangedAddress);

    IndexSet renewed;
    for (const IndexRule& rule : kRules) {
        const bool flagged = changes.HasAny(rule.renewedBy) || rule.index == IndexKind::Modified;
        if (KeysDiffer(stored, next, rule.index) || (flagged && MakeEntryKey(next, rule.index)))
            renewed.Add(static_cast<int>(rule.index));
    }

    if (!LockOrderIndexes(renewed) || (stored && !RemoveOldIndexKeys(*stored, renewed)))
        return false;
    return std::ranges::all_of(kRules, [&](const IndexRule& rule) {
        return !renewed.Has(static_cast<int>(rule.index)) ||
               (TakePlace(next, rule.index) && AddIndexKey(next, rule.index));
    });
}

bool TKeyChanges::UpdateSentKey(const EntryBuffers* stored, const EntryBuffers& next)
{
    return !KeysDiffer(stored, next, IndexKind::Sent) ||
           ((!stored || RemoveIfPresent(*stored, IndexKind::Sent)) && AddIndexKey(next, IndexKind::Sent));
}

bool TKeyChanges::RemoveAll(const EntryBuffers& stored)
{
    IndexSet indexes;
    for (const IndexRule& rule : kRules)
        indexes.Set(static_cast<int>(rule.index), MakeEntryKey(stored, rule.index).has_value());
    const auto remove = [&](const IndexRule& rule) { return RemoveIfPresent(stored, rule.index); };
    return LockOrderIndexes(indexes) && std::ranges::all_of(kRules, remove) && remove(kSentRule);
}

bool TKeyChanges::AddIndexKey(const EntryBuffers& entry, IndexKind index)
{
    const auto key = MakeEntryKey(entry, index);
    if (!key)
        return true;

    TKeyIndex& keys = session_.keyIndex;
    const auto holder = keys.Insert(index, *key, record_);
    if (holder != record_) {
        if (holder)
            ErrorCode = Error::FileCorrupted;
        return ReportFailedStep(RuleOf(index).adding);
    }
    undo_.Add([&keys, index, key, record = record_] { keys.Delete(index, *key, record); });
    return true;
}

bool TKeyChanges::RemoveIndexKey(const EntryBuffers& entry, IndexKind index)
{
    const auto key = MakeEntryKey(entry, index);
    if (!key)
        return true;

    TKeyIndex& keys = session_.keyIndex;
    const TIndexLock lock(keys, index, LockType::Write);
    if (!lock)
        return false;

    // Looked up first for its serial, and because an index without serials would give up another entry's key.
    const auto found = keys.FindExact(*key, record_);
    if (found ? found->entry != record_ : ErrorCode == Error::DatabaseEmpty)
        return Fail(Error::RecordNotFound);
    if (!found || !keys.Delete(*key, record_))
        return false;
    undo_.Add([&keys, index, found] { keys.Reinsert(index, *found); });
    return true;
}

bool TKeyChanges::RemoveIfPresent(const EntryBuffers& entry, IndexKind index)
{
    const TErrorScope scope;
    if (RemoveIndexKey(entry, index))
        return true;
    if (ErrorCode != Error::RecordNotFound)
        return ReportFailedStep(RuleOf(index).removing);
    ErrorCode = Error::None;
    return true;
}

bool TKeyChanges::RemoveOldIndexKeys(const EntryBuffers& stored, const IndexSet& indexes)
{
    for (const IndexRule& rule : kRules) {
        if (!indexes.Has(static_cast<int>(rule.index)) || RemoveIndexKey(stored, rule.index))
            continue;
        // Every live entry has this key, so one without it counts as deleted and not as damaged.
        if (rule.index == IndexKind::Modified && ErrorCode == Error::RecordNotFound)
            return false;
        return ReportFailedStep(rule.removing);
    }
    return true;
}

bool TKeyChanges::LockOrderIndexes(const IndexSet& indexes)
{
    // Renumbering the Person index moves DayAndPerson keys too, whether or not this entry has one.
    const bool isAddress = indexes.Has(static_cast<int>(IndexKind::Person));
    for (const IndexKind index : kOrderLockSequence) {
        const bool needed =
            indexes.Has(static_cast<int>(index)) || (isAddress && index == IndexKind::DayAndPerson);
        if (needed && !orderLocks_.emplace_back(session_.keyIndex, index, LockType::Write))
            return ReportFailedStep(RuleOf(index).locking);
    }
    return true;
}

bool TKeyChanges::TakePlace(EntryBuffers& entry, IndexKind index)
{
    const int location = RuleOf(index).placing;
    if (location == 0 || !MakeEntryKey(entry, index))
        return true;
    const bool placed = index == IndexKind::ListOrder ? MakeListOrderKey(session_, entry, undo_)
                                                      : MakeNameOrderNumber(session_, entry, index, undo_);
    return placed || ReportFailedStep(location);
}

}  // namespace qv
