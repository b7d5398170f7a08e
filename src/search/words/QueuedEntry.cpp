#include "search/words/QueuedEntry.h"

#include "entries/EntryRecord.h"
#include "entries/keys/EntryKeys.h"
#include "entries/words/WordList.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/MapperIndex.h"

namespace qv {
namespace {

void NameOldList(EntryHeader& header, RecordId list)
{
    header.oldWordList = list;
    header.reserved24 = header.reserved26 = 0;
    header.flagByte.Set(EntryFlag::IndexerProgress, list != 0 && !header.IsOnItsWayOut());
}

}  // namespace

TQueuedEntry::TQueuedEntry(TDatabaseSession& session, RecordId record, std::vector<RecordId>& spentLists)
    : session_(session), database_(session.engine), record_(record), spentLists_(spentLists)
{
    const TErrorScope scope;
    if (Lock() && Read())
        return;
    outOfReach_ = ErrorCode == Error::LockFailed || ErrorCode == Error::RecordDeleted;
    if (outOfReach_)
        ErrorCode = Error::None;
}

bool TQueuedEntry::Lock()
{
    // A lock of our own editor would be granted again, and ended by our write.
    if (GetRecordLockState(database_, Mapper::Entry, record_) != LockType::None)
        return Fail(Error::LockFailed);
    const TScopedValue impatient(gLockMode, LockMode::FailAtOnce);
    return static_cast<bool>(lock_.emplace(database_, Mapper::Entry, record_, LockType::Modify));
}

bool TQueuedEntry::Read()
{
    const auto index = ReadIndexEntry(database_, Mapper::Entry, record_);
    if (!index)
        return false;
    if (!index->IsQueued())
        return Fail(Error::RecordDeleted);
    auto entry = ReadStoredEntry(database_, record_, EntryExtent::Whole, LockType::None);
    if (!entry || !FindOutIfDeleted(*entry))
        return false;
    entry_ = std::move(entry);
    return true;
}

bool TQueuedEntry::FindOutIfDeleted(const EntryBuffers& entry)
{
    isDeleted_ = entry.header.IsOnItsWayOut();
    const auto key = entry.header.newWordList == NoListsMark(database_) && entry.header.oldWordList == 0
                         ? MakeEntryKey(entry, IndexKind::Modified)
                         : std::nullopt;
    if (!key)
        return true;

    // Earlier versions put that mark on live entries too. Those have their keys.
    const TScopedValue impatient(gLockMode, LockMode::FailAtOnce);
    if (!session_.keyIndex.Select(IndexKind::Modified))
        return false;
    if (session_.keyIndex.FindExact(*key, record_))
        return true;
    isDeleted_ = ClearEndOfIndex();
    return isDeleted_;
}

// From the text and not from the pending list, which may be missing or stale after a crash inside a save. The
// scan goes by the text too, so indexing changes no answer.
Bytes TQueuedEntry::Words() const
{
    return isDeleted_ ? Bytes{} : BuildWordList(*entry_);
}

std::optional<Bytes> TQueuedEntry::ReadOldList() const
{
    if (entry_->header.oldWordList == 0)
        return Bytes{};
    auto list = ReadRecord(database_, Mapper::WordList, entry_->header.oldWordList, LockType::None);
    if (list && !list->empty() && list->back() != 0)
        return Fail(Error::FileCorrupted);
    return list;
}

// Into a new record, so that the write of the header is the one moment of change.
bool TQueuedEntry::ReplaceOldList(ByteView words)
{
    const auto list = AllocateRecord(database_, RecordTypeCode::OldWordList);
    if (!list)
        return false;
    EntryHeader header = entry_->header;
    NameOldList(header, *list);
    const bool replaced = WriteWordList(database_, *list, RecordTypeCode::OldWordList, words) &&
                          WriteStoredHeader(database_, record_, header);
    NoteSpent(replaced ? entry_->header.oldWordList : *list);
    return replaced;
}

bool TQueuedEntry::Complete()
{
    if (!(isDeleted_ ? DeleteRecord(database_, Mapper::Entry, record_) : LeaveQueue()))
        return false;
    NoteSpent(entry_->header.newWordList);
    NoteSpent(entry_->header.oldWordList);
    return true;
}

bool TQueuedEntry::LeaveQueue()
{
    // A lock of this kind outlasts a failed write, for the mark that follows it.
    const TRecordLock writing(database_, Mapper::Entry, record_, LockType::Write);
    if (!writing)
        return false;

    EntryBuffers indexed = *entry_;
    NameOldList(indexed.header, 0);
    indexed.header.newWordList = 0;
    indexed.header.flagByte.Clear(EntryFlag::IndexerFailed);
    if (WriteStoredEntry(database_, record_, indexed))
        return true;
    if (ErrorCode == Error::WriteFailed)
        MarkAsFailed();
    return false;
}

void TQueuedEntry::MarkAsFailed()
{
    // To earlier versions, this mark on a deleted entry says that the record is to stay.
    if (isDeleted_)
        return;
    const TKeepError cause;
    entry_->header.flagByte.Set(EntryFlag::IndexerFailed);
    static_cast<void>(WriteStoredHeader(database_, record_, entry_->header));
}

void TQueuedEntry::NoteSpent(RecordId list)
{
    if (list != 0 && list != NoListsMark(database_))
        spentLists_.push_back(list);
}

}  // namespace qv
