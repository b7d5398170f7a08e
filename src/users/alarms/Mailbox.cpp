#include "users/alarms/Mailbox.h"

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/RegionLock.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/ReadStored.h"
#include "users/alarms/AlarmTimes.h"

namespace qv {
namespace {

constexpr std::int64_t kHeaderLockByte = 4;
constexpr std::int64_t kHeaderSize = AlarmFileHeader::kStoredSize;
constexpr std::int64_t kRecordSize = AlarmRecord::kStoredSize;

/// Room for an alarm on every entry of four full databases.
constexpr std::int64_t kMostRecords = 1 << 18;

constexpr std::chrono::milliseconds kBriefWait{50};

std::int64_t OffsetOf(std::uint32_t slot)
{
    return kHeaderSize + slot * kRecordSize;
}

/// Holds one byte's lock until the end of the scope. Test it before use.
class TByteLock {
public:
    /// Without a limit to its patience it waits until the lock is granted.
    TByteLock(FileHandle file, std::int64_t position, std::optional<Patience> patience = std::nullopt)
        : file_(file), byte_{position}
    {
        const TScopedValue mode(gLockMode, patience ? LockMode::FewTries : LockMode::Wait);
        held_ = patience == Patience::Brief
                    ? gFileTable.LockBytes(file, byte_, kBriefWait) == LockResult::Granted
                    : LockRegion(file, position, RegionKind::Modify).has_value();
    }
    TByteLock(const TByteLock&) = delete;
    TByteLock& operator=(const TByteLock&) = delete;
    ~TByteLock()
    {
        if (held_)
            UnlockRegion(file_, byte_.start, RegionKind::Modify);
    }

    explicit operator bool() const { return held_; }

private:
    FileHandle file_;
    ByteRange byte_;
    bool held_;
};

}  // namespace

TMailbox::TMailbox(const std::string& path, OpenMode mode)
{
    const TScopedValue sharing(gFileTable.shareMode, ShareMode::DenyNone);
    file_ = gFileTable.Open(path, mode).value_or(FileHandle::Closed);
}

TMailbox::~TMailbox()
{
    gFileTable.Close(file_);
}

bool TMailbox::HasMailboxSize() const
{
    return gFileTable.Size(file_).value_or(0) % kRecordSize == kHeaderSize;
}

std::vector<ListedAlarm> TMailbox::List(const Test& wanted)
{
    std::vector<ListedAlarm> listed;
    UpdateHeader([&](const AlarmFileHeader& header) {
        listed = ReadRecords(header.count, wanted);
        return true;
    });
    return listed;
}

bool TMailbox::Change(const ListedAlarm& listed, Patience patience, const Edit& edit)
{
    const auto isUnchanged = [&](const AlarmRecord& record) { return record == listed.record; };
    return ChangeSlot(listed.slot, patience, isUnchanged, edit);
}

bool TMailbox::ChangeAll(const Test& wanted, const Edit& edit)
{
    const std::vector<ListedAlarm> listed = List(wanted);
    for (const ListedAlarm& alarm : listed)
        ChangeSlot(alarm.slot, Patience::Brief, wanted, edit);
    return !listed.empty();
}

bool TMailbox::FreeAll(const Test& wanted)
{
    return ChangeAll(wanted, [](const AlarmRecord&) { return AlarmRecord{}; });
}

TMailbox::Stored TMailbox::StoreAlarmRecord(const AlarmRecord& alarm, PackedDateTime now)
{
    bool isNext = false;
    const bool stored = UpdateHeader([&](AlarmFileHeader& header) {
        isNext = alarm.time < header.nextAlarm && CompareDates(alarm.time, header.nextAlarm) == 0 &&
                 alarm.time.Minute() >= now.Minute();
        if (isNext)
            header.nextAlarm = alarm.time;
        return FillFreeSlot(header.count, alarm) || Append(header.count, alarm);
    });
    if (!stored)
        return Stored::Failed;
    return isNext ? Stored::AsNextAlarm : Stored::Otherwise;
}

PackedDateTime TMailbox::ComputeNextAlarm(PackedDateTime now)
{
    PackedDateTime next = NoAlarmToday(now);
    const auto comesSooner = [&](const AlarmRecord& record) { return CheckTimeOf(record, now) < next; };
    UpdateHeader([&](AlarmFileHeader& header) {
        for (const auto& [slot, listed] : ReadRecords(header.count, comesSooner)) {
            // One that stays locked is on show at another of this user's workstations.
            if (const TByteLock lock(file_, OffsetOf(slot), Patience::FewTries); lock)
                next = std::min(next, CheckTimeOf(ReadSlot(slot).value_or(listed), now));
        }
        header.nextAlarm = next;
        return true;
    });
    return next;
}

/// Gives the header as it is now, with a count that the file can back, and stores what `update` makes of it.
/// A file that is too short for a header has just been created, here or elsewhere.
bool TMailbox::UpdateHeader(const std::function<bool(AlarmFileHeader&)>& update)
{
    const TByteLock lock(file_, kHeaderLockByte);
    const auto size = lock ? gFileTable.Size(file_) : std::nullopt;
    if (!size)
        return false;

    AlarmFileHeader stored{.nextAlarm = NoAlarmToday(GetPackedNow())};
    if (StoredImage<AlarmFileHeader> image; *size >= kHeaderSize) {
        if (!gFileTable.ReadExactly(file_, 0, image))
            return false;
        stored = *Decode<AlarmFileHeader>(image);
    } else if (!gFileTable.Write(file_, 0, Encode(stored))) {
        return false;
    }

    AlarmFileHeader header = stored;
    const std::int64_t present = std::min((*size - kHeaderSize) / kRecordSize, kMostRecords);
    header.count = std::min(header.count, static_cast<std::uint32_t>(present));
    return update(header) && (header == stored || gFileTable.Write(file_, 0, Encode(header)));
}

/// Takes no record's lock, so what it gives must be read again before it is changed.
std::vector<ListedAlarm> TMailbox::ReadRecords(std::uint32_t count, const Test& wanted) const
{
    // Some file servers refuse a read that touches a locked byte. Then only those records are lost.
    Bytes all(count * AlarmRecord::kStoredSize);
    const bool isWhole = gFileTable.ReadExactly(file_, kHeaderSize, all);
    std::vector<ListedAlarm> listed;
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        const auto record = isWhole
                                ? Decode<AlarmRecord>(ByteView(all).subspan(slot * AlarmRecord::kStoredSize))
                                : ReadSlot(slot);
        if (record && wanted(*record))
            listed.push_back({slot, *record});
    }
    return listed;
}

std::optional<AlarmRecord> TMailbox::ReadSlot(std::uint32_t slot) const
{
    return ReadStored<AlarmRecord>(file_, OffsetOf(slot));
}

bool TMailbox::ChangeSlot(std::uint32_t slot, Patience patience, const Test& wanted, const Edit& edit)
{
    const TByteLock lock(file_, OffsetOf(slot), patience);
    const auto record = lock ? ReadSlot(slot) : std::nullopt;
    if (!record || !wanted(*record))
        return false;
    const AlarmRecord edited = edit(*record);
    return edited == *record || gFileTable.Write(file_, OffsetOf(slot), Encode(edited));
}

bool TMailbox::FillFreeSlot(std::uint32_t count, const AlarmRecord& alarm)
{
    return std::ranges::any_of(ReadRecords(count, &AlarmRecord::IsFree), [&](const ListedAlarm& free) {
        return Change(free, Patience::Brief, [&](const AlarmRecord&) { return alarm; });
    });
}

/// Whatever lies behind the counted records was left by a writer that did not finish, and is overwritten.
bool TMailbox::Append(std::uint32_t& count, const AlarmRecord& alarm)
{
    const std::int64_t end = OffsetOf(count);
    const TByteLock lock(file_, end);
    if (!lock || count == kMostRecords)
        return false;
    if (!gFileTable.Write(file_, end, Encode(alarm))) {
        static_cast<void>(gFileTable.Truncate(file_, end));
        return false;
    }
    ++count;
    return true;
}

}  // namespace qv
