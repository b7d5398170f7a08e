#pragma once

#include "platform/Bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The intermediate file through which entries pass to and from the translator: named sections, each
// declaring its fields and then holding records whose fields are each ended by a separator byte, and the
// record by a terminator byte. Every call gives a status; 0 is success.
//
// A writer opens with the number of sections it will add, and for each section in turn calls ILIFAddSection,
// ILIFDefineField once for each field, then for each record ILIFInitRecord, ILIFSetField for each value and
// ILIFWriteRecord, and finally ILIFCloseSection; ILIFClose leaves every section record up to date. A reader
// opens, finds a section by name and calls ILIFReadRecord until it gives NoMoreRecords, taking the values out
// with ILIFGetField.
//
// Whatever the file holds is checked before it is used: counts, offsets and lengths that the file cannot
// hold are refused with a status, and nothing is ever read outside a buffer.
namespace qv {

enum class IlifStatus : std::uint16_t {
    Ok = 0,
    CannotOpen = 3102,
    CannotCreate = 3103,         ///< also when writing to the file fails
    NotIntermediateFile = 3104,  ///< no magic, or no version
    NoFieldLeft = 3105,
    ValueCut = 3106,
    NoMoreRecords = 3107,
    EndInsideRecord = 3108,  ///< also a section record or field descriptors that the file ends inside
    NoSuchField = 3109,
    NoTerminator = 3111,
    BufferTooSmall = 3112,
    OpenForReading = 3113,
    BadMode = 3115,
    BadReserved = 3116,
    OutOfMemory = 3118,
    NotOpen = 3120,
    NoSuchSection = 3121,
    MissingSeparator = 3123,  ///< also a record buffer that is not a whole record
    SectionClosed = 3124,     ///< also a section that holds as many records as a section can
    OpenForWriting = 3125,
    ValuePadded = 3126,
};

enum class IlifMode : std::uint16_t { Read = 1, Create = 2 };
enum class IlifFieldKind : std::uint16_t { Undefined = 0, Text = 1, Binary = 2 };

/// The bytes of the file's parts, and what the program writes.
namespace ilif {
inline constexpr std::string_view kMagic = "ILINTFIL";
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kSectionRecordSize = 43;
inline constexpr std::size_t kDescriptorSize = 41;
inline constexpr std::size_t kLongestName = 32;  ///< of a section or a field
inline constexpr std::uint8_t kSeparator = 1;
inline constexpr std::uint8_t kTerminator = 2;
/// A binary field of variable size starts with its length in so many bytes.
inline constexpr std::size_t kLengthSize = 4;
}  // namespace ilif

struct IlifFieldDescriptor {
    std::uint16_t number = 0;  ///< 1, 2, ... in the order of the record
    std::uint32_t size = 0;    ///< 0: any length; of a text the longest, of a binary value the exact
    IlifFieldKind kind = IlifFieldKind::Undefined;  ///< an undefined field holds a text
    std::string name;                               ///< at most 32 characters; empty until defined
};

/// A section of an open file, as its handle. It stays valid until the file is closed.
struct IlifSection;

/// One open intermediate file. Closing it, or its end, closes its sections.
class IlifFile {
public:
    IlifFile();
    IlifFile(const IlifFile&) = delete;
    IlifFile& operator=(const IlifFile&) = delete;
    ~IlifFile();

    bool IsOpen() const;

    struct State;
    std::unique_ptr<State> state;
};

/// With IlifMode::Read reads an existing file, its section records and their field descriptors, and sets
/// `sectionCount` to the file's count; the file is opened read-only. With IlifMode::Create makes the file, or
/// empties it, with room for `sectionCount` sections. `reserved` must be 0 (BadReserved). A file that is open
/// is closed first.
IlifStatus ILIFOpen(IlifFile& file, std::uint32_t reserved, const std::string& path, IlifMode mode,
                    std::uint16_t& sectionCount);

/// Takes the next section, with `fieldCount` undefined fields. Null when the name is empty or longer than 32
/// characters, every section is used, the file is not open or is open for reading, or writing failed.
IlifSection* ILIFAddSection(IlifFile& file, std::string_view name, std::uint16_t fieldCount,
                            std::uint8_t separator = ilif::kSeparator,
                            std::uint8_t terminator = ilif::kTerminator);

/// The first section of that name, without regard to case; null when there is none or the file is not open
/// for reading.
IlifSection* ILIFFindSection(IlifFile& file, std::string_view name);

/// Defines the first field that is still undefined: NoFieldLeft when there is none, SectionClosed once the
/// section's first record is written. A name longer than 32 characters is cut (ValueCut); an empty one is
/// refused (NoSuchField).
IlifStatus ILIFDefineField(IlifFile& file, IlifSection& section, std::string_view name, std::uint32_t size,
                           IlifFieldKind kind);

/// Lays out an empty record in the buffer: each field empty (a binary one zeros, a variable one its zero
/// length) and followed by its separator, then the terminator; the rest of the buffer is 0xFF. ValueCut when
/// the buffer is too small.
IlifStatus ILIFInitRecord(IlifFile& file, IlifSection& section, ByteSpan record);

/// Replaces one field's value in the record in the buffer, moving the fields behind it. In a text every
/// separator and terminator becomes a blank, and a text longer than a sized field is cut (ValueCut). A fixed
/// binary value is cut (ValueCut) or padded with zeros (ValuePadded) to its size; a variable one is stored
/// with its length. BufferTooSmall when the record would outgrow the buffer, and the record stays as it was.
IlifStatus ILIFSetField(IlifFile& file, IlifSection& section, ByteSpan record, std::string_view field,
                        ByteView value);

/// Appends the record, up to and including its terminator, to the section. The first record of a section
/// writes its field descriptors before it, and closes the section written before. A section once closed
/// takes no more records (SectionClosed).
IlifStatus ILIFWriteRecord(IlifFile& file, IlifSection& section, ByteView record);

/// Reads the section's next record into the buffer. NoMoreRecords after its last record; EndInsideRecord
/// when the file ends inside one; MissingSeparator when a field or the record is not ended as it must be;
/// BufferTooSmall when the record does not fit the buffer: then the same record is read again at the next
/// call, so a caller that goes on must stop or offer a larger buffer.
IlifStatus ILIFReadRecord(IlifFile& file, IlifSection& section, ByteSpan record);

/// Copies one field's value out of a record: a text followed by a NUL, a binary value as its bytes (of a
/// variable one without its length). A value that does not fit the destination is cut (ValueCut). `size`
/// becomes the bytes of the value copied, without the NUL.
IlifStatus ILIFGetField(IlifFile& file, IlifSection& section, ByteView record, std::string_view field,
                        ByteSpan destination, std::size_t& size);

/// The section's record count; -1 when the file is not open or the section is not one of its own.
std::int32_t ILIFRecordCount(IlifFile& file, IlifSection& section);

/// Ends the use of a section. Of a file that is written, it brings the section's record up to date in the
/// file, and the section takes no more records.
IlifStatus ILIFCloseSection(IlifFile& file, IlifSection& section);

/// Closes every section and the file. CannotCreate when what was written could not be kept.
IlifStatus ILIFClose(IlifFile& file);

/// The section's field descriptors, for a reader that takes every field and for the tests.
std::vector<IlifFieldDescriptor> ILIFFields(const IlifSection& section);

}  // namespace qv
