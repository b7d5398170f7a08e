/*
 * Keeps a table of the record locks that this workstation holds and backs it with region locks in
 * the mappers' files. The first lock on a record claims a region and then a table record; later
 * ones mostly just raise a count, and the regions are given up when the count runs out. Mapper
 * headers have a lock of their own, with a flag instead of a count. TRecordLock ties a lock to a
 * scope and uses a ticket to recognise whether its level still stands.
 */
#include "storage/storfmgr/RecordLocks.h"

#include "storage/Messages.h"
#include "storage/Scoped.h"

namespace qv {
namespace {

namespace location {
constexpr int kReleaseOfNothing = 1361;
constexpr int kNoWriteToRelease = 1367;
constexpr int kWriteWhileReading = 1455;
constexpr int kNoRoomForWrite = 1466;
constexpr int kNoRoomForRead = 1533;
constexpr int kModifyWhileReading = 1568;
constexpr int kNoRoomForModify = 1575;
}  // namespace location

constexpr std::int64_t kHeaderByte = 0;

constexpr LockTicket kNoTicket = 0;
// Raised before it is used, so the first ticket is 1 and 0 stays free to mean that none was drawn.
LockTicket lastTicket = kNoTicket;

std::int64_t RangeStart(RecordId record)
{
    return kFirstLockRange + kLockRangeSize * record;
}

LockTableRecord* FindLocks(const TDatabase& database, Mapper mapper, RecordId record)
{
    return gLockTable.Find(database.Descriptor(mapper).file, record);
}

Failure Refuse(int location)
{
    ErrorCode = Error::LockFailed;
    return ReportFailure("Lock failed.", location, Module::RecordEngine);
}

/// The caller's mistake is shown, and its release counts as done.
bool ReportNeedlessRelease(Error error, int location)
{
    // ErrorCode is changed only for the length of the report; the caller's value is back on
    // return.
    const TKeepError keep;
    ErrorCode = error;
    ReportError(kInternalError, location, Module::RecordEngine);
    return true;
}

// Forgets the region only once it is unlocked, so a failed release can be tried again. Under a
// modify lock alone there is no such region, and it succeeds at once.
bool ReleaseReadOrWrite(LockTableRecord& held)
{
    if (held.lockKind && !UnlockRegion(held.file, held.position, *held.lockKind))
        return false;
    held.lockKind.reset();
    return true;
}

bool ReleaseLevel(LockTableRecord& held)
{
    if (held.count > 1) {
        --held.count;
        return true;
    }
    if (!ReleaseReadOrWrite(held))
        return false;
    // If this fails, the table record stays, but its read or write region is already forgotten:
    // another release has only the modify byte left to unlock.
    if (held.modifyHeld &&
        !UnlockRegion(held.file, RangeStart(held.recordNumber) + kModifyByte, RegionKind::Modify))
        return false;
    gLockTable.Release(held);
    return true;
}

// Needs the modify lock to be held already. Two modify locks give a count of 2; a write on top
// makes it 1, and the next UnlockRecord frees everything. The new resetTicket marks where counting
// began again.
bool RaiseToWrite(LockTableRecord& held, LockTicket ticket)
{
    const auto position = LockRegion(held.file, RangeStart(held.recordNumber), RegionKind::Write);
    if (!position)
        return false;
    held.lockKind = RegionKind::Write;
    held.position = *position;
    held.count = 1;
    held.resetTicket = ticket;
    return true;
}

bool LockAgain(LockTableRecord& held, LockType type, LockTicket ticket)
{
    // Without the modify lock the record is held for reading only and cannot be raised. A read on
    // top of a modify or write lock just adds a level.
    if (type != LockType::Read && !held.modifyHeld)
        return Refuse(type == LockType::Write ? location::kWriteWhileReading : location::kModifyWhileReading);
    if (type == LockType::Write && held.lockKind != RegionKind::Write)
        return RaiseToWrite(held, ticket);
    ++held.count;
    return true;
}

bool LockFirstRead(LockTableRecord fresh)
{
    // Checked before the region is locked: without a table record, nothing here could find the
    // region again to unlock it.
    if (gLockTable.IsFull())
        return Refuse(location::kNoRoomForRead);
    const auto position = LockRegion(fresh.file, RangeStart(fresh.recordNumber), RegionKind::Read);
    if (!position)
        return false;
    fresh.lockKind = RegionKind::Read;
    fresh.position = *position;
    gLockTable.Take(fresh);
    return true;
}

bool LockFirstChange(LockTableRecord fresh, LockType type)
{
    if (gLockTable.IsFull())
        return Refuse(type == LockType::Write ? location::kNoRoomForWrite : location::kNoRoomForModify);
    if (!LockRegion(fresh.file, RangeStart(fresh.recordNumber) + kModifyByte, RegionKind::Modify))
        return false;
    fresh.modifyHeld = true;
    LockTableRecord& held = gLockTable.Take(fresh);
    if (type == LockType::Modify || RaiseToWrite(held, held.firstTicket))
        return true;
    // The modify lock was only a step towards the write, so it is given back when the write is
    // refused.
    ReleaseLevel(held);
    return false;
}

void NoteHeaderLocked(TDatabase& database, Mapper mapper, bool locked)
{
    database.Descriptor(mapper).headerLocked = locked;
    gLockTable.headerLocked[static_cast<std::size_t>(mapper)] = locked;
}

bool UserWantsAnotherProbe()
{
    const MessageBox box{
        .text = "Not enough file locks available to complete operation.\nSwitch to and shut down "
                "any other applications that use file locks and try again.",
        .icon = Icon::Warning,
        .buttons = Buttons::RetryCancel};
    return gMessenger->ShowBox(box) == Answer::Retry;
}

}  // namespace

bool LockRecord(TDatabase& database, Mapper mapper, RecordId record, LockType type)
{
    if (type == LockType::None)
        return true;
    const LockTicket ticket = ++lastTicket;
    const int mapperIndex = static_cast<int>(mapper);
    const TScopedValue awaited(gAwaitedLock, {static_cast<RegionKind>(type), mapperIndex, record});

    if (LockTableRecord* held = FindLocks(database, mapper, record))
        return LockAgain(*held, type, ticket);
    const LockTableRecord fresh{.file = database.Descriptor(mapper).file,
                                .recordNumber = record,
                                .mapper = mapperIndex,
                                .firstTicket = ticket,
                                .resetTicket = ticket};
    return type == LockType::Read ? LockFirstRead(fresh) : LockFirstChange(fresh, type);
}

bool UnlockRecord(TDatabase& database, Mapper mapper, RecordId record)
{
    LockTableRecord* held = FindLocks(database, mapper, record);
    if (held == nullptr)
        return ReportNeedlessRelease(Error::RecordNotFound, location::kReleaseOfNothing);
    return ReleaseLevel(*held);
}

bool UnlockRecordWrite(TDatabase& database, Mapper mapper, RecordId record)
{
    LockTableRecord* held = FindLocks(database, mapper, record);
    if (held == nullptr)
        return ReportNeedlessRelease(Error::RecordNotFound, location::kReleaseOfNothing);
    if (held->lockKind != RegionKind::Write)
        return ReportNeedlessRelease(Error::Internal, location::kNoWriteToRelease);
    // At the last level the table record remains with a count of 1, so the state becomes Modify
    // and one UnlockRecord ends it.
    return held->count > 1 ? ReleaseLevel(*held) : ReleaseReadOrWrite(*held);
}

void UnlockRecordIfHeld(TDatabase& database, Mapper mapper, RecordId record)
{
    const TKeepError keep;
    if (LockTableRecord* held = FindLocks(database, mapper, record))
        ReleaseLevel(*held);
}

LockType GetRecordLockState(const TDatabase& database, Mapper mapper, RecordId record)
{
    const LockTableRecord* held = FindLocks(database, mapper, record);
    if (held == nullptr)
        return LockType::None;
    // A table record without a read or write region stands for the modify byte alone, as after
    // UnlockRecordWrite.
    if (!held->lockKind)
        return LockType::Modify;
    return held->lockKind == RegionKind::Write ? LockType::Write : LockType::Read;
}

bool LockMapperHeader(TDatabase& database, Mapper mapper)
{
    const MapperDescriptor& descriptor = database.Descriptor(mapper);
    if (descriptor.headerLocked)
        return true;
    const TScopedValue awaited(gAwaitedLock, {RegionKind::Header, static_cast<int>(mapper), 0});
    if (!LockRegion(descriptor.file, kHeaderByte, RegionKind::Header))
        return false;
    // Read under the lock, so that the free lists cannot change between reading and use. The flag
    // is set only after a good read; otherwise the region is given back and the read's error kept.
    if (!ReadMapperHeader(database, mapper)) {
        const TKeepError keep;
        UnlockRegion(descriptor.file, kHeaderByte, RegionKind::Header);
        return false;
    }
    NoteHeaderLocked(database, mapper, true);
    return true;
}

bool UnlockMapperHeader(TDatabase& database, Mapper mapper)
{
    const MapperDescriptor& descriptor = database.Descriptor(mapper);
    if (!descriptor.headerLocked)
        return true;
    if (!UnlockRegion(descriptor.file, kHeaderByte, RegionKind::Header))
        return false;
    NoteHeaderLocked(database, mapper, false);
    return true;
}

void ForgetLocksOfClosedFiles()
{
    // Runs from the end, so that dropping a record neither skips one nor runs past a shortened
    // list. With three records i is 2, 1, 0.
    for (std::size_t i = gLockTable.Records().size(); i-- > 0;) {
        const LockTableRecord& held = gLockTable.Records()[i];
        if (!gFileTable.IsOpen(held.file))
            gLockTable.Release(held);
    }
}

bool CheckFileLocksAvailable(TDatabase& database, Asking asking)
{
    const std::int64_t range = RangeStart(kMaxEntryId + 1 + DrawLockNumber());  // no entry has it
    while (!LockRegion(database.Descriptor(Mapper::Entry).file, range, RegionKind::Probe)) {
        ErrorCode = Error::None;
        if (asking == Asking::Silently || !UserWantsAnotherProbe())
            return false;
    }
    return true;
}

// held_ must be initialised before ticket_, as the class declares them: LockRecord draws the
// ticket that lastTicket then shows. LockType::None draws none and must not pick up an earlier
// request's ticket.
TRecordLock::TRecordLock(TDatabase& database, Mapper mapper, RecordId record, LockType type)
    : database_(database), mapper_(mapper), record_(record),
      held_(LockRecord(database, mapper, record, type)),
      ticket_(type == LockType::None ? kNoTicket : lastTicket)
{
}

void TRecordLock::Release()
{
    if (!std::exchange(held_, false))
        return;
    // A write may have ended this level, and what is held now may be somebody else's.
    const TKeepError keep;
    if (LockTableRecord* held = FindLocks(database_, mapper_, record_);
        held != nullptr && held->Counts(ticket_))
        ReleaseLevel(*held);
}

}  // namespace qv
