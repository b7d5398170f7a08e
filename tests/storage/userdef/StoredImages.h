/*
 * Cuts byte ranges and NUL-padded text out of an encoded image by offset.
 */
#pragma once

#include "support/Sandbox.h"

namespace qv {

inline Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    const ByteView slice = ByteView(bytes).subspan(offset, count);
    return {slice.begin(), slice.end()};
}

inline std::string TextAt(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    const std::string field(AsText(Slice(bytes, offset, count)));
    // Without a NUL, find gives npos and the whole field is kept.
    return field.substr(0, field.find('\0'));
}

}  // namespace qv
