/*
 * Creates and reads files that are private to one account. Creation writes and flushes a randomly
 * named draft beside the target, then gives it the final name by a step that refuses to replace,
 * so a reader finds either no file or the complete one. Reading opens first and judges the open
 * descriptor, so the checks and the bytes concern the same file.
 */
#include "platform/OwnerOnlyFile.h"

#include "platform/Posix.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

/// Writes all of it, and makes it last.
bool WriteAll(int descriptor, ByteView content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written =
            Uninterrupted([&] { return write(descriptor, content.data() + done, content.size() - done); });
        // Zero ends the loop too, since repeating a write without progress might go on forever.
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return Uninterrupted([&] { return fdatasync(descriptor); }) == 0;
}

std::string DraftName(const std::string& path)
{
    std::random_device random;
    return path + ".new" + std::to_string(random());
}

}  // namespace

FileError CreateOwnerOnlyFile(const std::string& path, ByteView content)
{
    // Made private from the start: a file that is widened later could be read in between.
    const std::string draft = DraftName(path);
    const int descriptor = Uninterrupted([&] {
        return open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    });
    if (descriptor < 0)
        return LastFileError(draft);
    // The umask may have removed bits from the mode given to open; fchmod sets exactly 0600.
    const bool written = WriteAll(descriptor, content) && fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
    // Taken before close and unlink, which may change errno.
    const FileError writeError = written ? FileError::None : LastFileError(draft);
    close(descriptor);

    // Neither a link nor this rename replaces what is there; some file systems have only the second.
    FileError result = writeError;
    if (written) {
        // EEXIST from link means that the name is taken, so the rename is not tried.
        const bool placed = link(draft.c_str(), path.c_str()) == 0 ||
                            (errno != EEXIST && renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(),
                                                          RENAME_NOREPLACE) == 0);
        result = placed ? FileError::None : LastFileError(path);
    }
    // After a link the draft is a second name of the same file; after a rename it is already gone
    // and this call does nothing.
    unlink(draft.c_str());
    if (result == FileError::None)
        SyncDirectoryOf(path);
    return result;
}

OwnerOnlyRead ReadOwnerOnlyFile(const std::string& path, std::size_t longest, Bytes& content)
{
    content.clear();
    const int descriptor =
        Uninterrupted([&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY); });
    if (descriptor < 0) {
        if (errno == ENOENT)
            return OwnerOnlyRead::Missing;
        // With O_NOFOLLOW, ELOOP is the answer when the last part of the path is itself a link.
        return errno == ELOOP ? OwnerOnlyRead::NotPrivate : OwnerOnlyRead::Failed;
    }
    struct stat status = {};
    const bool known = fstat(descriptor, &status) == 0;
    // The mask 077 covers all rights of group and others: 0600 passes, while 0640 leaves 040 and
    // does not.
    const bool isPrivate =
        known && S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
    ssize_t got = 0;
    if (isPrivate) {
        content.resize(longest);
        std::size_t done = 0;
        do {
            got = Uninterrupted([&] { return read(descriptor, content.data() + done, longest - done); });
            done += got > 0 ? static_cast<std::size_t>(got) : 0;
        } while (got > 0 && done < longest);
        content.resize(done);
    }
    close(descriptor);
    if (!known || got < 0)
        return OwnerOnlyRead::Failed;
    return isPrivate ? OwnerOnlyRead::Read : OwnerOnlyRead::NotPrivate;
}

}  // namespace qv
