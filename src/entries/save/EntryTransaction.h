#pragma once

#include "entries/Entry.h"
#include "entries/FailedStep.h"
#include "entries/keys/KeyChanges.h"
#include "entries/recurrence/Series.h"
#include "entries/save/SaveEntry.h"

#include <functional>

namespace qv {

/// One change of one entry, made whole or not at all.
///
/// Every step notes in Undo() how to take it back, and the last one is a single write of the record. A
/// transaction that ends without Commit takes its steps back. Either way it ends the entry's modify lock,
/// also one that the caller took. Message boxes wait until then, so that no other workstation waits for a
/// click.
///
/// Locks are taken in this order: the entry for modifying, indexes, the indexer's record, the repeat table
/// for modifying, the entry for writing. Readers hold an index while they wait for an entry or the repeat
/// table, so no index is touched while either of those is locked for writing.
class TEntryTransaction {
public:
    explicit TEntryTransaction(TDatabaseSession& session);
    TEntryTransaction(const TEntryTransaction&) = delete;
    TEntryTransaction& operator=(const TEntryTransaction&) = delete;
    ~TEntryTransaction();

    // One of these comes first.

    [[nodiscard]] bool Create();

    /// Takes the modify lock unless this workstation holds it, and reads the entry as it is stored.
    [[nodiscard]] bool Open(RecordId record);

    /// For callers that work from an earlier read: Error::RecordDeleted when that entry is gone and another
    /// has its number.
    [[nodiscard]] bool Open(RecordId record, const EntryHeader& asRead);

    TDatabaseSession& Session() const { return session_; }
    RecordId Record() const { return record_; }

    /// In the stored character set, with its RecurrenceInfo. Null for a new entry.
    const EntryBuffers* Stored() const { return stored_ ? &*stored_ : nullptr; }
    const std::optional<Series>& StoredSeries() const { return series_; }

    /// The stored entry in ANSI, and its own old copy.
    TEntry AsLastSaved() const;

    // Steps.

    TUndoLog& Undo() { return undo_; }
    TKeyChanges& Keys() { return *keys_; }

    /// Comes before any change of the stored series in the repeat table.
    void NoteSeriesChange();

    /// UpdateUserChangeMaps from the stored entry to the next; null when it is deleted.
    [[nodiscard]] bool UpdateSets(const EntryBuffers* next, SaveMode mode = SaveMode::Ordinary);

    /// Makes the header name the words that the word index holds for the entry, and no words to put in their
    /// place. The stored entry's pending list stays until Commit.
    [[nodiscard]] bool RetireWords(EntryHeader& header);

    /// Comes after RetireWords, which keeps the indexer from clearing a list that no queued entry names yet.
    std::optional<RecordId> AddWordList(RecordTypeCode type, ByteView list);

    /// Both do nothing without mailboxes.
    [[nodiscard]] bool PostAlarms(const TEntry& entry);
    [[nodiscard]] bool CancelStoredAlarms();

    // The last step. The stored series goes with it, unless the entry lives on as a series.

    [[nodiscard]] bool WriteEntry(EntryBuffers& entry);
    [[nodiscard]] bool WriteHeader(const EntryHeader& header);
    [[nodiscard]] bool DeleteRecord();

    /// Makes the change final and releases all locks.
    void Commit();

    /// After Commit and whatever else is to share the flush. The user is told of a failure.
    [[nodiscard]] bool Flush() { return batch_.Commit(); }

private:
    void RollBack();
    bool Lock(RecordId record);
    bool ReadSeries();
    bool ListIndexedWords(EntryHeader& header);
    bool Conclude(bool staysSeries, const std::function<bool()>& write);
    bool RemoveSeriesAnd(const std::function<bool()>& write);
    void RestoreAlarms();
    void Release();

    TDatabaseSession& session_;
    TBatchWrite batch_;
    TUndoLog undo_;
    std::optional<TKeyChanges> keys_;
    std::optional<TRecordLock> indexerLock_;
    std::optional<TRecordLock> groupTableLock_;

    RecordId record_ = 0;
    std::optional<EntryBuffers> stored_;
    std::optional<Series> series_;
    RecordId retiredList_ = 0;
    std::optional<TEntry> postedAlarms_;
    bool alarmsChanged_ = false;
    bool committed_ = false;
};

/// Whether the entry has an alarm that is yet to ring.
bool IsAlarmAhead(const EntryBuffers& entry);

}  // namespace qv
