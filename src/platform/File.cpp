/*
 * Wraps one POSIX descriptor with the notes that go with it: whether it may write, whether it
 * holds unflushed changes, and which new name its directory has yet to store. Open runs in steps,
 * any of which can fail, and ends either ready for use or closed. Reads and writes carry their own
 * offsets, so they do not depend on the file position. Each write or change of length first asks
 * for its fate, which lets tests make it fail, and marks the file dirty until Flush succeeds.
 */
#include "platform/File.h"

#include "platform/FaultState.h"
#include "platform/Paths.h"
#include "platform/Posix.h"

#include <utility>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qv {
namespace {

// A program started by this process does not inherit the descriptor, and opening a terminal does
// not make it the controlling one.
int OpenDescriptor(const std::string& path, int flags)
{
    return Uninterrupted([&] { return open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, DEFFILEMODE); });
}

/// Stored unless a test has armed a fault that strikes this write.
WriteFate FateOfWrite(const TFile& file, std::int64_t end)
{
    WriteFate fate = NextWriteFate();
    // In a file of 100 bytes a write that ends at 100 is stored and one that ends at 101 refused.
    // A size that cannot be told compares below any number, so that write is refused too.
    if (fate == WriteFate::StoredUnlessLonger)
        fate = end > file.Size() ? WriteFate::Refused : WriteFate::Stored;
    if (fate != WriteFate::Stored)
        NoteWriteFault();
    return fate;
}

bool SetLength(int descriptor, std::int64_t size)
{
    return Uninterrupted([&] { return ftruncate(descriptor, size); }) == 0;
}

/// Setting the length alone would succeed on a full disk.
bool Reserve(int descriptor, ByteRange range)
{
    int error = EINTR;
    // posix_fallocate returns its error and does not set errno, hence a loop of its own; the
    // starting value makes it run once.
    while (error == EINTR)
        error = posix_fallocate(descriptor, range.start, range.length);
    return error == 0;
}

/// An NFS client squares its cache with the server only for a file that is being locked, and the stores are
/// guarded by locks on other files. Direct access to NFS asks for no alignment.
void BypassCacheOnNfs(int descriptor)
{
    if (struct statfs system = {}; fstatfs(descriptor, &system) == 0 && system.f_type == NFS_SUPER_MAGIC)
        fcntl(descriptor, F_SETFL, O_DIRECT);
}

}  // namespace

TFile::TFile(TFile&& other) noexcept : state_(std::exchange(other.state_, {})) {}

TFile& TFile::operator=(TFile&& other) noexcept
{
    // Taking the state before closing keeps the descriptor alive when an object is assigned to
    // itself.
    State taken = std::exchange(other.state_, {});
    Close();
    state_ = std::move(taken);
    return *this;
}

FileError TFile::Open(const std::string& path, OpenMode mode, ShareMode share)
{
    Close();
    FileError error = OpenOrCreate(path, mode, share);
    if (error == FileError::None)
        error = TakeShareByte(share);
    // Runs after the share byte is taken, so that a file removed between the opening and that
    // moment is noticed.
    if (error == FileError::None)
        error = CheckIsRegularFile();
    // Emptying comes last: a file that someone has to themselves must stay as it is.
    if (error == FileError::None && mode == OpenMode::CreateOrEmpty && Size() != 0 && !Resize(0))
        error = FileError::Other;
    // Any failed step ends in Close, so a failed Open leaves no descriptor behind.
    if (error == FileError::None)
        BypassCacheOnNfs(state_.descriptor);
    else
        Close();
    return error;
}

FileError TFile::OpenOrCreate(const std::string& path, OpenMode mode, ShareMode share)
{
    if (mode == OpenMode::CreateNew)
        return FileExists(path) ? FileError::AlreadyExists : Create(path);

    FileError error = OpenExisting(path, mode, share);
    if (error != FileError::FileNotFound)
        return error;
    // The path as given has failed by now; one that FindFile offers is opened before a new file is
    // considered.
    if (const auto found = FindFile(path))
        return OpenExisting(*found, mode, share);
    if (mode == OpenMode::ReadOnly || mode == OpenMode::ReadWrite)
        return error;

    error = Create(path);
    // Another process can create the file after the failed opening. Its file is then opened, once;
    // if that fails too, the error goes to the caller.
    const bool anotherWasFaster = error == FileError::AlreadyExists;
    return anotherWasFaster ? OpenExisting(path, mode, share) : error;
}

FileError TFile::OpenExisting(const std::string& path, OpenMode mode, ShareMode share)
{
    // Only a descriptor that may write can lock others out.
    if (mode != OpenMode::ReadOnly || share == ShareMode::Exclusive)
        state_.descriptor = OpenDescriptor(path, O_RDWR);
    // Set before the read-only fallback, so a descriptor from that fallback is never marked
    // writable. An exclusive read-only request that gets O_RDWR is.
    state_.writable = IsOpen();
    if (!IsOpen() && mode == OpenMode::ReadOnly)
        state_.descriptor = OpenDescriptor(path, O_RDONLY);
    return IsOpen() ? FileError::None : LastFileError(path);
}

FileError TFile::Create(const std::string& path)
{
    // O_EXCL makes the check for an existing file and the creation one step.
    state_.descriptor = OpenDescriptor(path, O_RDWR | O_CREAT | O_EXCL);
    if (!IsOpen())
        return LastFileError(path);
    InheritPermissions(state_.descriptor, ParentOf(path));
    state_.writable = true;
    state_.dirty = true;
    // The new name lives in the directory, which syncing the file alone need not store; Flush
    // syncs the directory as long as this is set.
    state_.pathToSync = path;
    return FileError::None;
}

FileError TFile::CheckIsRegularFile() const
{
    struct stat status = {};
    if (fstat(state_.descriptor, &status) != 0)
        return FileError::Other;
    if (status.st_nlink == 0)
        return FileError::FileNotFound;  // removed before we had the share byte
    // A directory can be opened for reading, so a successful open does not prove that this is a
    // file.
    return S_ISREG(status.st_mode) ? FileError::None : FileError::AccessDenied;
}

bool TFile::Close()
{
    // Linux has released the descriptor even when close reports EINTR; a second close could hit
    // one that was opened since. The state is reset whatever the result, and closing a closed file
    // succeeds.
    const bool closed = !IsOpen() || close(state_.descriptor) == 0 || errno == EINTR;
    state_ = {};
    return closed;
}

std::optional<std::size_t> TFile::Read(std::int64_t offset, ByteSpan buffer) const
{
    ++gFaultState.activity.reads;
    ByteSpan rest = buffer;
    while (!rest.empty()) {
        const auto count =
            Uninterrupted([&] { return pread(state_.descriptor, rest.data(), rest.size(), offset); });
        if (count < 0)
            return std::nullopt;
        // The end of the file is no error: 100 bytes asked for at offset 80 of a 120-byte file
        // give 40. An error gives nothing, even after some bytes were read.
        if (count == 0)
            break;
        rest = rest.subspan(static_cast<std::size_t>(count));
        offset += count;
    }
    return buffer.size() - rest.size();
}

std::size_t TFile::Write(std::int64_t offset, ByteView bytes)
{
    // A torn write of 9 bytes stores 4, a refused one none. The caller learns of it only from the
    // returned count.
    if (const WriteFate fate = FateOfWrite(*this, offset + std::ssize(bytes)); fate != WriteFate::Stored)
        bytes = bytes.first(fate == WriteFate::Torn ? bytes.size() / 2 : 0);

    ByteView rest = bytes;
    while (!rest.empty()) {
        const auto count =
            Uninterrupted([&] { return pwrite(state_.descriptor, rest.data(), rest.size(), offset); });
        // A disk that fills up midway leaves the bytes already written in place, and the count
        // tells how many.
        if (count <= 0)
            break;
        state_.dirty = true;
        rest = rest.subspan(static_cast<std::size_t>(count));
        offset += count;
    }
    return bytes.size() - rest.size();
}

std::optional<std::int64_t> TFile::Size() const
{
    // Seeking makes a network file system ask its server, where fstat may answer from a cache.
    const std::int64_t size = lseek(state_.descriptor, 0, SEEK_END);
    // The seek moves the file position, which pread and pwrite ignore.
    return size < 0 ? std::nullopt : std::optional(size);
}

bool TFile::Resize(std::int64_t size)
{
    const auto oldSize = Size();
    if (!oldSize || FateOfWrite(*this, size) != WriteFate::Stored)
        return false;
    // Set before the attempt, since a failed change may still have touched the file.
    state_.dirty = true;
    if (size <= *oldSize)
        return SetLength(state_.descriptor, size);
    // Growing from 100 to 150 reserves 50 bytes from offset 100, so later writes there do not find
    // the disk full.
    if (Reserve(state_.descriptor, {*oldSize, size - *oldSize}))
        return true;
    SetLength(state_.descriptor, *oldSize);  // a part of the space may have been had
    return false;
}

bool TFile::Flush()
{
    ++gFaultState.activity.flushes;
    if (gFaultState.flushing == Flushing::Failing)
        return false;
    if (gFaultState.flushing == Flushing::Real &&
        Uninterrupted([&] { return fdatasync(state_.descriptor); }) != 0)
        return false;
    if (!state_.pathToSync.empty() && !SyncDirectoryOf(state_.pathToSync))
        return false;
    // Cleared only after both syncs; a failure keeps the path and the dirty mark, so the next
    // Flush tries both again.
    state_.pathToSync.clear();
    state_.dirty = false;
    return true;
}

void TFile::CopyPermissions(const TFile& other)
{
    struct stat wanted = {};
    if (fstat(other.state_.descriptor, &wanted) != 0)
        return;
    // Only root can give a file away. Without its group the rights would go to the wrong people.
    constexpr auto kSameOwner = static_cast<uid_t>(-1);
    // The rights are copied only once the group matches; otherwise the file keeps those it has.
    // The mask drops execute and set-id bits, so 0755 becomes 0644.
    if (fchown(state_.descriptor, wanted.st_uid, wanted.st_gid) == 0 ||
        fchown(state_.descriptor, kSameOwner, wanted.st_gid) == 0)
        fchmod(state_.descriptor, wanted.st_mode & DEFFILEMODE);
}

void TFile::MakeNewerThan(const TFile& other)
{
    struct stat own = {};
    struct stat earlier = {};
    // Does nothing when this file is already newer or either time cannot be read.
    if (fstat(state_.descriptor, &own) != 0 || fstat(other.state_.descriptor, &earlier) != 0 ||
        Nanoseconds(own.st_mtim) > Nanoseconds(earlier.st_mtim))
        return;
    // In nanoseconds. A server that keeps times in steps of 100 would lose a smaller advance.
    constexpr std::int64_t kFinestServerTick = 100;
    const std::int64_t later = Nanoseconds(earlier.st_mtim) + kFinestServerTick;
    // Splitting the sum carries into the seconds: 5 s and 999,999,950 ns become 6 s and 50 ns. The
    // access time is passed back as it was.
    const timespec times[] = {own.st_atim, {later / std::nano::den, later % std::nano::den}};
    futimens(state_.descriptor, times);
}

void TFile::StartFlush()
{
    // A length of 0 means up to the end of the file. This only starts the writing and neither
    // waits nor stores the file's metadata, so the dirty mark stays and Flush is still needed.
    if (gFaultState.flushing == Flushing::Real)
        sync_file_range(state_.descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

}  // namespace qv
