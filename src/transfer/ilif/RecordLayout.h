#pragma once

#include "platform/Bytes.h"
#include "transfer/ilif/IntelliLinkFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// How one record of a section lies in a buffer: the fields in descriptor order, each followed by the
// separator, then the terminator. The intermediate file's reader and writer walk it alike.
namespace qv::ilif {

/// Where one field's value lies in a record: its stored bytes from `start` to `end` (a variable binary
/// value's length among them), the value itself from `value` on. The separator follows at `end`.
struct FieldPlace {
    std::size_t start = 0;
    std::size_t value = 0;
    std::size_t end = 0;
};

/// What a walk over a record found.
enum class RecordShape {
    Whole,
    Short,             ///< the bytes end before the record does
    MissingSeparator,  ///< a field is not followed by the separator
    NoTerminator,      ///< the fields are, but the terminator does not follow
};

struct RecordWalk {
    RecordShape shape = RecordShape::Short;
    std::size_t length = 0;  ///< of a whole record, its terminator included
    std::vector<FieldPlace> places;
};

struct RecordFormat {
    std::span<const IlifFieldDescriptor> fields;
    std::uint8_t separator = kSeparator;
    std::uint8_t terminator = kTerminator;
};

RecordWalk WalkRecord(const RecordFormat& format, ByteView bytes);

/// The stored form of an empty record; nothing when it is longer than `limit`.
std::optional<std::size_t> EmptyRecordLength(const RecordFormat& format, std::size_t limit);
void LayOutEmptyRecord(const RecordFormat& format, ByteSpan record);

/// The stored form of a value for the field, and whether it was cut or padded to fit.
struct StoredValue {
    Bytes bytes;
    IlifStatus status = IlifStatus::Ok;
};
StoredValue StoreValue(const RecordFormat& format, const IlifFieldDescriptor& field, ByteView value);

/// The index of the field of that name, without regard to case.
std::optional<std::size_t> FindField(std::span<const IlifFieldDescriptor> fields, std::string_view name);

}  // namespace qv::ilif
