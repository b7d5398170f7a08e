#pragma once

#include "entries/DatabaseSession.h"
#include "entries/EntryBuffers.h"

namespace qv {

/// An entry of the indexing queue, held for the indexer under its modify lock. Test it before use. Of the
/// three changes only one may be made, as a write ends the lock.
class TQueuedEntry {
public:
    /// Never waits for whoever has the entry. The lists that a change leaves unnamed are added to
    /// `spentLists`, for the caller to delete.
    TQueuedEntry(TDatabaseSession& session, RecordId record, std::vector<RecordId>& spentLists);

    explicit operator bool() const { return entry_.has_value(); }

    /// It is false not by a failure, but because the entry is in use or no longer queued.
    bool IsOutOfReach() const { return outOfReach_; }

    /// The list of the words that the index is to hold; none for a deleted entry.
    Bytes Words() const;

    /// Empty when the entry has none.
    std::optional<Bytes> ReadOldList() const;

    /// The list is not empty.
    [[nodiscard]] bool ReplaceOldList(ByteView words);

    /// For when the index holds exactly Words(). A deleted entry goes for good, and any other leaves the
    /// queue.
    [[nodiscard]] bool Complete();

    /// Nobody may modify the entry then until it is completed.
    void MarkAsFailed();

private:
    bool Lock();
    bool Read();
    bool FindOutIfDeleted(const EntryBuffers& entry);
    bool LeaveQueue();
    void NoteSpent(RecordId list);

    TDatabaseSession& session_;
    TDatabase& database_;
    RecordId record_;
    std::vector<RecordId>& spentLists_;
    std::optional<TRecordLock> lock_;
    std::optional<EntryBuffers> entry_;
    bool isDeleted_ = false;
    bool outOfReach_ = false;
};

}  // namespace qv
