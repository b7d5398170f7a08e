#pragma once

#include "platform/Bytes.h"
#include "platform/FileError.h"

#include <functional>
#include <optional>
#include <string>

// Small files that are read and written in one piece. New content is written and flushed under another name
// and then renamed, so neither a reader nor a crash nor a full disk ever finds half of it.

namespace qv {

/// Differs after every change of a file. The default is that of a file that does not exist.
struct FileVersion {
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modified = 0;  ///< nanoseconds
    std::int64_t statusChanged = 0;

    bool Exists() const { return size >= 0; }
    bool operator==(const FileVersion&) const = default;
};

FileVersion VersionOfFile(const std::string& path);

std::optional<Bytes> ReadWholeFile(const std::string& path);

/// Never replaces a file (FileError::AlreadyExists).
[[nodiscard]] FileError CreateWholeFile(const std::string& path, ByteView content);

/// Lets `change` edit the file's content, which is empty for a missing file, while all other changes wait.
/// Nothing is written when it leaves the content alone. It is called again when another process created the
/// file first. The file keeps its permissions. False when it is as it was, or stayed locked for ten seconds.
[[nodiscard]] bool ChangeWholeFile(const std::string& path, const std::function<void(Bytes&)>& change);

}  // namespace qv
