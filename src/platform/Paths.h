#pragma once

#include "platform/FileError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A path is the host's own bytes and is never converted. A directory always ends in '/'. The last part of a
// path is created as written and found without regard to case, because the files are shared with systems
// that do not tell cases apart.

namespace qv {

/// The path under which the file really exists.
std::optional<std::string> FindFile(const std::string& path);
bool FileExists(const std::string& path);

/// The paths of the directory's files whose names end in the extension, in no particular order.
std::vector<std::string> ListFiles(const std::string& directory, std::string_view extension);

/// Whether two paths lead to one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

/// Up to and including the last '/'; empty when there is none.
std::string DirectoryOf(std::string_view path);

/// Both refuse a file that anyone has open (SharingViolation). Renaming never replaces (AlreadyExists).
[[nodiscard]] FileError RemoveFile(const std::string& path);
[[nodiscard]] FileError RenameFile(const std::string& from, const std::string& to);

/// Makes the directory and its missing parents. True when it exists afterwards.
bool MakeDirectories(const std::string& directory);

/// Where the running program's file lies, and with it the libraries that it loads by name.
std::string ProgramDirectory();

/// This account's own directories for settings and for logs. They need not exist yet.
std::string ConfigDirectory();
std::string StateDirectory();

}  // namespace qv
