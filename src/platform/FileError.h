#pragma once

#include <cstdint>

namespace qv {

/// Why a file could not be opened, renamed or removed. Error reports show these numbers.
enum class FileError : std::uint16_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    Other = 31,
    SharingViolation = 32,
    AlreadyExists = 35,
    DiskFull = 39,
};

}  // namespace qv
