#pragma once

#include "storage/FileTable.h"
#include "storage/Layout.h"

namespace qv {

/// The T that lies at an offset of a file; nothing with Error::ReadFailed.
template <class T>
std::optional<T> ReadStored(FileHandle file, std::int64_t offset)
{
    StoredImage<T> image;
    return gFileTable.ReadExactly(file, offset, image) ? Decode<T>(image) : std::nullopt;
}

}  // namespace qv
