#pragma once

#include "storage/keyindex/KeyCursor.h"
#include "storage/keyindex/KeyPositions.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/storfmgr/RecordLocks.h"

#include <array>
#include <optional>
#include <type_traits>

namespace qv {

/// Whether a walk passes over the entries that are not in gCurrentSearch.
enum class Skip { Nothing, Hidden };

/// Serves the fifteen indexes of a database, one at a time: the current one.
///
/// An operation that finds its index unlocked locks it for its own duration, and so does one whose caller has
/// locked the header record directly; either way it sees the other workstations' latest changes. Without a
/// current index it fails with Error::InternalCorruption. Damaged records give Error::FileCorrupted.
class TKeyIndex {
public:
    explicit TKeyIndex(TDatabase& database);
    TKeyIndex(const TKeyIndex&) = delete;
    TKeyIndex& operator=(const TKeyIndex&) = delete;

    /// Forgets all that it knew of the files, its locks included. For when another database is opened.
    void Reset();

    /// With none, counts and positions are those of the stored keys alone. Reset leaves it in place.
    void SetOccurrenceSource(TOccurrenceSource* source) { positions_.SetOccurrenceSource(source); }

    std::optional<IndexKind> CurrentIndex() const;

    /// The lock that Lock or SwitchIndex took on the index.
    LockType LockHeld(IndexKind index) const;

    /// Locks the index for reading or writing and makes it current. These locks do not nest: one that is
    /// already held serves, whatever its type. Other indexes stay locked. When the header cannot be read, the
    /// lock is given back and no index is current.
    [[nodiscard]] bool Lock(IndexKind index, LockType type);

    /// Does nothing when Lock took none. The current index and the cursor stay.
    bool Unlock(IndexKind index);

    /// Makes the index current, as it now stands in the file, without keeping a lock. For callers that hold
    /// header records (HeaderRecordOf) locked themselves.
    [[nodiscard]] bool Select(IndexKind index);

    /// The index's change counter.
    std::optional<std::uint32_t> ReadHeaderWord(IndexKind index);

    /// Counts a change without making one, so that every workstation reads the index again.
    bool Touch(IndexKind index);

    // Walking. An empty index gives Error::DatabaseEmpty; either end gives Error::RecordNotFound and leaves
    // the cursor just beyond it, so that a step back gives the last or first key. The cursor keeps its place
    // when the index changes, and is dropped when another index becomes current.

    /// The first key that is not below the given one. An exact hit counts even when it is hidden.
    std::optional<IndexItem> Find(const IndexKey& key, Skip skip);

    /// Like Find, but an exact hit is skipped like any other key.
    std::optional<IndexItem> Next(const IndexKey& key, Skip skip);

    /// One step from the cursor; Error::InternalCorruption when there is none.
    std::optional<IndexItem> Next(Skip skip);
    std::optional<IndexItem> Prev(Skip skip);

    /// The first key with the same compared bytes.
    std::optional<IndexItem> FindFirstEqual(const IndexKey& key);

    /// The entry's key among the equal ones. In an index without a serial the key alone decides.
    std::optional<IndexItem> FindExact(const IndexKey& key, RecordId entry);

    // Changing. A failure leaves the index as it was and drops the cursor. An index that this workstation has
    // locked for reading cannot be changed (Error::LockFailed). Naming an index makes it current.

    /// Gives the entry that has the key now: another one when an index without a serial already held it. A
    /// new key comes with serial 0. An index that has no page left tells the user and gives
    /// Error::WriteFailed.
    std::optional<RecordId> Insert(const IndexKey& key, RecordId entry);
    std::optional<RecordId> Insert(IndexKind index, const IndexKey& key, RecordId entry);

    /// Takes a Delete back: the item, as FindExact gave it, returns to its place among the equal keys.
    std::optional<RecordId> Reinsert(IndexKind index, const IndexItem& item);

    /// Removes the key that FindExact finds, and gives its entry.
    std::optional<RecordId> Delete(const IndexKey& key, RecordId entry);
    std::optional<RecordId> Delete(IndexKind index, const IndexKey& key, RecordId entry);

    // Counting, for scroll bars. The items are the visible entries merged with their occurrences as a forward
    // walk lists them, counted from 1. Position, CountRange and GetNth need a current search
    // (Error::Internal) and drop the cursor.

    /// Unlocks one index, read-locks another, and counts its items with RangeBase 0.
    bool SwitchIndex(std::optional<IndexKind> from, std::optional<IndexKind> to);

    /// Counts the current index's items under the current search. That also lets walks pass over whole
    /// leaves, for as long as neither has changed.
    void BuildVisibleMask();

    std::optional<KeyPosition> Position(const IndexKey& key);

    /// Makes RangeBase the number of items before the lower key, and VisibleCount the number from there up to
    /// the higher key.
    bool CountRange(const IndexKey& a, const IndexKey& b);

    /// The n-th item after RangeBase, or the nearest there is; Error::RecordNotFound when there is none.
    std::optional<NthItem> GetNth(int n);

    /// Takes an entry out of the counts and out of the current search.
    void DropVisible(RecordId entry);

    int VisibleCount() const { return positions_.VisibleCount(); }
    int RangeBase() const { return positions_.RangeBase(); }
    void SetRangeBase(int base) { positions_.SetRangeBase(base); }

private:
    bool Refresh(IndexKind index);
    TWalkFilter Filter(Skip skip) const;

    template <class Operation>
    std::invoke_result_t<Operation> Reading(Operation operation);
    template <class Operation>
    std::optional<RecordId> Changing(IndexKind index, Operation operation);

    TDatabase& database_;
    std::array<LockType, kIndexCount> held_{};
    TKeyTree tree_{database_};
    TKeyCursor cursor_{tree_};
    TKeyPositions positions_{tree_};
};

/// Makes an index current and keeps it locked until the end of the scope. A lock that the key index held
/// already is left alone. Test it before use: when it is false, ErrorCode says why.
class TIndexLock {
public:
    TIndexLock(TKeyIndex& keys, IndexKind index, LockType type);
    TIndexLock(const TIndexLock&) = delete;
    TIndexLock& operator=(const TIndexLock&) = delete;
    ~TIndexLock();

    explicit operator bool() const { return locked_; }

    /// Releases early, for callers that must know whether that worked. The destructor keeps ErrorCode.
    bool Release();

private:
    TKeyIndex& keys_;
    IndexKind index_;
    bool owned_;
    bool locked_;
};

/// After a seek or step that gave nothing: whether that was only because there is no such key. If so,
/// ErrorCode is cleared.
bool ClearEndOfIndex();

}  // namespace qv
