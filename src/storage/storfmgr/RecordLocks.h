#pragma once

#include "storage/LockTable.h"
#include "storage/RegionLock.h"
#include "storage/storfmgr/Database.h"

// A workstation's locks on one record nest and are counted. Two rules shape all callers:
//  - A write lock on top of a modify lock resets the count to 1, so that one release ends both. Writing a
//    record therefore ends the modify lock under which it was read. A write lock taken beforehand survives
//    the write.
//  - A record that this workstation has read-locked cannot be locked for more.
// Record locks are always taken before mapper header locks, and nobody waits for a record while holding a
// header.

namespace qv {

enum class LockType : std::uint8_t {
    None = 0,
    Read = 1,    ///< keeps writers out
    Write = 2,   ///< keeps everyone out; includes Modify
    Modify = 3,  ///< announces a write: others may read, but not announce one of their own
};

/// Waits or fails (Error::LockFailed) as gLockMode says.
[[nodiscard]] bool LockRecord(TDatabase& database, Mapper mapper, RecordId record, LockType type);

/// Releases one level, and at the last level all of the record's locks. Releasing a lock that is not held is
/// reported as an internal error.
bool UnlockRecord(TDatabase& database, Mapper mapper, RecordId record);

/// Like UnlockRecord, but the last level keeps the modify lock.
bool UnlockRecordWrite(TDatabase& database, Mapper mapper, RecordId record);

/// For clean-up: UnlockRecord if any lock is held, with ErrorCode left as it is.
void UnlockRecordIfHeld(TDatabase& database, Mapper mapper, RecordId record);

LockType GetRecordLockState(const TDatabase& database, Mapper mapper, RecordId record);

/// The header lock guards a mapper's header and its stores' free lists. It does not nest. Taking it reads the
/// header afresh.
[[nodiscard]] bool LockMapperHeader(TDatabase& database, Mapper mapper);
bool UnlockMapperHeader(TDatabase& database, Mapper mapper);

/// Drops the bookkeeping of the record locks that closing a database has freed.
void ForgetLocksOfClosedFiles();

enum class Asking { Silently, OfferRetry };

/// Whether ten more locks can be placed. A transaction asks before it starts rather than fail half-way. A
/// refusal clears ErrorCode: there is nothing left to report.
bool CheckFileLocksAvailable(TDatabase& database, Asking asking);

/// Holds one record's lock until it goes out of scope, unless a write has ended it by then. Test it before
/// use: when the lock was refused it is false and ErrorCode says why.
class TRecordLock {
public:
    TRecordLock(TDatabase& database, Mapper mapper, RecordId record, LockType type);
    TRecordLock(const TRecordLock&) = delete;
    TRecordLock& operator=(const TRecordLock&) = delete;
    ~TRecordLock() { Release(); }

    explicit operator bool() const { return held_; }

    /// Releases early. ErrorCode stays as it is.
    void Release();

    /// Leaves the lock to the caller's caller.
    void Keep() { held_ = false; }

private:
    TDatabase& database_;
    Mapper mapper_;
    RecordId record_;
    bool held_;
    LockTicket ticket_;
};

}  // namespace qv
