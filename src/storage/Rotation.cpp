/*
 * Rotates each byte on its own, but a whole word at a time; rotating right by one is done as
 * rotating left by seven.
 */
#include "storage/Rotation.h"

#include "storage/ByteWords.h"

namespace qv {

namespace {

template <int Bits>
void RotateEachByteLeft(ByteSpan bytes)
{
    // Masks the bits that wrap round, so none leak into a neighbouring byte.
    constexpr ByteWord kWrapped = EightTimes((1U << Bits) - 1);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kWordBytes) {
        const ByteWord word = LoadWord(bytes, offset);
        StoreWord(bytes, offset, (word << Bits & ~kWrapped) | (word >> (8 - Bits) & kWrapped));
    }
}

}  // namespace

void RotateBytesRight(ByteSpan bytes)
{
    RotateEachByteLeft<7>(bytes);
}

void RotateBytesLeft(ByteSpan bytes)
{
    RotateEachByteLeft<1>(bytes);
}

}  // namespace qv
