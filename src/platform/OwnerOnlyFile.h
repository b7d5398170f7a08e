#pragma once

#include "platform/Bytes.h"
#include "platform/FileError.h"

#include <string>

namespace qv {

/// Creates a file that only this account may read or write, such as a key. It appears whole or not at all,
/// and never replaces a file (FileError::AlreadyExists), so that of two processes that create it at once one
/// wins and the other reads the winner's.
[[nodiscard]] FileError CreateOwnerOnlyFile(const std::string& path, ByteView content);

/// What became of reading a file that only this account may read.
enum class OwnerOnlyRead {
    Read,
    Missing,
    NotPrivate,  ///< not a plain file of this account, or others may read or write it: not to be trusted
    Failed,
};

/// Reads the file, at most `longest` bytes of it, but only when it is a plain file (not a link) that this
/// account owns and nobody else may read or write.
[[nodiscard]] OwnerOnlyRead ReadOwnerOnlyFile(const std::string& path, std::size_t longest, Bytes& content);

}  // namespace qv
