#pragma once

#include "storage/FileTable.h"

#include <cstdint>
#include <optional>

// Workstations exclude each other by byte-range locks alone. Whatever can be locked owns a range of 1024
// bytes beyond the data: a reader takes one of the first 1023, a writer all of these, and whoever means to
// write later takes the last.

namespace qv {

inline constexpr std::int64_t kFirstLockRange = 0x10FFD0;
inline constexpr std::int64_t kLockRangeSize = 1024;
inline constexpr std::int64_t kModifyByte = 1023;

enum class RegionKind {
    Read = 1,    ///< one byte of the range that starts at the position, chosen by gReadLockSlot
    Write = 2,   ///< 1023 bytes from the position
    Modify = 3,  ///< the byte at the position
    Header = 7,  ///< the byte at the position
    Probe = 10,  ///< takes ten read bytes and frees them again
};

/// What a refused lock does.
enum class LockMode : std::uint16_t {
    Wait = 0x7FFF,      ///< until it is granted; after a few seconds the user is told
    FewTries = 0x8003,  ///< fails after about two and a half seconds
    FailAtOnce = 0x8002,
};

/// Work that must not wait for other users changes this with a TScopedValue.
inline LockMode gLockMode = LockMode::Wait;

/// Where this workstation's read locks start, 0-1023, so that readers seldom meet.
inline unsigned gReadLockSlot = 0;

/// A number that two workstations seldom share, even when they start in the same second.
std::uint16_t DrawLockNumber();

/// The position that was really locked, which UnlockRegion needs; nothing with Error::LockFailed. Only
/// another holder is waited for, and a probe never for long. On a file system without locks every request is
/// granted.
std::optional<std::int64_t> LockRegion(FileHandle file, std::int64_t position, RegionKind kind);

/// Error::UnlockFailed when exactly that region is not held. Freeing a file's last lock runs its pending
/// flush.
bool UnlockRegion(FileHandle file, std::int64_t position, RegionKind kind);

}  // namespace qv
