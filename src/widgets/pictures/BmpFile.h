#pragma once

#include "platform/Bytes.h"

#include <QImage>

#include <optional>
#include <string>

// Windows bitmap files (.BMP), which a user may put in place of the splash and desktop pictures. Nothing in
// such a file is trusted: each size, offset and count is checked against the bytes that are really there
// before it is used, and a file that does not add up is no picture at all.
//
// Read are uncompressed pictures of 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down, with the
// 12-byte header of the older format or any longer one; pictures of 16 and 32 bits may also say where in a
// pixel each colour is, as today's programs write them. Compressed pictures are refused.

namespace qv {

/// The picture, opaque; nothing when the bytes are not a bitmap file that can be read.
std::optional<QImage> DecodeBmp(ByteView file);

/// Opens the file for reading only, so a file that the user may not change works as well.
std::optional<QImage> ReadBmpFile(const std::string& path);

}  // namespace qv
