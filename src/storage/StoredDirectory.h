#pragma once

#include "storage/FixedText.h"

#include <string>
#include <string_view>

namespace qv {

/// A directory as the files hold it: the host's own path, ending in '/'.
using StoredDirectory = TerminatedText<76>;

/// A database's or a user's name as part of a file name. It is stored in the OEM character set.
using StoredBaseName = TerminatedText<9>;

/// Adds the final '/' where it is missing. A directory that does not fit is never cut: the user is told the
/// limit, the field stays as it was and the error is Error::RecordTooBig.
[[nodiscard]] bool AssignDirectory(StoredDirectory& field, std::string_view directory);

/// False for a name that is empty or holds a path separator.
bool CanNameFile(std::string_view name);

/// The path, without an extension, of the files in `directory` that are named after a database or a user.
std::string NamedPath(std::string_view directory, std::string_view ansiName);

}  // namespace qv
