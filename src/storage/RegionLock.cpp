#include "storage/RegionLock.h"

#include "platform/Clock.h"
#include "storage/LockDump.h"
#include "storage/Messages.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kReadAreaSize = kModifyByte;
constexpr unsigned kLastPlainSlot = 1016;
constexpr unsigned kHighSlotShift = 4;
constexpr std::size_t kProbeBytes = 10;

/// After this long a request fails or tells the user, as its mode says.
constexpr microseconds kQuietWait = 2500ms;

// Most locks are held for microseconds, so a pause is a fraction of the time already spent.
constexpr microseconds kShortestPause = 50us;
constexpr microseconds kLongestPause = 20ms;
constexpr int kPauseFraction = 8;

/// A writer that has waited this long starts to keep new readers out.
constexpr microseconds kWriterCourtesy = 1ms;

ByteRange RangeOf(std::int64_t position, RegionKind kind)
{
    return {position, kind == RegionKind::Write ? kReadAreaSize : 1};
}

std::int64_t FirstReadByte()
{
    return gReadLockSlot > kLastPlainSlot ? gReadLockSlot - kHighSlotShift : gReadLockSlot;
}

/// One call of LockRegion, from its first attempt to the end of its wait.
class TLockRequest {
public:
    TLockRequest(FileHandle file, std::int64_t base, RegionKind kind) : file_(file), base_(base), kind_(kind)
    {
    }
    TLockRequest(const TLockRequest&) = delete;
    TLockRequest& operator=(const TLockRequest&) = delete;
    ~TLockRequest()
    {
        if (announced_)
            gMessenger->EndLockWait();
    }

    /// For a read lock, each call takes another byte.
    std::optional<std::int64_t> Acquire(LockMode mode)
    {
        LockResult result = Try({});
        if (result == LockResult::Conflict && mode != LockMode::FailAtOnce)
            result = Wait(mode);
        if (result != LockResult::Granted)
            return Fail(Error::LockFailed);
        return position_;
    }

private:
    LockResult Try(microseconds patience)
    {
        if (kind_ != RegionKind::Read)
            return gFileTable.LockBytes(file_, RangeOf(base_, kind_), patience);

        LockResult result = LockResult::AlreadyHeld;
        for (int step = 0; step < kReadAreaSize && result == LockResult::AlreadyHeld; ++step) {
            position_ = base_ + nextReadByte_++ % kReadAreaSize;
            result = gFileTable.LockBytes(file_, RangeOf(position_, kind_));
        }
        return result;
    }

    LockResult Wait(LockMode mode)
    {
        const auto start = Clock::now();
        LockResult result = LockResult::Conflict;
        while (result == LockResult::Conflict) {
            const auto waited = std::chrono::duration_cast<microseconds>(Clock::now() - start);
            if (waited >= kQuietWait && mode == LockMode::FewTries)
                break;
            if (waited >= kQuietWait && !announced_)
                Announce();

            const microseconds pause = std::clamp(waited / kPauseFraction, kShortestPause, kLongestPause);
            Delay(pause);
            // Busy readers may never all be gone at once, so a writer collects their bytes one by one. It
            // lets go during each pause, or a reader that others are waiting for could be shut out for good.
            const bool insist = kind_ == RegionKind::Write && waited >= kWriterCourtesy;
            result = Try(insist ? pause : 0us);
        }
        return result;
    }

    void Announce()
    {
        announced_ = true;
        WriteLockDump(kind_);
        gMessenger->BeginLockWait(LoadString(StringId::WaitingForLock));
    }

    const FileHandle file_;
    const std::int64_t base_;
    const RegionKind kind_;
    std::int64_t position_ = base_;
    std::int64_t nextReadByte_ = FirstReadByte();
    bool announced_ = false;
};

std::optional<std::int64_t> Probe(FileHandle file, std::int64_t base)
{
    const LockMode mode = gLockMode == LockMode::Wait ? LockMode::FewTries : gLockMode;
    TLockRequest request(file, base, RegionKind::Read);
    std::array<std::int64_t, kProbeBytes> taken{};
    std::size_t count = 0;
    while (count < kProbeBytes) {
        const auto position = request.Acquire(mode);
        if (!position)
            break;
        taken[count++] = *position;
    }

    bool passed = count == kProbeBytes;
    while (count > 0)
        if (!UnlockRegion(file, taken[--count], RegionKind::Read))
            passed = false;
    return passed ? std::optional(taken.back()) : std::nullopt;
}

}  // namespace

std::uint16_t DrawLockNumber()
{
    return static_cast<std::uint16_t>(Clock::now().time_since_epoch() / 1us);
}

std::optional<std::int64_t> LockRegion(FileHandle file, std::int64_t position, RegionKind kind)
{
    switch (kind) {
    case RegionKind::Read:
    case RegionKind::Write:
    case RegionKind::Modify:
    case RegionKind::Header:
        return TLockRequest(file, position, kind).Acquire(gLockMode);
    case RegionKind::Probe:
        return Probe(file, position);
    }
    gMessenger->ShowBox({.text = "Bad argument in lock", .caption = "QV"});
    return Fail(Error::LockFailed);
}

bool UnlockRegion(FileHandle file, std::int64_t position, RegionKind kind)
{
    if (!gFileTable.UnlockBytes(file, RangeOf(position, kind)))
        return Fail(Error::UnlockFailed);
    return true;
}

}  // namespace qv
