#pragma once

#include "storage/RegionLock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qv {

/// The request being worked on, for the lock dump. Set it with a TScopedValue around LockRegion.
struct AwaitedLock {
    static constexpr int kSystemFile = 10;  ///< in place of a mapper: the user-definition file

    RegionKind kind = RegionKind::Read;
    int mapper = -1;
    std::int64_t record = -1;  ///< in the user-definition file, the position
};

inline AwaitedLock gAwaitedLock;

/// Numbers the granted requests, in rising order.
using LockTicket = std::uint64_t;

/// All that this workstation holds on one record.
struct LockTableRecord {
    FileHandle file = FileHandle::Closed;  ///< of the mapper
    std::int32_t recordNumber = 0;
    int mapper = 0;
    int count = 1;  ///< the requests that it stands for
    bool modifyHeld = false;
    std::optional<RegionKind> lockKind;  ///< Read or Write
    std::int64_t position = 0;           ///< of that lock
    LockTicket firstTicket = 0;          ///< the request that made this record
    LockTicket resetTicket = 0;          ///< the request that last set the count to 1

    /// Whether that request still has a level to release.
    bool Counts(LockTicket ticket) const { return ticket == firstTicket || ticket >= resetTicket; }
};

/// The bookkeeping behind storfmgr/RecordLocks.h. It places no locks itself.
class TLockTable {
public:
    static constexpr std::size_t kCapacity = 60;

    bool IsFull() const { return used_ == kCapacity; }

    /// The table must not be full.
    LockTableRecord& Take(const LockTableRecord& record) { return records_[used_++] = record; }

    /// The result is valid until the next Release.
    LockTableRecord* Find(FileHandle file, std::int32_t recordNumber);
    void Release(const LockTableRecord& record);

    /// Oldest first.
    std::span<const LockTableRecord> Records() const { return {records_.data(), used_}; }

    /// By mapper, for the lock dump.
    std::array<bool, 4> headerLocked{};

private:
    std::array<LockTableRecord, kCapacity> records_;
    std::size_t used_ = 0;
};

inline TLockTable gLockTable;

}  // namespace qv
