#pragma once

#include <initializer_list>
#include <type_traits>

namespace qv {

/// A set of an enum's bit masks, stored as the enum's own integer. Bits without a name are carried along.
template <class Flag>
class Flags {
public:
    using Word = std::underlying_type_t<Flag>;
    static constexpr std::size_t kStoredSize = sizeof(Word);

    constexpr Flags() = default;
    constexpr Flags(Flag flag) : bits_(static_cast<Word>(flag)) {}
    constexpr Flags(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            Set(flag);
    }
    static constexpr Flags FromBits(Word bits) { return static_cast<Flag>(bits); }

    constexpr Word Bits() const { return bits_; }
    constexpr bool Has(Flag flag) const { return HasAny(flag); }
    constexpr bool HasAny(Flags flags) const { return (bits_ & flags.bits_) != 0; }
    constexpr void Set(Flags flags, bool on = true)
    {
        bits_ = static_cast<Word>(on ? bits_ | flags.bits_ : bits_ & ~flags.bits_);
    }
    constexpr void Clear(Flags flags) { Set(flags, false); }

    constexpr bool operator==(const Flags&) const = default;
    void Fields(auto& io) { io(bits_); }

private:
    Word bits_ = 0;
};

}  // namespace qv
