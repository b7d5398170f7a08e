/*
 * Maps handles to a fixed array of open files, and decides when written data is flushed to disk.
 * Every operation looks up its slot by handle and fails, or in Close does nothing, when no slot
 * has it. Commit only marks the slot as pending. The flush follows at once, or when UnlockBytes
 * frees the last lock, when the outermost TBatchWrite ends through CommitAll, or in Close. A slot
 * whose flush failed stays pending, so each of these paths tries it again.
 */
#include "storage/FileTable.h"

#include "storage/Messages.h"

#include <algorithm>
#include <limits>

namespace qv {
namespace {

namespace location {
constexpr int kCommitOfClosedFile = 233;
constexpr int kFlushFailed = 260;
constexpr int kClosedWithLocks = 335;
}  // namespace location

// Counts 1, 2, 3 and so on up to the largest int, then starts again at 1, because max % max + 1 is
// 1. The sum cannot overflow, and no handle equals Closed.
FileHandle NewHandle()
{
    static int last = 0;
    last = last % std::numeric_limits<int>::max() + 1;
    return FileHandle{last};
}

/// Asked directly: the write cannot wait for painting to end.
bool UserWantsRetry()
{
    const MessageBox box{
        .text = LoadString(StringId::DiskFullRetry), .icon = Icon::Warning, .buttons = Buttons::RetryCancel};
    return gMessenger->ShowBox(box) == Answer::Retry;
}

// ErrorCode is set first because ReportFailure prints it, and puts it back for the caller.
Failure Report(Error error, int location)
{
    ErrorCode = error;
    return ReportFailure(kInternalError, location, Module::FileTable);
}

}  // namespace

// Asked by Commit and UnlockBytes. CommitAll ignores the locks, and Close flushes even inside a
// batch.
bool TFileTable::FileSlot::IsFlushDue() const
{
    return commitPending && !gBatchWrite && file.LockCount() == 0;
}

bool TFileTable::FileSlot::Flush()
{
    flushFailed = !file.Flush();
    commitPending = flushFailed;
    return !flushFailed;
}

std::size_t TFileTable::IndexOf(FileHandle file) const
{
    // Free slots carry Closed, so a search for it would find one and pass it off as an open file.
    if (file == FileHandle::Closed)
        return kCapacity;
    // Without a match, find gives end(), whose distance from begin() is kCapacity.
    return static_cast<std::size_t>(std::ranges::find(slots_, file, &FileSlot::handle) - slots_.begin());
}

TFileTable::FileSlot* TFileTable::Find(FileHandle file)
{
    const std::size_t index = IndexOf(file);
    return index < kCapacity ? &slots_[index] : nullptr;
}

bool TFileTable::IsOpen(FileHandle file) const
{
    return IndexOf(file) < kCapacity;
}

bool TFileTable::IsLockable(FileHandle file) const
{
    return IsOpen(file) && slots_[IndexOf(file)].file.IsLockable();
}

std::optional<FileHandle> TFileTable::Open(const std::string& path, OpenMode mode)
{
    const auto slot = std::ranges::find(slots_, FileHandle::Closed, &FileSlot::handle);
    lastError_ = slot == slots_.end() ? FileError::TooManyOpenFiles : slot->file.Open(path, mode, shareMode);
    if (lastError_ != FileError::None)
        return std::nullopt;
    // The slot is taken only now, so a failed open leaves it free for the next one.
    slot->handle = NewHandle();
    return slot->handle;
}

bool TFileTable::Close(FileHandle file)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr)
        return true;
    // Locks are counted before the file closes, and both results are kept so that the slot is
    // freed whatever fails.
    const bool heldLocks = slot->file.LockCount() > 0;
    const bool flushed = !(slot->commitPending || slot->file.IsDirty()) || slot->Flush();
    const bool closed = slot->file.Close();
    *slot = {};

    // Locks still held are reported but do not make Close fail. ReportError clears ErrorCode,
    // hence the TKeepError.
    if (heldLocks) {
        const TKeepError keep;
        ReportError(kInternalError, location::kClosedWithLocks, Module::FileTable);
    }
    if (!flushed || !closed)
        return Report(Error::WriteFailed, location::kFlushFailed);
    return true;
}

std::optional<std::size_t> TFileTable::Read(FileHandle file, std::int64_t offset, ByteSpan buffer)
{
    if (const FileSlot* slot = Find(file))
        if (const auto count = slot->file.Read(offset, buffer))
            return count;
    return Fail(Error::ReadFailed);
}

bool TFileTable::ReadExactly(FileHandle file, std::int64_t offset, ByteSpan buffer)
{
    // An empty result differs from every size, so a failed read and a short one both end here.
    if (Read(file, offset, buffer) != buffer.size())
        return Fail(Error::ReadFailed);
    return true;
}

bool TFileTable::Write(FileHandle file, std::int64_t offset, ByteView bytes)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr || offset < 0)
        return Fail(Error::WriteFailed);
    // A retry goes on where the last write stopped: if 60 of 100 bytes at offset 1000 were
    // written, it writes the other 40 at 1060.
    do {
        const std::size_t count = slot->file.Write(offset, bytes);
        bytes = bytes.subspan(count);
        offset += static_cast<std::int64_t>(count);
        if (bytes.empty())
            return true;
    } while (UserWantsRetry());
    return Fail(Error::WriteFailed);
}

std::optional<std::int64_t> TFileTable::Size(FileHandle file)
{
    if (const FileSlot* slot = Find(file))
        if (const auto size = slot->file.Size())
            return size;
    return Fail(Error::SeekFailed);
}

bool TFileTable::Truncate(FileHandle file, std::int64_t size)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr)
        return Fail(Error::WriteFailed);
    while (!slot->file.Resize(size)) {
        // Only growth leads to the question. If the current size cannot be read, size stands in
        // for it, growing is false and the call fails without asking.
        const bool growing = slot->file.Size().value_or(size) < size;
        if (!growing || !UserWantsRetry())
            return Fail(Error::WriteFailed);
    }
    return true;
}

bool TFileTable::Commit(FileHandle file)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr)
        return Report(Error::WriteFailed, location::kCommitOfClosedFile);
    // Set before the test, since IsFlushDue looks at it. A flush that is put off still gives true.
    slot->commitPending = true;
    if (slot->IsFlushDue() && !slot->Flush())
        return Report(Error::WriteFailed, location::kFlushFailed);
    return true;
}

bool TFileTable::CommitAll()
{
    if (gBatchWrite)
        return true;
    // StartFlush is called on all pending files before the first Flush, but only the results of
    // Flush count.
    for (FileSlot& slot : slots_)
        if (slot.commitPending)
            slot.file.StartFlush();

    bool flushed = true;
    // One failure does not stop the loop: the other files are still flushed, and the user gets a
    // single report.
    for (FileSlot& slot : slots_)
        if (slot.commitPending && !slot.Flush())
            flushed = false;
    if (!flushed)
        return Report(Error::WriteFailed, location::kFlushFailed);
    return true;
}

LockResult TFileTable::LockBytes(FileHandle file, ByteRange range, std::chrono::microseconds patience)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr)
        return LockResult::Failed;
    return patience.count() > 0 ? slot->file.LockByDegrees(range, patience) : slot->file.Lock(range);
}

bool TFileTable::UnlockBytes(FileHandle file, ByteRange range)
{
    FileSlot* slot = Find(file);
    if (slot == nullptr || !slot->file.Unlock(range))
        return false;
    // Every read ends here, so a disk that goes on failing is reported only once.
    const bool userKnows = slot->flushFailed;
    // The lock is already gone, so a failed flush does not change the result. Flush overwrites
    // flushFailed, which is why userKnows was read before it.
    if (slot->IsFlushDue() && !slot->Flush() && !userKnows) {
        const TKeepError keep;
        Report(Error::WriteFailed, location::kFlushFailed);
    }
    return true;
}

// The exchange raises the flag and tells whether it was already up: the first batch becomes the
// outermost, a nested one does not.
TBatchWrite::TBatchWrite() : outermost_(!std::exchange(gBatchWrite, true)) {}

TBatchWrite::~TBatchWrite()
{
    const TKeepError keep;
    static_cast<void>(Commit());
}

bool TBatchWrite::Commit()
{
    // Clearing outermost_ makes a second call, such as the destructor's after an early Commit, do
    // nothing.
    if (!std::exchange(outermost_, false))
        return true;
    // Must come before CommitAll, which returns at once while the flag is set.
    gBatchWrite = false;
    return gFileTable.CommitAll();
}

}  // namespace qv
