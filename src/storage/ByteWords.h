#pragma once

#include "platform/Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Eight bytes at a time, for the loops that run over whole bitmaps and texts.

namespace qv {

/// Byte i of the eight lies in bits 8i to 8i + 7.
using ByteWord = std::uint64_t;
inline constexpr std::size_t kWordBytes = sizeof(ByteWord);
static_assert(std::endian::native == std::endian::little, "LoadWord and StoreWord would have to swap bytes");

constexpr ByteWord EightTimes(std::uint8_t byte)
{
    return ByteWord{0x0101010101010101} * byte;
}

/// The eight bytes from an offset on; those past the end are zero.
inline ByteWord LoadWord(ByteView bytes, std::size_t offset)
{
    ByteWord word = 0;
    if (offset + kWordBytes <= bytes.size()) [[likely]] {
        std::memcpy(&word, bytes.data() + offset, kWordBytes);
        return word;
    }
    for (std::size_t i = bytes.size(); i > offset; --i)
        word = word << 8 | bytes[i - 1];
    return word;
}

/// Stores those of the eight bytes that lie before the end.
inline void StoreWord(ByteSpan bytes, std::size_t offset, ByteWord word)
{
    if (offset + kWordBytes <= bytes.size()) [[likely]] {
        std::memcpy(bytes.data() + offset, &word, kWordBytes);
        return;
    }
    for (std::size_t i = offset; i < bytes.size(); ++i, word >>= 8)
        bytes[i] = static_cast<std::uint8_t>(word);
}

/// 0x80 in the place of each zero byte, and 0 in the others.
constexpr ByteWord MarkZeroBytes(ByteWord word)
{
    constexpr ByteWord kLowBits = EightTimes(0x7F);
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

/// The place, 0-7, of the first byte that is not zero.
constexpr std::size_t FirstMarkedByte(ByteWord marks)
{
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

/// The offset of the first byte, not before `from`, in whose place `mark` leaves a bit; else the size.
std::size_t FindMarkedByte(ByteView bytes, std::size_t from, auto mark)
{
    for (std::size_t offset = from; offset < bytes.size(); offset += kWordBytes) {
        if (const ByteWord marks = mark(LoadWord(bytes, offset)))
            return std::min(offset + FirstMarkedByte(marks), bytes.size());
    }
    return bytes.size();
}

/// The offset of the first other byte, not before `from`; the size when there is none.
inline std::size_t FirstByteNotEqual(ByteView bytes, std::uint8_t byte, std::size_t from = 0)
{
    return FindMarkedByte(bytes, from, [byte](ByteWord word) { return word ^ EightTimes(byte); });
}

}  // namespace qv
