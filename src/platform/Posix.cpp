/*
 * Turns errno into a FileError, and does the directory work that follows when a file is created,
 * renamed or removed: passing on the parent's group and permissions, and flushing the directory
 * entry.
 */
#include "platform/Posix.h"

#include "platform/FaultState.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

FileError LastFileError(const std::string& path)
{
    // Call this before anything else can change errno.
    switch (errno) {
    case ENOENT:
        // ENOENT does not tell which part is missing: for /a/b.txt it is PathNotFound if /a/ is
        // missing too.
        return access(ParentOf(path).c_str(), F_OK) == 0 ? FileError::FileNotFound : FileError::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError::AccessDenied;
    case EBUSY:
    case ETXTBSY:
        return FileError::SharingViolation;
    case EEXIST:
        return FileError::AlreadyExists;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    default:
        return FileError::Other;
    }
}

std::string ParentOf(const std::string& path)
{
    const std::string directory = DirectoryOf(path);
    // The system refuses an empty path with ENOENT, hence the "./".
    return directory.empty() ? "./" : directory;
}

void InheritPermissions(int descriptor, const std::string& parent)
{
    struct stat above = {};
    struct stat own = {};
    if (stat(parent.c_str(), &above) != 0 || fstat(descriptor, &own) != 0)
        return;
    // A sticky directory, such as /tmp, is open to all without being anyone's shared work.
    if (above.st_mode & S_ISVTX)
        return;

    // Under a parent of 2775 a file gets 0664, without execute bits, and a directory 2775.
    mode_t mode = above.st_mode & (S_ISDIR(own.st_mode) ? ACCESSPERMS | S_ISGID : DEFFILEMODE);
    const bool inGroup = own.st_gid == above.st_gid || fchown(descriptor, own.st_uid, above.st_gid) == 0;
    // The group falls back to what others may do, so 0664 becomes 0644.
    if (!inGroup)
        mode = (mode & ~S_IRWXG) | (mode & S_IRWXO) << 3;  // the rights were meant for another group
    fchmod(descriptor, mode | S_IRUSR | S_IWUSR);
}

bool SyncDirectoryOf(const std::string& path)
{
    if (gFaultState.flushing != Flushing::Real)
        return gFaultState.flushing == Flushing::Skipped;
    const int directory = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return errno == EACCES;  // we may write there but not list it: nothing more can be done
    // EINVAL means that this file system cannot flush a directory, which counts as done.
    const bool synced = Uninterrupted([&] { return fsync(directory); }) == 0 || errno == EINVAL;
    close(directory);
    return synced;
}

}  // namespace qv
