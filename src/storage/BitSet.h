#pragma once

#include "platform/Bytes.h"

#include <array>
#include <optional>
#include <vector>

// In every stored set, bit j of byte i stands for element 8i + j.

namespace qv {

enum class BitTest { Intersects, Contains, Disjoint };
enum class BitOp { Or, And, Not, AndNot, Xor, OrNot };

/// The two sets have the same length. Contains asks whether a holds all of b; Not ignores the source.
bool BitSetTest(ByteView a, ByteView b, BitTest test);
void BitSetOp(ByteSpan target, ByteView source, BitOp op);
std::size_t BitCount(ByteView set);

/// The lowest element that is not below `from`.
std::optional<int> NextBit(ByteView set, int from);

/// An element outside the set's range is never in it, and setting one does nothing: many come from files.
inline bool TestBit(ByteView set, int element)
{
    const auto byte = static_cast<std::size_t>(element) / 8;
    return byte < set.size() && (set[byte] >> (element % 8) & 1) != 0;
}

inline void SetBit(ByteSpan set, int element, bool on = true)
{
    if (const auto byte = static_cast<std::size_t>(element) / 8; byte < set.size()) {
        const unsigned mask = 1U << (element % 8);
        set[byte] = static_cast<std::uint8_t>(on ? set[byte] | mask : set[byte] & ~mask);
    }
}

/// The elements in ascending order.
std::vector<int> ListBits(ByteView set);

template <std::size_t Size>
struct BitSet {
    static constexpr std::size_t kStoredSize = Size;
    static constexpr int kCapacity = Size * 8;

    std::array<std::uint8_t, Size> bytes{};

    static BitSet Of(std::initializer_list<int> elements)
    {
        BitSet set;
        for (const int element : elements)
            set.Add(element);
        return set;
    }

    bool Has(int element) const { return TestBit(bytes, element); }
    void Set(int element, bool on) { SetBit(bytes, element, on); }
    void Add(int element) { Set(element, true); }
    void Remove(int element) { Set(element, false); }
    void Clear() { bytes.fill(0); }

    bool IsEmpty() const { return !First(); }
    std::size_t Count() const { return BitCount(bytes); }
    std::optional<int> First() const { return NextBit(bytes, 0); }
    std::vector<int> Elements() const { return ListBits(bytes); }
    bool Intersects(const BitSet& other) const { return BitSetTest(bytes, other.bytes, BitTest::Intersects); }
    bool Contains(const BitSet& other) const { return BitSetTest(bytes, other.bytes, BitTest::Contains); }

    BitSet& operator|=(const BitSet& other) { return Apply(other, BitOp::Or); }
    BitSet& operator&=(const BitSet& other) { return Apply(other, BitOp::And); }
    BitSet& operator-=(const BitSet& other) { return Apply(other, BitOp::AndNot); }
    BitSet& operator^=(const BitSet& other) { return Apply(other, BitOp::Xor); }
    friend BitSet operator|(BitSet a, const BitSet& b) { return a |= b; }
    friend BitSet operator&(BitSet a, const BitSet& b) { return a &= b; }
    friend BitSet operator-(BitSet a, const BitSet& b) { return a -= b; }
    friend BitSet operator^(BitSet a, const BitSet& b) { return a ^= b; }
    friend BitSet operator~(BitSet a) { return a.Apply(a, BitOp::Not); }

    bool operator==(const BitSet&) const = default;
    void Fields(auto& io) { io(bytes); }

private:
    BitSet& Apply(const BitSet& other, BitOp op)
    {
        BitSetOp(bytes, other.bytes, op);
        return *this;
    }
};

/// Bit n is the user in slot n of the user-definition file.
using UserSet = BitSet<32>;

/// Bit n is the entry with record number n.
using TEntryBitmap = BitSet<8186>;

}  // namespace qv
