/*
 * Moves sections between memory and the file under byte locks. Each public transfer runs through
 * WhileOpen, which opens a closed file just for that transfer. Reads and writes hold their lock
 * only briefly, while modify bytes are remembered in a set until they are released or the file
 * closes. Lock and Unlock also record what they do in the system lock table.
 */
#include "storage/userdef/UserDefFile.h"

#include "platform/Paths.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/SystemLockTable.h"
#include "storage/userdef/FileLayout.h"

namespace qv {

TUserDefFile::~TUserDefFile()
{
    // Closing may set ErrorCode, which must not hide an earlier failure from whoever reads it
    // next.
    const TKeepError keep;
    Close();
}

void TUserDefFile::SetPath(std::string path)
{
    // Closes first, while the handle and the held locks still belong to the old path. The id and
    // the flag described the old file.
    Close();
    path_ = std::move(path);
    systemId_ = 0;
    shareWithDos = false;
}

std::string TUserDefFile::GetPathDirectory() const
{
    return DirectoryOf(path_);
}

bool TUserDefFile::Open()
{
    if (IsOpen())
        return true;
    handle_ = gFileTable.Open(path_, OpenMode::ReadWrite).value_or(FileHandle::Closed);
    if (!IsOpen())
        return Fail(Error::OpenFailed);
    // An open file must have a known id. If reading it fails, the file is closed again and the
    // read's error is kept.
    if (ReadSystemId())
        return true;
    const TKeepError keep;
    Close();
    return false;
}

bool TUserDefFile::Close()
{
    // Locks go first, since releasing them needs the handle. The handle is marked closed even if
    // the close itself fails.
    ReleaseUserDefLocks();
    return !IsOpen() || gFileTable.Close(std::exchange(handle_, FileHandle::Closed));
}

bool TUserDefFile::ReadSystemId()
{
    if (!IsOpen())
        return Fail(Error::InternalCorruption);
    StoredImage<std::int32_t> image;
    if (!ReadShared(userdef::kSystemId, image))
        return false;
    TByteReader{image}(systemId_);
    return true;
}

bool TUserDefFile::ReadSection(SectionPlace place, ByteSpan bytes, ReadLock lock)
{
    return WhileOpen(
        [&] { return lock == ReadLock::Modify ? ReadForChange(place, bytes) : ReadShared(place, bytes); });
}

bool TUserDefFile::WriteSection(SectionPlace place, ByteView bytes, AfterWrite after)
{
    return WhileOpen([&] {
        const bool written = WriteAlone(place, bytes);
        if (!written || after == AfterWrite::Release)
            UnlockSection(place);
        // While a lock is still held, the flush waits for its release.
        return written && gFileTable.Commit(handle_);
    });
}

void TUserDefFile::UnlockSection(SectionPlace place)
{
    ReleaseModifyByte(place.lockRange + kModifyByte);
}

void TUserDefFile::ReleaseUserDefLocks()
{
    // Ends because each call erases the position it is given.
    while (!modifyBytesHeld_.empty())
        ReleaseModifyByte(*modifyBytesHeld_.rbegin());
}

bool TUserDefFile::WhileOpen(const std::function<bool()>& transfer)
{
    if (IsOpen())
        return transfer();
    if (!Open())
        return Fail(ErrorCode == Error::LockFailed ? Error::LockFailed : Error::OpenFailed);
    // If the file was opened here, Close also drops a modify lock that the transfer took. To keep
    // one from a read to its write, open the file beforehand.
    const bool transferred = transfer();
    return Close() && transferred;
}

bool TUserDefFile::ReadShared(SectionPlace place, ByteSpan bytes)
{
    const auto readByte = Lock(place.lockRange, RegionKind::Read);
    if (!readByte)
        return false;
    const bool read = gFileTable.ReadExactly(handle_, place.offset, bytes);
    // Unlocks the position that Lock returned, not the start of the range. The unlock stands first
    // so that it also happens after a failed read.
    return Unlock(*readByte, RegionKind::Read) && read;
}

bool TUserDefFile::ReadForChange(SectionPlace place, ByteSpan bytes)
{
    const std::int64_t modifyByte = place.lockRange + kModifyByte;
    // A byte already held is not locked again, so one release is enough however often the section
    // was read for a change.
    if (!modifyBytesHeld_.contains(modifyByte) && !Lock(modifyByte, RegionKind::Modify))
        return false;
    modifyBytesHeld_.insert(modifyByte);

    // The modify byte alone would not keep out a writer who has not read first.
    if (ReadShared(place, bytes))
        return true;
    ReleaseModifyByte(modifyByte);
    return false;
}

bool TUserDefFile::WriteAlone(SectionPlace place, ByteView bytes)
{
    if (!Lock(place.lockRange, RegionKind::Write))
        return false;
    const bool written = gFileTable.Write(handle_, place.offset, bytes);
    // The unlock comes first in the expression so that a failed write does not leave the range
    // locked.
    return Unlock(place.lockRange, RegionKind::Write) && written;
}

std::optional<std::int64_t> TUserDefFile::Lock(std::int64_t position, RegionKind kind)
{
    const TScopedValue awaited(gAwaitedLock, {kind, AwaitedLock::kSystemFile, position});
    const auto locked = LockRegion(handle_, position, kind);
    if (locked)
        gSystemLockTable.Record(handle_, *locked, LockAction::Lock, kind);
    return locked;
}

bool TUserDefFile::Unlock(std::int64_t position, RegionKind kind)
{
    gSystemLockTable.Record(handle_, position, LockAction::Unlock, kind);
    return UnlockRegion(handle_, position, kind);
}

// The position is passed by value because the caller may hand over an element of the set that
// erase destroys. A byte that is not held is left alone.
void TUserDefFile::ReleaseModifyByte(std::int64_t position)
{
    const TKeepError keep;
    if (modifyBytesHeld_.erase(position) != 0)
        Unlock(position, RegionKind::Modify);
}

bool IsSameSystem(const TUserDefFile& a, const TUserDefFile& b)
{
    // An id of 0 means that none has been read, so two such files must not match by it. The paths
    // are compared next, and the files themselves last, which finds one file under two paths.
    return (a.SystemId() != 0 && a.SystemId() == b.SystemId()) || a.Path() == b.Path() ||
           IsSameFile(a.Path(), b.Path());
}

}  // namespace qv
