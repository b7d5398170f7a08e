#pragma once

#include "platform/Bytes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <optional>
#include <type_traits>

// A stored layout is written down once, as a member that lists the fields in their stored order:
//
//     struct Range {
//         static constexpr std::size_t kStoredSize = 6;
//         std::uint32_t start = 0;
//         std::uint16_t length = 0;
//         void Fields(auto& io) { io(start, length); }
//     };
//
// A field is an integer or an enum (little-endian), another type with Fields, or a std::array, std::vector or
// std::span of these. A vector or span stands for as many items as it holds at that moment, so a reader
// checks the stored count and sizes it first.

namespace qv {

namespace detail {

template <class T>
concept StoredNumber = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

template <class T>
concept StoredByteRange = requires(T& range)
{
    requires sizeof(*range.data()) == 1 && StoredNumber<std::remove_cvref_t<decltype(*range.data())>>;
    range.size();
};

/// Breaks fields down into the numbers and runs of bytes that a reader or writer deals in.
template <class Io>
class TFieldWalker {
public:
    template <class... Field>
    void operator()(Field&&... fields)
    {
        // Fields() serves both directions and so cannot be const. A writer changes nothing through it.
        (Walk(const_cast<std::remove_cvref_t<Field>&>(fields)), ...);
    }

private:
    template <class T>
    void Walk(T& field)
    {
        Io& io = static_cast<Io&>(*this);
        if constexpr (StoredNumber<T>)
            io.Number(field);
        else if constexpr (requires { field.Fields(io); })
            field.Fields(io);
        else if constexpr (StoredByteRange<T>)
            io.Run(field.data(), field.size());
        else
            for (auto& item : field)
                (*this)(item);
    }
};

}  // namespace detail

/// Reads fields one after another. Past the end it reads zeros and turns false for good.
class TByteReader : public detail::TFieldWalker<TByteReader> {
public:
    explicit TByteReader(ByteView bytes) : rest_(bytes) {}
    explicit operator bool() const { return ok_; }

    ByteView Rest() const { return rest_; }

    /// The next bytes as they are; none when fewer are left.
    ByteView Take(std::size_t count)
    {
        ok_ = ok_ && count <= rest_.size();
        const ByteView taken = rest_.first(ok_ ? count : 0);
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

private:
    friend TFieldWalker;

    template <class T>
    void Number(T& number)
    {
        const ByteView bytes = Take(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            value |= std::uint64_t{bytes[i]} << (8 * i);
        number = static_cast<T>(value);
    }

    template <class Byte>
    void Run(Byte* run, std::size_t size)
    {
        if (const ByteView bytes = Take(size); !bytes.empty())
            std::memcpy(run, bytes.data(), size);
        else
            std::fill_n(run, size, Byte{});
    }

    ByteView rest_;
    bool ok_ = true;
};

/// Appends fields to a buffer.
class TByteWriter : public detail::TFieldWalker<TByteWriter> {
public:
    explicit TByteWriter(Bytes& out) : out_(out) {}

private:
    friend TFieldWalker;

    template <class T>
    void Number(T number)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out_.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(number) >> (8 * i)));
    }

    void Run(const void* run, std::size_t size)
    {
        const auto* first = static_cast<const std::uint8_t*>(run);
        out_.insert(out_.end(), first, first + size);
    }

    Bytes& out_;
};

/// The stored size of a type that has a fixed one.
template <class T>
inline constexpr std::size_t kStoredSizeOf = T::kStoredSize;
template <detail::StoredNumber T>
inline constexpr std::size_t kStoredSizeOf<T> = sizeof(T);
template <class T, std::size_t N>
inline constexpr std::size_t kStoredSizeOf<std::array<T, N>> = N* kStoredSizeOf<T>;

/// Room for the stored form of a T.
template <class T>
using StoredImage = std::array<std::uint8_t, kStoredSizeOf<T>>;

template <class T>
Bytes Encode(const T& value)
{
    Bytes bytes;
    bytes.reserve(kStoredSizeOf<T>);
    TByteWriter{bytes}(value);
    assert(bytes.size() == kStoredSizeOf<T>);
    return bytes;
}

/// The T at the start of the bytes; nothing when they are too few.
template <class T>
std::optional<T> Decode(ByteView bytes)
{
    std::optional<T> value;
    if (bytes.size() >= kStoredSizeOf<T>)
        TByteReader{bytes}(value.emplace());
    return value;
}

}  // namespace qv
