#pragma once

#include "storage/LockTable.h"
#include "storage/RegionLock.h"

#include <array>
#include <string>

namespace qv {

enum class LockAction { Lock, Unlock };

/// This workstation's locks on user-definition files. It serves the lock dump alone, so a lock for which it
/// has no room simply goes unrecorded.
class TSystemLockTable {
public:
    struct Entry {
        FileHandle file = FileHandle::Closed;
        std::int64_t position = -1;
        std::uint16_t kinds = 0;  ///< bit k: a lock of RegionKind k was placed
    };

    /// `position` is the one that was really locked.
    void Record(FileHandle file, std::int64_t position, LockAction action, RegionKind kind);

    const std::array<Entry, 10>& Entries() const { return entries_; }

private:
    std::array<Entry, 10> entries_;
};

inline TSystemLockTable gSystemLockTable;

/// The last section of the lock dump, with bare line feeds.
std::string DumpSystemLockTable(const TSystemLockTable& table);

}  // namespace qv
