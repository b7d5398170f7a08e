#pragma once

#include "entries/Change.h"
#include "entries/EntryBuffers.h"
#include "storage/UndoLog.h"
#include "storage/keyindex/KeyIndex.h"

#include <list>

namespace qv {

class TDatabaseSession;

/// Puts one entry's keys into the indexes and takes them out, noting in the log how to take each step back.
/// Entries are passed as EntryKeys.h asks. The caller holds the entry's modify lock, and never its write
/// lock: readers hold an index while they wait for an entry.
class TKeyChanges {
public:
    TKeyChanges(TDatabaseSession& session, RecordId record, TUndoLog& undo)
        : session_(session), record_(record), undo_(undo)
    {
    }

    /// Goes from the keys of the stored entry, null for a new one, to those of its next version, in every
    /// index but Sent. Gives that version its place among notes or addresses, and keeps the indexes that
    /// decide those places locked for the life of this object, so that nobody sees the key before the
    /// record is written. After a failure, roll the log back before the object goes.
    [[nodiscard]] bool Update(const EntryBuffers* stored, EntryBuffers& next, ChangeFlags changes);

    /// The same for the Sent index, once the recipients are settled.
    [[nodiscard]] bool UpdateSentKey(const EntryBuffers* stored, const EntryBuffers& next);

    /// Takes every key out. One that is missing already counts as removed.
    [[nodiscard]] bool RemoveAll(const EntryBuffers& stored);

    /// Both do nothing when the entry has no key in that index. Adding reports its failures; removing does
    /// not, and gives Error::RecordNotFound for a missing key.
    [[nodiscard]] bool AddIndexKey(const EntryBuffers& entry, IndexKind index);
    [[nodiscard]] bool RemoveIndexKey(const EntryBuffers& entry, IndexKind index);

private:
    using IndexSet = BitSet<2>;

    bool LockOrderIndexes(const IndexSet& indexes);
    bool RemoveOldIndexKeys(const EntryBuffers& stored, const IndexSet& indexes);
    bool RemoveIfPresent(const EntryBuffers& entry, IndexKind index);
    bool TakePlace(EntryBuffers& entry, IndexKind index);

    TDatabaseSession& session_;
    RecordId record_;
    TUndoLog& undo_;
    std::list<TIndexLock> orderLocks_;
};

}  // namespace qv
