#pragma once

#include "platform/FileError.h"

#include <cerrno>
#include <ctime>
#include <ratio>
#include <string>

// What the sources of this folder share. Nothing above it includes this header.

namespace qv {

/// Repeats a system call that a signal has interrupted.
auto Uninterrupted(auto call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

/// Wraps around for a time that lies centuries away.
inline std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.tv_sec) * std::nano::den + time.tv_nsec);
}

/// What errno means after a failed call on the path.
FileError LastFileError(const std::string& path);

/// The directory that holds a file, in a form that the system accepts even for a bare name.
std::string ParentOf(const std::string& path);

/// Gives a new file or directory the group and permissions of its parent, so that colleagues with other
/// accounts can use it.
void InheritPermissions(int descriptor, const std::string& parent);

/// Makes the creation, renaming or removal of the file survive a power cut.
bool SyncDirectoryOf(const std::string& path);

}  // namespace qv
