#include "storage/BitSet.h"

#include "storage/ByteWords.h"

#include <cassert>
#include <functional>

namespace qv {

namespace {

constexpr auto kAndNot = [](ByteWord a, ByteWord b) { return a & ~b; };

bool AnyBitOf(ByteView a, ByteView b, auto combine)
{
    assert(a.size() == b.size());
    for (std::size_t offset = 0; offset < a.size(); offset += kWordBytes) {
        if (combine(LoadWord(a, offset), LoadWord(b, offset)) != 0)
            return true;
    }
    return false;
}

void Combine(ByteSpan target, ByteView source, auto combine)
{
    assert(target.size() == source.size());
    for (std::size_t offset = 0; offset < target.size(); offset += kWordBytes)
        StoreWord(target, offset, combine(LoadWord(target, offset), LoadWord(source, offset)));
}

}  // namespace

bool BitSetTest(ByteView a, ByteView b, BitTest test)
{
    if (test == BitTest::Contains)
        return !AnyBitOf(b, a, kAndNot);
    return AnyBitOf(a, b, std::bit_and()) == (test == BitTest::Intersects);
}

void BitSetOp(ByteSpan target, ByteView source, BitOp op)
{
    switch (op) {
    case BitOp::Or:
        return Combine(target, source, std::bit_or());
    case BitOp::And:
        return Combine(target, source, std::bit_and());
    case BitOp::Not:
        return Combine(target, target, [](ByteWord a, ByteWord) { return ~a; });
    case BitOp::AndNot:
        return Combine(target, source, kAndNot);
    case BitOp::Xor:
        return Combine(target, source, std::bit_xor());
    case BitOp::OrNot:
        return Combine(target, source, [](ByteWord a, ByteWord b) { return a | ~b; });
    }
}

std::size_t BitCount(ByteView set)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < set.size(); offset += kWordBytes) {
        if (const ByteWord word = LoadWord(set, offset))
            count += static_cast<std::size_t>(std::popcount(word));
    }
    return count;
}

std::optional<int> NextBit(ByteView set, int from)
{
    from = std::max(from, 0);
    ByteWord wanted = ~ByteWord{0} << (from % 8);
    for (auto offset = static_cast<std::size_t>(from) / 8; offset < set.size(); offset += kWordBytes) {
        if (const ByteWord word = LoadWord(set, offset) & wanted)
            return static_cast<int>(offset) * 8 + std::countr_zero(word);
        wanted = ~ByteWord{0};
    }
    return std::nullopt;
}

std::vector<int> ListBits(ByteView set)
{
    std::vector<int> elements;
    for (auto element = NextBit(set, 0); element; element = NextBit(set, *element + 1))
        elements.push_back(*element);
    return elements;
}

}  // namespace qv
