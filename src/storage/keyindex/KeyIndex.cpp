/*
 * Wraps every walk, count and change of an index in a lock and a freshly loaded root. Reading does
 * so for the current index, and Changing for a named one, which it makes current. Both lock
 * through TIndexLock, whose call to Lock ends in Refresh when the index was not locked yet, so
 * that changes by others are noticed by the change counter. held_ records the locks that Lock
 * took, and TIndexLock gives back only one that it took itself.
 */
#include "storage/keyindex/KeyIndex.h"

#include "storage/Error.h"
#include "storage/keyindex/KeyInsertion.h"
#include "storage/keyindex/KeyRemoval.h"
#include "storage/keyindex/TreeChange.h"

#include <tuple>
#include <utility>

namespace qv {

/// Runs an operation on the current index, locked and with its root at hand.
template <class Operation>
std::invoke_result_t<Operation> TKeyIndex::Reading(Operation operation)
{
    if (!tree_.IsLoaded())
        return Fail(Error::InternalCorruption);
    const TIndexLock lock(*this, tree_.Index(), LockType::Read);
    // The root is loaded after the lock is taken, because locking may replace the cached header.
    // The empty result is false or nullopt, depending on the operation.
    if (!lock || !tree_.LoadRoot())
        return {};
    return operation();
}

/// Runs an operation that gives the key it has put in or taken out, and leaves the cursor there.
template <class Operation>
std::optional<RecordId> TKeyIndex::Changing(IndexKind index, Operation operation)
{
    TIndexLock lock(*this, index, LockType::Write);
    if (!lock)
        return std::nullopt;
    // A lock that was already held serves whatever its type, so the TIndexLock above may rest on a
    // read lock alone. This stops the change before the tree is touched.
    if (GetRecordLockState(database_, Mapper::Misc, HeaderRecordOf(index)) != LockType::Write)
        return Fail(Error::LockFailed);

    const std::optional<IndexItem> item = tree_.LoadRoot() ? operation() : std::nullopt;
    if (!item) {
        const TKeepError keep;
        cursor_.Drop();
        // Loading again discards whatever the failed operation left in the cached tree. It happens
        // while the index is still locked, and the first error is kept.
        std::ignore = tree_.Load(index);
        return std::nullopt;
    }
    // After a deletion the key is gone, and the cursor stands in the gap it left: Next gives the
    // key that followed it.
    cursor_.MoveTo(item->key);
    return lock.Release() ? std::optional(item->entry) : std::nullopt;
}

TKeyIndex::TKeyIndex(TDatabase& database) : database_(database) {}

void TKeyIndex::Reset()
{
    // The locks are only forgotten here, not released.
    held_.fill(LockType::None);
    tree_.Unload();
    cursor_.Drop();
    positions_.Reset();
}

std::optional<IndexKind> TKeyIndex::CurrentIndex() const
{
    return tree_.IsLoaded() ? std::optional(tree_.Index()) : std::nullopt;
}

LockType TKeyIndex::LockHeld(IndexKind index) const
{
    // Whoever releases the header record directly has released this lock too.
    const LockType held = held_[static_cast<std::size_t>(index)];
    const bool stands = held != LockType::None &&
                        GetRecordLockState(database_, Mapper::Misc, HeaderRecordOf(index)) != LockType::None;
    return stands ? held : LockType::None;
}

bool TKeyIndex::Lock(IndexKind index, LockType type)
{
    if (type != LockType::Read && type != LockType::Write)
        return Fail(Error::InternalCorruption);
    // A held lock is not changed from read to write. The header is read again only when another
    // index has become current in the meantime.
    if (LockHeld(index) != LockType::None)
        return CurrentIndex() == index || Refresh(index);

    TRecordLock lock(database_, Mapper::Misc, HeaderRecordOf(index), type);
    if (!lock || !Refresh(index))
        return false;
    // Until this call the lock ends with the scope, so a failed Refresh does not leave the header
    // record locked.
    lock.Keep();
    held_[static_cast<std::size_t>(index)] = type;
    return true;
}

bool TKeyIndex::Unlock(IndexKind index)
{
    const bool held = LockHeld(index) != LockType::None;
    // Cleared before the record is unlocked, so the index counts as unlocked even if that fails. A
    // record that the caller has already released is not unlocked twice.
    held_[static_cast<std::size_t>(index)] = LockType::None;
    return !held || UnlockRecord(database_, Mapper::Misc, HeaderRecordOf(index));
}

bool TKeyIndex::Select(IndexKind index)
{
    // Taking the lock is what makes the index current and up to date. Release then leaves alone a
    // lock that was held before.
    TIndexLock lock(*this, index, LockType::Read);
    return lock && lock.Release();
}

/// Makes a locked index current. What is cached stays in use as long as the change counter stands.
bool TKeyIndex::Refresh(IndexKind index)
{
    if (CurrentIndex() != index) {
        cursor_.Drop();
        return tree_.Load(index);
    }

    const auto counter = ReadChangeCounter(database_, index);
    if (!counter) {
        tree_.Unload();
        return false;
    }
    if (*counter == tree_.Header().changeCounter)
        return true;
    // If the cached counter is 7 and the file says 8, the place may be wrong but the key is still
    // good. The next step looks the key up again.
    cursor_.ForgetPlace();
    return tree_.Load(index);
}

std::optional<std::uint32_t> TKeyIndex::ReadHeaderWord(IndexKind index)
{
    // Under a lock the cached header is as good as the file, and a read is saved.
    if (CurrentIndex() == index && LockHeld(index) != LockType::None)
        return tree_.Header().changeCounter;
    return ReadChangeCounter(database_, index);
}

bool TKeyIndex::Touch(IndexKind index)
{
    const TRecordLock lock(database_, Mapper::Misc, HeaderRecordOf(index), LockType::Write);
    // A separate tree is used, so touching another index leaves the current one and its cursor
    // alone. If it is the current one, Refresh sees the raised counter and loads it again.
    TKeyTree tree(database_);
    return lock && tree.Load(index) && TTreeChange(tree).Commit() &&
           (CurrentIndex() != index || Refresh(index));
}

TWalkFilter TKeyIndex::Filter(Skip skip) const
{
    // Made anew for each operation, because a filter points into the current search and remembers
    // whether the counts were checked.
    return skip == Skip::Hidden ? TWalkFilter(positions_.Counts()) : TWalkFilter();
}

std::optional<IndexItem> TKeyIndex::Find(const IndexKey& key, Skip skip)
{
    return Reading([&] { return cursor_.Find(key, Filter(skip)); });
}

std::optional<IndexItem> TKeyIndex::Next(const IndexKey& key, Skip skip)
{
    return Reading([&] {
        const TWalkFilter filter = Filter(skip);
        const auto item = cursor_.Find(key, filter);
        // Only an exact hit can come back hidden from Find, since keys reached by walking have
        // passed the filter.
        return item && !filter.Admits(item->entry) ? cursor_.Next(filter) : item;
    });
}

std::optional<IndexItem> TKeyIndex::Next(Skip skip)
{
    return Reading([&] { return cursor_.Next(Filter(skip)); });
}

std::optional<IndexItem> TKeyIndex::Prev(Skip skip)
{
    return Reading([&] { return cursor_.Prev(Filter(skip)); });
}

std::optional<IndexItem> TKeyIndex::FindFirstEqual(const IndexKey& key)
{
    return Reading([&] { return cursor_.FindFirstEqual(key); });
}

std::optional<IndexItem> TKeyIndex::FindExact(const IndexKey& key, RecordId entry)
{
    return Reading([&] { return cursor_.FindExact(key, entry); });
}

std::optional<RecordId> TKeyIndex::Insert(const IndexKey& key, RecordId entry)
{
    return tree_.IsLoaded() ? Insert(tree_.Index(), key, entry) : Fail(Error::InternalCorruption);
}

std::optional<RecordId> TKeyIndex::Insert(IndexKind index, const IndexKey& key, RecordId entry)
{
    return Changing(index, [&] { return InsertKey(tree_, {entry, key}); });
}

std::optional<RecordId> TKeyIndex::Reinsert(IndexKind index, const IndexItem& item)
{
    return Changing(index, [&] { return ReinsertKey(tree_, item); });
}

std::optional<RecordId> TKeyIndex::Delete(const IndexKey& key, RecordId entry)
{
    return tree_.IsLoaded() ? Delete(tree_.Index(), key, entry) : Fail(Error::InternalCorruption);
}

std::optional<RecordId> TKeyIndex::Delete(IndexKind index, const IndexKey& key, RecordId entry)
{
    return Changing(index, [&] {
        const auto item = cursor_.FindExact(key, entry);
        // Place is valid only after a hit, and FindExact has just put the cursor on the key to be
        // removed.
        return item && RemoveKey(tree_, cursor_.Place()) ? item : std::nullopt;
    });
}

bool TKeyIndex::SwitchIndex(std::optional<IndexKind> from, std::optional<IndexKind> to)
{
    // The old lock goes first, so when the new one cannot be had, neither index is locked.
    if (from && !Unlock(*from))
        return false;
    if (!to)
        return true;
    if (!Lock(*to, LockType::Read))
        return false;
    positions_.SetRangeBase(0);
    positions_.Recount();
    return true;
}

void TKeyIndex::BuildVisibleMask()
{
    const TKeepError keep;
    if (!tree_.IsLoaded())
        return;
    // Without the lock the old counts stay. Walks notice by themselves when counts no longer fit.
    if (const TIndexLock lock(*this, tree_.Index(), LockType::Read); lock)
        positions_.Recount();
}

std::optional<KeyPosition> TKeyIndex::Position(const IndexKey& key)
{
    // A plain Next or Prev fails after this until a search by key has placed the cursor again.
    cursor_.Drop();
    return Reading([&] { return positions_.Position(key); });
}

bool TKeyIndex::CountRange(const IndexKey& a, const IndexKey& b)
{
    cursor_.Drop();
    return Reading([&] { return positions_.CountRange(a, b); });
}

std::optional<NthItem> TKeyIndex::GetNth(int n)
{
    cursor_.Drop();
    return Reading([&] { return positions_.GetNth(n); });
}

void TKeyIndex::DropVisible(RecordId entry)
{
    const TKeepError keep;
    Reading([&] {
        positions_.DropVisible(entry);
        // Reading needs a result type that can also say failure; the value itself is not used.
        return true;
    });
}

// owned_ must be set before locked_, and members are initialized in the order of their
// declaration. If Lock ran first, LockHeld would find the new lock, owned_ would be false, and the
// lock would outlast the scope.
TIndexLock::TIndexLock(TKeyIndex& keys, IndexKind index, LockType type)
    : keys_(keys), index_(index), owned_(keys.LockHeld(index) == LockType::None),
      locked_(keys.Lock(index, type))
{
}

TIndexLock::~TIndexLock()
{
    const TKeepError keep;
    Release();
}

bool TIndexLock::Release()
{
    // Clearing the flag first makes a second call do nothing, so the destructor may follow an
    // early release.
    const bool locked = std::exchange(locked_, false);
    return !locked || !owned_ || keys_.Unlock(index_);
}

bool ClearEndOfIndex()
{
    // Any other error is left in place for the caller to report. With no error pending the answer
    // is false too, so ask only after an empty result.
    if (ErrorCode != Error::RecordNotFound && ErrorCode != Error::DatabaseEmpty)
        return false;
    ErrorCode = Error::None;
    return true;
}

}  // namespace qv
