#include "entries/save/EntryTransaction.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/sets/EntrySets.h"
#include "entries/words/WordList.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/StoreSpace.h"

namespace qv {
namespace {

constexpr int kAtRemoveSeries = 700;
constexpr int kAtAllocateOldWords = 887;

/// Keeps readers off a record that is locked for modifying, and leaves that lock in place afterwards. Without
/// it a write, even one that fails, would end the lock under which the other steps are to be taken back.
bool WhileWriteLocked(TDatabase& engine, Mapper mapper, RecordId record, const std::function<bool()>& work)
{
    if (!LockRecord(engine, mapper, record, LockType::Write))
        return false;
    const bool done = work();
    const TKeepError keep;
    UnlockRecordWrite(engine, mapper, record);
    return done;
}

std::pair<GroupSet, GroupSet> GroupRightsOf(const EntryBuffers* entry)
{
    if (entry == nullptr)
        return {};
    return {entry->whoCat.viewers.groups, entry->whoCat.modifiers.groups};
}

}  // namespace

TEntryTransaction::TEntryTransaction(TDatabaseSession& session) : session_(session)
{
    gMessageQueue.Defer();
}

TEntryTransaction::~TEntryTransaction()
{
    if (committed_)
        return;
    const TKeepError cause;
    const TScopedValue patience(gLockMode, LockMode::Wait);
    RollBack();
    RestoreAlarms();
    Release();
}

void TEntryTransaction::RollBack()
{
    const TScopedValue noNewRoom(gFitTightly, true);
    undo_.RollBack();
}

bool TEntryTransaction::Lock(RecordId record)
{
    TDatabase& engine = session_.engine;
    if (GetRecordLockState(engine, Mapper::Entry, record) == LockType::None &&
        !LockRecord(engine, Mapper::Entry, record, LockType::Modify))
        return false;
    record_ = record;
    keys_.emplace(session_, record, undo_);
    return true;
}

bool TEntryTransaction::Create()
{
    const auto record = AllocateRecord(session_.engine, RecordTypeCode::Entry);
    if (!record)
        return false;
    undo_.Add([this, record] { qv::DeleteRecord(session_.engine, Mapper::Entry, *record); });
    return Lock(*record);
}

bool TEntryTransaction::Open(RecordId record)
{
    if (!IsEntryId(record))
        return Fail(Error::RecordNotFound);
    if (!Lock(record))
        return false;
    stored_ = ReadStoredEntry(session_.engine, record, EntryExtent::Whole, LockType::None);
    if (stored_ && stored_->header.IsOnItsWayOut())
        return Fail(Error::RecordDeleted);
    return stored_ && ReadSeries();
}

bool TEntryTransaction::Open(RecordId record, const EntryHeader& asRead)
{
    if (!Open(record))
        return false;
    const EntryHeader& header = stored_->header;
    if (header.creationStamp != asRead.creationStamp || header.originRecord != asRead.originRecord)
        return Fail(Error::RecordDeleted);
    return true;
}

/// A series that the table has lost is no obstacle: saving stores it anew, and deleting has less to do.
bool TEntryTransaction::ReadSeries()
{
    if (!stored_->header.HasRepeatSlot())
        return true;
    if (!session_.repeatTable.LoadRepeatTable())
        return false;
    series_ = session_.repeatTable.GetSeries({stored_->header.repeatSlot, record_});
    if (series_)
        stored_->recurrence = series_->Info();
    return true;
}

TEntry TEntryTransaction::AsLastSaved() const
{
    TEntry entry(session_);
    entry.recordId = record_;
    entry.buffers = *stored_;
    entry.storedAsAnsi = stored_->header.IsAnsi();
    ConvertToAnsi(entry.buffers);
    entry.SaveOriginal();
    return entry;
}

void TEntryTransaction::NoteSeriesChange()
{
    undo_.Add([this] { static_cast<void>(session_.repeatTable.RestoreSeries(*series_)); });
}

bool TEntryTransaction::UpdateSets(const EntryBuffers* next, SaveMode mode)
{
    // A group that gains its first member has its sets filled from the stored entries, under this table's
    // write lock. That must not happen between our look at the table and our write of the entry.
    if (GroupRightsOf(Stored()) != GroupRightsOf(next) &&
        !groupTableLock_.emplace(session_.engine, Mapper::Misc, kViewGroupSets.record, LockType::Read))
        return false;
    return UpdateUserChangeMaps(session_, record_, Stored(), next, mode, undo_);
}

bool TEntryTransaction::RetireWords(EntryHeader& header)
{
    // The indexer never waits while it holds this lock, so we may wait for it whatever we hold.
    if (!indexerLock_.emplace(session_.engine, Mapper::Misc, misc::kIndexerLock, LockType::Read))
        return false;

    retiredList_ = std::exchange(header.newWordList, 0);
    header.flagByte.Clear(EntryFlag::IndexerProgress);
    header.reserved24 = header.reserved26 = 0;

    // While an entry waits for the indexer, its old list or the lack of one says what the index holds.
    const bool isIndexed = stored_ && retiredList_ == 0 && header.oldWordList == 0;
    return !isIndexed || ListIndexedWords(header);
}

bool TEntryTransaction::ListIndexedWords(EntryHeader& header)
{
    const Bytes words = BuildWordList(*stored_);
    if (words.empty())
        return true;
    const auto list = AddWordList(RecordTypeCode::OldWordList, words);
    if (!list)
        return ReportFailedStep(kAtAllocateOldWords);
    header.oldWordList = *list;
    return true;
}

std::optional<RecordId> TEntryTransaction::AddWordList(RecordTypeCode type, ByteView list)
{
    const auto record = AllocateRecord(session_.engine, type);
    if (!record)
        return std::nullopt;
    undo_.Add([this, record] { qv::DeleteRecord(session_.engine, Mapper::WordList, *record); });
    return list.empty() || WriteWordList(session_.engine, *record, type, list) ? record : std::nullopt;
}

bool TEntryTransaction::PostAlarms(const TEntry& entry)
{
    TAlarms* alarms = session_.services.alarms;
    if (alarms == nullptr)
        return true;
    alarmsChanged_ = true;
    postedAlarms_ = entry;
    return alarms->PostEntryAlarms(entry);
}

bool TEntryTransaction::CancelStoredAlarms()
{
    TAlarms* alarms = session_.services.alarms;
    if (alarms == nullptr || !stored_ || !stored_->header.HasAlarm())
        return true;
    alarmsChanged_ = true;
    return alarms->CancelEntryAlarms(AsLastSaved());
}

/// Not a step of the log, because the alarms of a series are worked out from the restored repeat table.
void TEntryTransaction::RestoreAlarms()
{
    TAlarms* alarms = session_.services.alarms;
    if (postedAlarms_)
        static_cast<void>(alarms->CancelEntryAlarms(*postedAlarms_));
    if (alarmsChanged_ && stored_ && IsAlarmAhead(*stored_))
        static_cast<void>(alarms->PostEntryAlarms(AsLastSaved()));
}

bool TEntryTransaction::WriteEntry(EntryBuffers& entry)
{
    return Conclude(entry.header.HasRepeatSlot() && !entry.header.IsOnItsWayOut(),
                    [&] { return WriteStoredEntry(session_.engine, record_, entry); });
}

bool TEntryTransaction::WriteHeader(const EntryHeader& header)
{
    return Conclude(header.HasRepeatSlot() && !header.IsOnItsWayOut(),
                    [&] { return WriteStoredHeader(session_.engine, record_, header); });
}

bool TEntryTransaction::DeleteRecord()
{
    return Conclude(false, [&] { return qv::DeleteRecord(session_.engine, Mapper::Entry, record_); });
}

bool TEntryTransaction::Conclude(bool staysSeries, const std::function<bool()>& write)
{
    if (series_ && !staysSeries)
        return RemoveSeriesAnd(write);
    return WhileWriteLocked(session_.engine, Mapper::Entry, record_, write);
}

/// Nobody may read the entry while it names a series that is gone, nor take the slot before the record is
/// written.
bool TEntryTransaction::RemoveSeriesAnd(const std::function<bool()>& write)
{
    TDatabase& engine = session_.engine;
    if (!LockRecord(engine, Mapper::Misc, misc::kRepeatTable, LockType::Modify))
        return false;
    const TScopeGuard unlock([&] { UnlockRecordIfHeld(engine, Mapper::Misc, misc::kRepeatTable); });

    const auto removeAndWrite = [&]() -> bool {
        TRepeatTable& table = session_.repeatTable;
        if (!table.RemoveRepeatKey({series_->slot, record_}))
            return ReportFailedStep(kAtRemoveSeries);
        if (write())
            return true;
        const TKeepError cause;
        static_cast<void>(table.RestoreSeries(*series_));
        return false;
    };
    return WhileWriteLocked(engine, Mapper::Entry, record_, [&] {
        return WhileWriteLocked(engine, Mapper::Misc, misc::kRepeatTable, removeAndWrite);
    });
}

void TEntryTransaction::Commit()
{
    committed_ = true;
    undo_.Commit();

    // Should this fail, the list lies unused until the indexer clears them all.
    const TKeepError keep;
    if (retiredList_ != 0 && retiredList_ != NoListsMark(session_.engine))
        qv::DeleteRecord(session_.engine, Mapper::WordList, retiredList_);
    Release();
}

void TEntryTransaction::Release()
{
    groupTableLock_.reset();
    indexerLock_.reset();
    keys_.reset();
    UnlockRecordIfHeld(session_.engine, Mapper::Entry, record_);
    gMessageQueue.Flush();
}

bool IsAlarmAhead(const EntryBuffers& entry)
{
    const EntryHeader& header = entry.header;
    if (!header.HasAlarm())
        return false;
    if (header.HasRepeatSlot())
        return CompareDates(entry.recurrence.last, GetPackedNow()) >= 0;
    return header.mainDate.WithMinute(header.alarm.Minute()) >= GetPackedNow();
}

}  // namespace qv
