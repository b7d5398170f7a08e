#pragma once

#include "platform/Bytes.h"
#include "platform/File.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The intermediate file through which entries pass to and from the translator: named sections, each
// declaring its fields and then holding records whose fields are ended by a separator byte and the record by
// a terminator byte. Every call gives a status; 0 is success.
namespace qv {

enum class IlifStatus : std::uint16_t {
    Ok = 0,
    CannotOpen = 3102,
    CannotCreate = 3103,
    NotIntermediateFile = 3104,
    NoFieldLeft = 3105,
    ValueCut = 3106,
    NoMoreRecords = 3107,
    EndInsideRecord = 3108,
    NoSuchField = 3109,
    NoTerminator = 3111,
    BufferTooSmall = 3112,
    OpenForReading = 3113,
    BadMode = 3115,
    BadReserved = 3116,
    OutOfMemory = 3118,
    NotOpen = 3120,
    NoSuchSection = 3121,
    MissingSeparator = 3123,
    SectionClosed = 3124,
    OpenForWriting = 3125,
    ValuePadded = 3126,
};

enum class IlifMode : std::uint16_t { Read = 1, Create = 2 };
enum class IlifFieldKind : std::uint16_t { Undefined = 0, Text = 1, Binary = 2 };

struct IlifFieldDescriptor {
    static constexpr std::size_t kStoredSize = 41;
    std::uint16_t number = 0;
    std::uint32_t size = 0;  ///< 0: any length
    IlifFieldKind kind = IlifFieldKind::Undefined;
    std::string name;  ///< at most 32 characters
};

/// A section of an open file, as its handle. It stays valid until the file is closed.
struct IlifSection;

/// One open intermediate file.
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

/// Reads an existing file, or creates one with room for `sectionCount` sections. On reading, `sectionCount`
/// becomes the file's count.
IlifStatus ILIFOpen(IlifFile& file, std::uint32_t reserved, const std::string& path, IlifMode mode,
                    std::uint16_t& sectionCount);
/// Null when the name is too long, every section is used, or the file is open for reading.
IlifSection* ILIFAddSection(IlifFile& file, std::string_view name, std::uint16_t fieldCount,
                            std::uint8_t separator, std::uint8_t terminator);
IlifSection* ILIFFindSection(IlifFile& file, std::string_view name);
IlifStatus ILIFDefineField(IlifFile& file, IlifSection& section, std::string_view name, std::uint32_t size,
                           IlifFieldKind kind);
/// An empty record: each field empty (a binary one zeros), its separator, then the terminator.
IlifStatus ILIFInitRecord(IlifFile& file, IlifSection& section, ByteSpan record);
IlifStatus ILIFSetField(IlifFile& file, IlifSection& section, ByteSpan record, std::string_view field,
                        ByteView value);
IlifStatus ILIFWriteRecord(IlifFile& file, IlifSection& section, ByteView record);
IlifStatus ILIFReadRecord(IlifFile& file, IlifSection& section, ByteSpan record);
/// Copies one field's value out of a record read; a text is followed by a NUL when there is room. `size`
/// becomes the bytes copied.
IlifStatus ILIFGetField(IlifFile& file, IlifSection& section, ByteView record, std::string_view field,
                        ByteSpan destination, std::size_t& size);
/// -1 when the file is not open.
std::int32_t ILIFRecordCount(IlifFile& file, IlifSection& section);
IlifStatus ILIFCloseSection(IlifFile& file, IlifSection& section);
IlifStatus ILIFClose(IlifFile& file);

/// The field descriptors of a section, for the translator and the tests.
std::vector<IlifFieldDescriptor> ILIFFields(const IlifSection& section);

}  // namespace qv
