// The byte-range locks of TFile. They belong to the open file, not to the process: two opens in one process
// exclude each other, and closing one leaves the other's locks alone.

#include "platform/Clock.h"
#include "platform/FaultState.h"
#include "platform/File.h"
#include "platform/Posix.h"

#include <algorithm>

#include <fcntl.h>

namespace qv {
namespace {

/// Beyond all data and every other lock, yet within the 32 bits that any file server can carry.
constexpr ByteRange kShareByte{0xFFFF'FFFE, 1};

/// A busy reader leaves its byte only for moments.
constexpr std::chrono::microseconds kLookInterval{50};

struct flock Request(ByteRange range, int type)
{
    return {.l_type = static_cast<short>(type),
            .l_whence = SEEK_SET,
            .l_start = range.start,
            .l_len = range.length};
}

bool Overlap(ByteRange a, ByteRange b)
{
    return a.start < b.End() && b.start < a.End();
}

}  // namespace

FileError TFile::TakeShareByte(ShareMode share)
{
    const bool exclusive = share == ShareMode::Exclusive;
    const LockResult result = SetLock(kShareByte, exclusive ? StrongestLockType() : F_RDLCK);
    if (result == LockResult::Failed)
        return FileError::Other;
    // Whoever may only read cannot keep others out, but can still see that they are there.
    if (result == LockResult::Conflict || (exclusive && !state_.writable && FindBlocker(kShareByte)))
        return FileError::SharingViolation;
    return FileError::None;
}

LockResult TFile::Lock(ByteRange range)
{
    if (std::ranges::any_of(state_.locks, [&](ByteRange held) { return Overlap(held, range); }))
        return LockResult::AlreadyHeld;
    if (gFaultState.locksExhausted)
        return LockResult::Failed;
    const LockResult result = SetLock(range, StrongestLockType());
    if (result == LockResult::Granted && state_.lockable)
        state_.locks.push_back(range);
    return result;
}

LockResult TFile::LockByDegrees(ByteRange range, std::chrono::microseconds patience)
{
    LockResult result = Lock(range);
    if (result != LockResult::Conflict)
        return result;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (result == LockResult::Conflict && std::chrono::steady_clock::now() < end) {
        TakeFreeParts(range);
        Delay(kLookInterval);
        result = Lock(range);
    }
    if (result != LockResult::Granted)
        SetLock(range, F_UNLCK);
    return result;
}

bool TFile::Unlock(ByteRange range)
{
    if (!state_.lockable)
        return true;
    const auto held = std::ranges::find(state_.locks, range);
    if (held == state_.locks.end() || SetLock(range, F_UNLCK) != LockResult::Granted)
        return false;
    if (state_.lockable)
        state_.locks.erase(held);
    return true;
}

LockResult TFile::SetLock(ByteRange range, int type)
{
    if (range.start < 0 || range.length <= 0)
        return LockResult::Failed;  // the system's EINVAL would pass for a lack of locking
    if (state_.lockable && gFaultState.lockingSupported) {
        struct flock request = Request(range, type);
        if (Uninterrupted([&] { return fcntl(state_.descriptor, F_OFD_SETLK, &request); }) == 0)
            return LockResult::Granted;
        if (errno == EAGAIN || errno == EACCES)
            return LockResult::Conflict;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return LockResult::Failed;
    }
    state_.lockable = false;
    state_.locks.clear();
    return LockResult::Granted;
}

int TFile::StrongestLockType() const
{
    return state_.writable ? F_WRLCK : F_RDLCK;
}

std::optional<ByteRange> TFile::FindBlocker(ByteRange range) const
{
    struct flock request = Request(range, F_WRLCK);
    if (!state_.lockable || fcntl(state_.descriptor, F_OFD_GETLK, &request) != 0 || request.l_type == F_UNLCK)
        return std::nullopt;
    const bool endless = request.l_len == 0;
    return ByteRange{request.l_start, endless ? range.End() - request.l_start : request.l_len};
}

void TFile::TakeFreeParts(ByteRange range)
{
    if (range.length <= 0 || SetLock(range, StrongestLockType()) != LockResult::Conflict)
        return;
    if (const auto blocker = FindBlocker(range); blocker && Overlap(*blocker, range)) {
        TakeFreeParts({range.start, blocker->start - range.start});
        TakeFreeParts({blocker->End(), range.End() - blocker->End()});
    }
}

}  // namespace qv
