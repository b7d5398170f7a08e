#include "platform/WholeFile.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Posix.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Change = std::function<void(Bytes&)>;

/// Beyond the data, because a file server may refuse to read bytes that are locked.
constexpr ByteRange kChangeLock{0x7FFF'FFFF, 1};

/// Anything longer is not a file of ours, and must not exhaust the memory.
constexpr std::int64_t kLongestFile = 64 << 20;

enum class Attempt { Done, Failed, TryAgain };

bool Persist(const std::function<Attempt()>& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Attempt result = attempt();
    while (result == Attempt::TryAgain && std::chrono::steady_clock::now() < deadline) {
        Delay(1ms);
        result = attempt();
    }
    return result == Attempt::Done;
}

/// Opening fails for a moment while another process puts a new file in place.
Attempt AfterFailedOpen(FileError error, const std::string& path)
{
    const bool passing =
        error == FileError::SharingViolation || (error == FileError::FileNotFound && FileExists(path));
    return passing ? Attempt::TryAgain : Attempt::Failed;
}

std::optional<Bytes> ReadAll(const TFile& file)
{
    const auto size = file.Size();
    if (!size || *size > kLongestFile)
        return std::nullopt;
    Bytes content(static_cast<std::size_t>(*size));
    if (file.Read(0, content) != content.size())
        return std::nullopt;
    return content;
}

/// The next content of a file, under a name of its own. What has not been renamed by the end is removed.
class TDraft {
public:
    explicit TDraft(const std::string& target)
        : path_(target + '.' + std::to_string(std::random_device()()) + ".tmp")
    {
    }
    TDraft(const TDraft&) = delete;
    TDraft& operator=(const TDraft&) = delete;
    ~TDraft() { unlink(path_.c_str()); }

    const std::string& Path() const { return path_; }

    FileError Write(ByteView content, const TFile* predecessor = nullptr) const
    {
        TFile file;
        if (const FileError error = file.Open(path_, OpenMode::CreateNew); error != FileError::None)
            return error;
        if (predecessor != nullptr)
            file.CopyPermissions(*predecessor);
        if (file.Write(0, content) != content.size())
            return FileError::DiskFull;
        // Inode numbers are reused and the clock is coarse, so two versions could look alike.
        if (predecessor != nullptr)
            file.MakeNewerThan(*predecessor);
        return file.Flush() && file.Close() ? FileError::None : FileError::Other;
    }

private:
    std::string path_;
};

Attempt ChangeMissing(const std::string& path, const Change& change)
{
    Bytes content;
    change(content);
    const FileError error = content.empty() ? FileError::None : CreateWholeFile(path, content);
    if (error == FileError::AlreadyExists)
        return Attempt::TryAgain;
    return error == FileError::None ? Attempt::Done : Attempt::Failed;
}

bool Replace(const std::string& path, const TFile& locked, ByteView content)
{
    // The real name, so that a symbolic link goes on leading to the file.
    std::error_code error;
    const std::string target = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const TDraft draft(target);
    if (draft.Write(content, &locked) != FileError::None || rename(draft.Path().c_str(), target.c_str()) != 0)
        return false;
    SyncDirectoryOf(target);  // should this fail, the file has its new content all the same
    return true;
}

Attempt ChangeExisting(const std::string& path, const Change& change)
{
    const FileVersion opened = VersionOfFile(path);
    TFile file;
    if (const FileError error = file.Open(path, OpenMode::ReadWrite); error != FileError::None)
        return AfterFailedOpen(error, path);

    // A lock on a file that has been replaced meanwhile keeps nobody out.
    const LockResult lock = file.Lock(kChangeLock);
    if (lock == LockResult::Conflict || VersionOfFile(path) != opened)
        return Attempt::TryAgain;
    const auto before = lock == LockResult::Granted ? ReadAll(file) : std::nullopt;
    if (!before)
        return Attempt::Failed;

    Bytes after = *before;
    change(after);
    return after == *before || Replace(path, file, after) ? Attempt::Done : Attempt::Failed;
}

}  // namespace

FileVersion VersionOfFile(const std::string& path)
{
    const auto found = FindFile(path);
    struct stat status = {};
    if (!found || stat(found->c_str(), &status) != 0)
        return {};
    return {status.st_ino, status.st_size, Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

std::optional<Bytes> ReadWholeFile(const std::string& path)
{
    TFile file;
    const bool opened = Persist([&] {
        const FileError error = file.Open(path, OpenMode::ReadOnly);
        return error == FileError::None ? Attempt::Done : AfterFailedOpen(error, path);
    });
    return opened ? ReadAll(file) : std::nullopt;
}

FileError CreateWholeFile(const std::string& path, ByteView content)
{
    if (FileExists(path))
        return FileError::AlreadyExists;
    const TDraft draft(path);
    const FileError error = draft.Write(content);
    return error == FileError::None ? RenameFile(draft.Path(), path) : error;
}

bool ChangeWholeFile(const std::string& path, const Change& change)
{
    return Persist([&] {
        const auto found = FindFile(path);
        return found ? ChangeExisting(*found, change) : ChangeMissing(path, change);
    });
}

}  // namespace qv
