#pragma once

#include "platform/Bytes.h"

#include <optional>

// The run-length code of the records that are mostly zeros. docs/file-formats.md describes it.

namespace qv {

/// Other workstations compare and place records by these bytes, so the choices are part of the format.
Bytes CompressRecord(ByteView source);

/// The expanded length. An image that is empty, cut short or too long for the destination gives nothing, with
/// Error::CompressedCorrupted.
std::optional<std::size_t> ExpandRecord(ByteView source, ByteSpan destination);

}  // namespace qv
