#include "session/Purge.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/save/DeleteEntry.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"

namespace qv {

namespace {

constexpr int kDaysKept = 60;

/// The index is free again before the first entry is locked, as saving needs it to be.
TEntryBitmap FindCandidates(TDatabaseSession& session, PackedDateTime cutoff)
{
    TEntryBitmap candidates;
    const auto notKept = ReadEntrySet(session.engine, misc::kNotKeptSet, LockType::Read);
    if (!notKept || notKept->IsEmpty())
        return candidates;

    SearchResult search{*notKept};
    const TScopedValue onlyNotKept(gCurrentSearch, &search);
    TKeyIndex& index = session.keyIndex;
    const TIndexLock lock(index, IndexKind::ScheduleDate, LockType::Read);
    for (auto item = lock ? index.Next({}, Skip::Hidden) : std::nullopt;
         item && CompareDates(GetKeyDate(item->key), cutoff) < 0; item = index.Next(Skip::Hidden))
        candidates.Add(item->entry);
    return candidates;
}

/// The set and the index may be out of date. Only the entry itself can say that it is to go.
bool HasExpired(const EntryHeader& header, PackedDateTime cutoff)
{
    return header.Type() == EntryType::Schedule && !header.typeByte.Has(TypeFlag::Keep) &&
           !header.HasRepeatSlot() && header.mainDate.IsDated() && CompareDates(header.mainDate, cutoff) < 0;
}

void PurgeEntry(TDatabaseSession& session, RecordId record, PackedDateTime cutoff)
{
    TEntry entry(session);
    if (!entry.ReadUnlessLocked(record))
        return;
    DeleteOptions options;
    if (HasExpired(entry.Header(), cutoff))
        std::ignore = DeleteEntry(entry, options);
    else
        UnlockRecord(session.engine, Mapper::Entry, record);
}

}  // namespace

void PurgeOldEntries(TDatabaseSession& session)
{
    const TKeepError keep;
    const TBusyScope busy(*session.services.frame);
    const TBatchWrite batch;
    const PackedDateTime cutoff = AddDays(gNow, -kDaysKept);
    for (const int record : FindCandidates(session, cutoff).Elements())
        PurgeEntry(session, record, cutoff);
}

}  // namespace qv
