/*
 * Measures, lays out and encodes single records held in memory, without touching a file. A walk
 * takes the fields in descriptor order, and the field's kind decides where its value ends: at its
 * declared size, after a stored length, or at the first separator or terminator byte. StoreValue
 * keeps that workable by blanking those two bytes in texts, while binary values may hold them
 * freely. LayOutEmptyRecord checks no bounds, so the buffer's size has to pass EmptyRecordLength
 * first.
 */
#include "transfer/ilif/RecordLayout.h"

#include "storage/Text.h"

#include <algorithm>
#include <limits>

namespace qv::ilif {
namespace {

// The length is stored low byte first: 2C 01 00 00 gives 300. The caller makes sure that
// kLengthSize bytes lie at `at`.
std::uint32_t LoadLength(ByteView bytes, std::size_t at)
{
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kLengthSize; ++i)
        length |= std::uint32_t{bytes[at + i]} << (8 * i);
    return length;
}

bool IsFixedBinary(const IlifFieldDescriptor& field)
{
    return field.kind == IlifFieldKind::Binary && field.size != 0;
}

bool IsVariableBinary(const IlifFieldDescriptor& field)
{
    return field.kind == IlifFieldKind::Binary && field.size == 0;
}

/// The end of the value that starts at `at`, before its separator.
std::optional<std::size_t> ValueEnd(const RecordFormat& format, const IlifFieldDescriptor& field,
                                    ByteView bytes, std::size_t at, std::size_t& value, RecordShape& shape)
{
    // This cannot wrap: `at` is 0 or one past a separator found inside the bytes, so it is at most
    // their size.
    const std::size_t left = bytes.size() - at;
    value = at;
    if (IsFixedBinary(field)) {
        // Equality is short too, because the separator needs a byte behind the value: a size of 4
        // takes at least 5 bytes. WalkRecord relies on this when it reads the byte at the returned
        // end.
        if (field.size >= left)
            return shape = RecordShape::Short, std::nullopt;
        return at + field.size;
    }
    if (IsVariableBinary(field)) {
        if (left <= kLengthSize)
            return shape = RecordShape::Short, std::nullopt;
        const std::uint32_t length = LoadLength(bytes, at);
        // The length comes from the file, so it is compared with the room left instead of being
        // added to an offset first. With 10 bytes left, 5 is the longest that passes: 4 for the
        // length, 5 for the value, 1 for the separator.
        if (length >= left - kLengthSize)
            return shape = RecordShape::Short, std::nullopt;
        value = at + kLengthSize;
        return value + length;
    }
    // A text never holds the separator nor the terminator, so the first of them ends it.
    const auto end =
        std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                     [&](std::uint8_t b) { return b == format.separator || b == format.terminator; });
    if (end == bytes.end())
        return shape = RecordShape::Short, std::nullopt;
    return static_cast<std::size_t>(end - bytes.begin());
}

}  // namespace

// Bytes behind the terminator are ignored, and `length` tells where the record stops. With a text
// field and a binary one of size 2, the bytes 'A' 'B' 1 7 2 1 2 give the places 0 to 2 and 3 to 5
// and the length 7; the 2 inside the binary value ends nothing. After a failure `places` holds
// just the fields before the bad one, and `length` stays 0.
RecordWalk WalkRecord(const RecordFormat& format, ByteView bytes)
{
    RecordWalk walk;
    walk.places.reserve(format.fields.size());
    std::size_t at = 0;
    for (const IlifFieldDescriptor& field : format.fields) {
        FieldPlace place{.start = at};
        RecordShape shape = RecordShape::Short;
        const auto end = ValueEnd(format, field, bytes, at, place.value, shape);
        if (!end)
            return walk.shape = shape, walk;
        // A text that stops at the terminator ends up here, since its end is then not a separator.
        if (bytes[*end] != format.separator)
            return walk.shape = RecordShape::MissingSeparator, walk;
        place.end = *end;
        walk.places.push_back(place);
        at = *end + 1;
    }
    if (at >= bytes.size())
        return walk.shape = RecordShape::Short, walk;
    if (bytes[at] != format.terminator)
        return walk.shape = RecordShape::NoTerminator, walk;
    walk.shape = RecordShape::Whole;
    walk.length = at + 1;
    return walk;
}

std::optional<std::size_t> EmptyRecordLength(const RecordFormat& format, std::size_t limit)
{
    // Starts with the terminator's byte. A text, a binary field of size 4 and a variable one make
    // 1 + 1 + 5 + 5 = 12.
    std::uint64_t length = 1;
    for (const IlifFieldDescriptor& field : format.fields) {
        length += 1 + (IsFixedBinary(field) ? field.size : IsVariableBinary(field) ? kLengthSize : 0);
        if (length > limit)
            return std::nullopt;
    }
    // Without fields the loop has checked nothing, so a limit of 0 is caught here.
    return length <= limit ? std::optional<std::size_t>(length) : std::nullopt;
}

void LayOutEmptyRecord(const RecordFormat& format, ByteSpan record)
{
    std::size_t at = 0;
    for (const IlifFieldDescriptor& field : format.fields) {
        const std::size_t zeros = IsFixedBinary(field)      ? field.size
                                  : IsVariableBinary(field) ? kLengthSize
                                                            : 0;
        std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(at), zeros, std::uint8_t{0});
        at += zeros;
        record[at++] = format.separator;
    }
    record[at++] = format.terminator;
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(at), record.end(), std::uint8_t{0xFF});
}

// The result has no separator; that byte stays in the record behind the value.
StoredValue StoreValue(const RecordFormat& format, const IlifFieldDescriptor& field, ByteView value)
{
    StoredValue stored;
    if (IsFixedBinary(field)) {
        const std::size_t kept = std::min<std::size_t>(value.size(), field.size);
        stored.bytes.assign(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(kept));
        stored.bytes.resize(field.size, 0);
        if (value.size() != field.size)
            stored.status = value.size() > field.size ? IlifStatus::ValueCut : IlifStatus::ValuePadded;
        return stored;
    }
    if (IsVariableBinary(field)) {
        // Four bytes hold the length, so a longer value is cut to what they can express.
        const std::size_t kept =
            std::min<std::size_t>(value.size(), std::numeric_limits<std::uint32_t>::max());
        for (std::size_t i = 0; i < kLengthSize; ++i)
            stored.bytes.push_back(static_cast<std::uint8_t>(kept >> (8 * i)));
        stored.bytes.insert(stored.bytes.end(), value.begin(),
                            value.begin() + static_cast<std::ptrdiff_t>(kept));
        if (kept < value.size())
            stored.status = IlifStatus::ValueCut;
        return stored;
    }
    // The cut counts bytes, and blanking swaps one byte for one, so the stored text never outgrows
    // a sized field.
    std::size_t kept = value.size();
    if (field.size != 0 && kept > field.size) {
        kept = field.size;
        stored.status = IlifStatus::ValueCut;
    }
    stored.bytes.reserve(kept);
    for (const std::uint8_t byte : value.first(kept))
        stored.bytes.push_back(byte == format.separator || byte == format.terminator ? std::uint8_t{' '}
                                                                                     : byte);
    return stored;
}

std::optional<std::size_t> FindField(std::span<const IlifFieldDescriptor> fields, std::string_view name)
{
    // A field not yet defined has an empty name, which an empty search would otherwise match.
    if (name.empty())
        return std::nullopt;
    // Of several fields with the same name the first is found.
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const IlifFieldDescriptor& field) {
        return StrCmpI(field.name, name) == 0;
    });
    if (found == fields.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - fields.begin());
}

}  // namespace qv::ilif
