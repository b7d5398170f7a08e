/*
 * Writes and reads an intermediate file made of sections, each a run of records behind its field
 * descriptors. A new file gets its header and a zeroed section table at once; sections then take
 * the slots in order, their fields are defined, and the first record written fixes them by putting
 * the descriptors at the end of the file. The records of a section must lie together, so starting
 * another section closes the one before. Closing a section puts its final record count into the
 * table. Reading loads the table and all descriptors on opening, then walks each section's records
 * forwards through a shared window.
 */
#include "transfer/ilif/IntelliLinkFile.h"

#include "platform/File.h"
#include "storage/Layout.h"
#include "storage/Text.h"
#include "transfer/ilif/RecordLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace qv {
namespace {

using namespace ilif;

// Stored in new files. A file that is read may have any version but 0.
constexpr std::uint32_t kVersion = 1;
/// How much of a file that is read is held at a time, so that records are not read one by one.
constexpr std::size_t kReadAhead = 256 * 1024;

using StoredName = std::array<std::uint8_t, kLongestName + 1>;

// Fields gives the members in the order they have in the file, so changing that order changes the
// file format.
struct FileHeader {
    static constexpr std::size_t kStoredSize = kHeaderSize;
    std::array<std::uint8_t, 8> magic{};
    std::uint32_t version = 0;
    std::uint32_t sectionCount = 0;
    void Fields(auto& io) { io(magic, version, sectionCount); }
};

// One slot of the section table. The counts have 16 bits here, which is what limits a section's
// fields and records.
struct SectionRecord {
    static constexpr std::size_t kStoredSize = kSectionRecordSize;
    StoredName name{};
    std::uint32_t dataOffset = 0;  ///< of the field descriptors; 0 until the first record is written
    std::uint16_t fieldCount = 0;
    std::uint16_t recordCount = 0;
    std::uint8_t separator = 0;
    std::uint8_t terminator = 0;
    void Fields(auto& io) { io(name, dataOffset, fieldCount, recordCount, separator, terminator); }
};

struct DescriptorRecord {
    static constexpr std::size_t kStoredSize = kDescriptorSize;
    std::uint16_t number = 0;
    std::uint32_t size = 0;
    std::uint16_t kind = 0;
    StoredName name{};
    void Fields(auto& io) { io(number, size, kind, name); }
};

// The last byte of the field is never looked at, so a name without a NUL still ends after
// kLongestName bytes.
std::string NameOf(const StoredName& name)
{
    const std::string_view text(reinterpret_cast<const char*>(name.data()), kLongestName);
    return std::string(UpToNul(text));
}

// The array starts as zeros and at most kLongestName bytes are copied, so at least one NUL always
// follows the name.
StoredName StoredNameOf(std::string_view name)
{
    StoredName stored{};
    std::copy_n(name.begin(), std::min(name.size(), kLongestName), stored.begin());
    return stored;
}

// Kinds are matched one by one, so that an unknown number from a file becomes Undefined and not an
// enumerator that does not exist. ILIFGetField treats such a field as text.
IlifFieldKind KindOf(std::uint16_t kind)
{
    switch (kind) {
    case static_cast<std::uint16_t>(IlifFieldKind::Text):
        return IlifFieldKind::Text;
    case static_cast<std::uint16_t>(IlifFieldKind::Binary):
        return IlifFieldKind::Binary;
    default:
        return IlifFieldKind::Undefined;
    }
}

// Numbers run from 1, so a count of 3 gives 1, 2 and 3. The names stay empty, which is how
// ILIFDefineField recognizes a field that is still free.
std::vector<IlifFieldDescriptor> UndefinedFields(std::uint16_t count)
{
    std::vector<IlifFieldDescriptor> fields(count);
    for (std::uint16_t i = 0; i < count; ++i)
        fields[i].number = static_cast<std::uint16_t>(i + 1);
    return fields;
}

}  // namespace

// What callers hold as a section. It belongs to the file's State and is destroyed with it, so a
// pointer to it must not be used after the file is closed.
struct IlifSection {
    IlifFile::State* owner = nullptr;
    std::size_t slot = 0;
    std::string name;
    std::uint32_t dataOffset = 0;
    std::uint16_t recordCount = 0;
    std::uint8_t separator = kSeparator;
    std::uint8_t terminator = kTerminator;
    std::vector<IlifFieldDescriptor> fields;
    // Set once a slot has a name. Unused slots are refused by the calls that work on a section and
    // passed over on closing.
    bool used = false;
    bool closed = false;

    /// Of a section that is read: the next record.
    std::uint16_t nextRecord = 0;
    // Kept for each section, so that reading may switch between sections without losing the place
    // in any.
    std::int64_t nextOffset = 0;

    ilif::RecordFormat Format() const { return {fields, separator, terminator}; }
    // The file's header is at offset 0, so no section's data can start there and 0 is free to mean
    // "not yet".
    bool Started() const { return dataOffset != 0; }
    // The records follow the descriptors without a gap. With dataOffset 1000 and 3 fields, the
    // first record is at 1000 + 3 * kDescriptorSize.
    std::int64_t FirstRecordOffset() const
    {
        return std::int64_t{dataOffset} + static_cast<std::int64_t>(fields.size() * kDescriptorSize);
    }

    SectionRecord Stored() const
    {
        return {.name = StoredNameOf(name),
                .dataOffset = dataOffset,
                .fieldCount = static_cast<std::uint16_t>(fields.size()),
                .recordCount = recordCount,
                .separator = separator,
                .terminator = terminator};
    }
};

// Everything about one open file. The sections point back to it, so it must keep its address;
// ILIFOpen therefore moves only the pointer that owns it. The sections are held by pointer too, so
// that those given to callers stay valid.
struct IlifFile::State {
    TFile file;
    IlifMode mode = IlifMode::Read;
    std::vector<std::unique_ptr<IlifSection>> sections;  ///< one for each section the file declares
    // When a file is created this is also the index of the next free slot.
    std::size_t usedSections = 0;
    IlifSection* writing = nullptr;  ///< whose records are being written
    std::int64_t end = 0;            ///< the file's length

    Bytes window;  ///< of a file that is read: the bytes from windowStart on
    std::int64_t windowStart = 0;

    bool Owns(const IlifSection& section) const { return section.owner == this; }

    // The end grows only when bytes reach past it. With an end of 5000, rewriting a table record
    // near the start leaves it at 5000, while 50 bytes written at 5000 move it to 5050. After a
    // failed write it stays, so the next append starts at the same place.
    bool Write(std::int64_t offset, ByteView bytes)
    {
        if (file.Write(offset, bytes) != bytes.size())
            return false;
        end = std::max(end, offset + static_cast<std::int64_t>(bytes.size()));
        return true;
    }

    bool Append(ByteView bytes) { return Write(end, bytes); }

    bool WriteSectionRecord(const IlifSection& section)
    {
        return Write(static_cast<std::int64_t>(kHeaderSize + section.slot * kSectionRecordSize),
                     Encode(section.Stored()));
    }

    /// Copies as much of the file from the offset as fits the buffer, or as there is; the count copied, or
    /// nothing when the file cannot be read.
    std::optional<std::size_t> Fetch(std::int64_t offset, ByteSpan buffer)
    {
        // An offset at or behind the end asks for 0 bytes; without the lower bound the difference
        // would be negative and become a huge size.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(buffer.size()), std::max<std::int64_t>(end - offset, 0)));
        const std::int64_t windowEnd = windowStart + static_cast<std::int64_t>(window.size());
        // The file is read only when some wanted byte is outside the window. The new window starts
        // at the offset asked for, which suits records that are read forwards.
        if (offset < windowStart || offset + static_cast<std::int64_t>(wanted) > windowEnd) {
            window.resize(std::max(kReadAhead, wanted));
            const auto got = file.Read(offset, window);
            // After a failed read the window is empty, so later calls do not take old bytes for
            // those at the new offset.
            window.resize(got.value_or(0));
            windowStart = offset;
            if (!got)
                return std::nullopt;
        }
        const std::size_t from = static_cast<std::size_t>(offset - windowStart);
        // A read that came short gives a smaller count: of 4000 bytes wanted, 3000 are copied when
        // the window holds no more. The inner minimum keeps the unsigned subtraction from
        // wrapping.
        const std::size_t count = std::min(wanted, window.size() - std::min(from, window.size()));
        std::copy_n(window.begin() + static_cast<std::ptrdiff_t>(from), count, buffer.begin());
        return count;
    }
};

IlifFile::IlifFile() = default;

// Closing here writes the table records of sections still open. Its status is lost, so a caller
// who needs it must call ILIFClose first.
IlifFile::~IlifFile()
{
    if (IsOpen())
        ILIFClose(*this);
}

bool IlifFile::IsOpen() const
{
    return state != nullptr;
}

namespace {

using State = IlifFile::State;

/// The file's state when it is open in the mode; else the status that says why not.
IlifStatus Check(const IlifFile& file, IlifMode mode)
{
    if (!file.state)
        return IlifStatus::NotOpen;
    // The status names the mode the file is in, not the one that was asked for.
    if (file.state->mode != mode)
        return mode == IlifMode::Read ? IlifStatus::OpenForWriting : IlifStatus::OpenForReading;
    return IlifStatus::Ok;
}

// The section must belong to this very file, since its slot and offsets mean nothing in another.
// What a closed section gives depends on the mode: one being written reports that it is closed,
// one being read counts as no longer there.
IlifStatus Check(const IlifFile& file, const IlifSection& section, IlifMode mode)
{
    if (const IlifStatus status = Check(file, mode); status != IlifStatus::Ok)
        return status;
    if (!file.state->Owns(section) || !section.used)
        return IlifStatus::NoSuchSection;
    if (section.closed)
        return mode == IlifMode::Create ? IlifStatus::SectionClosed : IlifStatus::NoSuchSection;
    return IlifStatus::Ok;
}

/// Either mode.
IlifStatus CheckAny(const IlifFile& file, const IlifSection& section)
{
    if (!file.state)
        return IlifStatus::NotOpen;
    return Check(file, section, file.state->mode);
}

// Closing twice is harmless: the second call writes nothing and gives Ok. A failed write is
// therefore reported only by the call that made it, and the section counts as closed all the same.
IlifStatus CloseWritten(State& state, IlifSection& section)
{
    if (section.closed)
        return IlifStatus::Ok;
    section.closed = true;
    // The pointer must not stay on a closed section, or StartSection would take it for one still
    // being written.
    if (state.writing == &section)
        state.writing = nullptr;
    return state.WriteSectionRecord(section) ? IlifStatus::Ok : IlifStatus::CannotCreate;
}

// Makes one section for every slot, used or not, so that an index in the vector is also the slot
// in the file.
IlifStatus ReadSections(State& state, std::uint16_t count)
{
    const std::int64_t tableEnd =
        static_cast<std::int64_t>(kHeaderSize + std::size_t{count} * kSectionRecordSize);
    // Checked before the table is allocated, so that a count too large for the file is refused
    // first.
    if (tableEnd > state.end)
        return IlifStatus::EndInsideRecord;
    Bytes table(std::size_t{count} * kSectionRecordSize);
    // A failed read and a short one both differ from the wanted size, so this one comparison
    // covers them.
    if (state.file.Read(kHeaderSize, table) != table.size())
        return IlifStatus::CannotOpen;

    state.sections.reserve(count);
    std::size_t descriptorBytes = 0;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const SectionRecord stored =
            *Decode<SectionRecord>(ByteView(table).subspan(slot * kSectionRecordSize, kSectionRecordSize));
        auto section = std::make_unique<IlifSection>();
        section->owner = &state;
        section->slot = slot;
        section->name = NameOf(stored.name);
        section->dataOffset = stored.dataOffset;
        // Without descriptors there can be no records, so a count stored beside offset 0 is
        // ignored.
        section->recordCount = stored.dataOffset != 0 ? stored.recordCount : 0;
        section->separator = stored.separator;
        section->terminator = stored.terminator;
        // A slot that no section took is all zeros. A section without records has no descriptors in the file.
        section->used = !section->name.empty();
        if (stored.dataOffset != 0) {
            // The descriptors of different sections never share bytes, so together they fit the file.
            const std::size_t size = std::size_t{stored.fieldCount} * kDescriptorSize;
            descriptorBytes += size;
            // The first test holds this section's descriptors inside the file, the second the sum
            // of all so far. Without the sum, many slots that point to the same bytes could each
            // pass and together take far more memory than the file has bytes.
            if (std::int64_t{stored.dataOffset} + static_cast<std::int64_t>(size) > state.end ||
                static_cast<std::int64_t>(descriptorBytes) > state.end)
                return IlifStatus::EndInsideRecord;
            Bytes descriptors(size);
            if (state.file.Read(stored.dataOffset, descriptors) != size)
                return IlifStatus::CannotOpen;
            section->fields.reserve(stored.fieldCount);
            for (std::size_t i = 0; i < stored.fieldCount; ++i) {
                const DescriptorRecord field = *Decode<DescriptorRecord>(
                    ByteView(descriptors).subspan(i * kDescriptorSize, kDescriptorSize));
                section->fields.push_back({.number = field.number,
                                           .size = field.size,
                                           .kind = KindOf(field.kind),
                                           .name = NameOf(field.name)});
            }
        }
        section->nextOffset = section->FirstRecordOffset();
        state.usedSections += section->used ? 1 : 0;
        state.sections.push_back(std::move(section));
    }
    return IlifStatus::Ok;
}

IlifStatus OpenForReading(State& state, const std::string& path, std::uint16_t& sectionCount)
{
    if (state.file.Open(path, OpenMode::ReadOnly) != FileError::None)
        return IlifStatus::CannotOpen;
    // A size that cannot be found counts as 0, and ReadSections then stops because the table does
    // not fit.
    state.end = state.file.Size().value_or(0);

    StoredImage<FileHeader> image{};
    const std::size_t got = state.file.Read(0, image).value_or(0);
    const FileHeader header = *Decode<FileHeader>(image);
    // The order of the tests chooses the status: a file too short for the magic, or with another
    // one, is no intermediate file, while one with the right magic that ends inside the header is
    // a broken one.
    if (got < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), header.magic.begin()))
        return IlifStatus::NotIntermediateFile;
    if (got < kHeaderSize)
        return IlifStatus::EndInsideRecord;
    if (header.version == 0)
        return IlifStatus::NotIntermediateFile;

    sectionCount = static_cast<std::uint16_t>(header.sectionCount);
    return ReadSections(state, sectionCount);
}

IlifStatus OpenForWriting(State& state, const std::string& path, std::uint16_t sectionCount)
{
    if (state.file.Open(path, OpenMode::CreateOrEmpty) != FileError::None)
        return IlifStatus::CannotCreate;
    FileHeader header{.version = kVersion, .sectionCount = sectionCount};
    std::copy(kMagic.begin(), kMagic.end(), header.magic.begin());
    Bytes start = Encode(header);
    // The whole table is reserved now, because section data is appended right behind it. The
    // number of slots therefore cannot grow later, and a slot nobody takes stays all zeros.
    start.resize(kHeaderSize + std::size_t{sectionCount} * kSectionRecordSize, 0);
    if (!state.Append(start))
        return IlifStatus::CannotCreate;

    state.sections.reserve(sectionCount);
    for (std::size_t slot = 0; slot < sectionCount; ++slot) {
        auto section = std::make_unique<IlifSection>();
        section->owner = &state;
        section->slot = slot;
        state.sections.push_back(std::move(section));
    }
    return IlifStatus::Ok;
}

/// Writes the section's field descriptors at the end of the file, where its records follow.
IlifStatus StartSection(State& state, IlifSection& section)
{
    // The table stores the section's start in 32 bits, so a section must begin within that range.
    // Its records may run past it, as they are found by 64-bit offsets.
    if (state.end > std::numeric_limits<std::uint32_t>::max())
        return IlifStatus::CannotCreate;
    // Must come before the descriptors are appended: from then on the earlier section could not be
    // continued without a gap.
    if (state.writing != nullptr)
        if (const IlifStatus status = CloseWritten(state, *state.writing); status != IlifStatus::Ok)
            return status;

    Bytes descriptors;
    descriptors.reserve(section.fields.size() * kDescriptorSize);
    for (const IlifFieldDescriptor& field : section.fields) {
        const DescriptorRecord stored{.number = field.number,
                                      .size = field.size,
                                      .kind = static_cast<std::uint16_t>(field.kind),
                                      .name = StoredNameOf(field.name)};
        TByteWriter{descriptors}(stored);
    }
    const auto offset = static_cast<std::uint32_t>(state.end);
    if (!state.Append(descriptors))
        return IlifStatus::CannotCreate;
    // Set only after the descriptors are written. If that fails, the section still counts as not
    // started, and the next record tries again.
    section.dataOffset = offset;
    state.writing = &section;
    return IlifStatus::Ok;
}

}  // namespace

// The section count is an input when a file is created and a result when one is read.
IlifStatus ILIFOpen(IlifFile& file, std::uint32_t reserved, const std::string& path, IlifMode mode,
                    std::uint16_t& sectionCount)
{
    if (reserved != 0)
        return IlifStatus::BadReserved;
    if (mode != IlifMode::Read && mode != IlifMode::Create)
        return IlifStatus::BadMode;
    // Happens only after the arguments are accepted, so a bad mode leaves an open file alone. A
    // path that cannot be opened does not: the earlier file is closed by then.
    if (file.IsOpen())
        ILIFClose(file);

    auto state = std::make_unique<State>();
    state->mode = mode;
    const IlifStatus status = mode == IlifMode::Read ? OpenForReading(*state, path, sectionCount)
                                                     : OpenForWriting(*state, path, sectionCount);
    if (status != IlifStatus::Ok)
        return status;
    // The state is handed over only when opening succeeded entirely, so after a failure the file
    // is simply not open.
    file.state = std::move(state);
    return IlifStatus::Ok;
}

IlifSection* ILIFAddSection(IlifFile& file, std::string_view name, std::uint16_t fieldCount,
                            std::uint8_t separator, std::uint8_t terminator)
{
    if (Check(file, IlifMode::Create) != IlifStatus::Ok || name.empty() || name.size() > kLongestName)
        return nullptr;
    State& state = *file.state;
    if (state.usedSections == state.sections.size())
        return nullptr;

    // Taken but not yet counted: if the table record cannot be written, usedSections stays and the
    // next call gets the same slot.
    IlifSection& section = *state.sections[state.usedSections];
    section.name = std::string(name);
    section.fields = UndefinedFields(fieldCount);
    section.separator = separator;
    section.terminator = terminator;
    if (!state.WriteSectionRecord(section))
        return nullptr;
    section.used = true;
    ++state.usedSections;
    return &section;
}

// Of two sections with the same name the first in the table is found; once that one is closed, the
// second is.
IlifSection* ILIFFindSection(IlifFile& file, std::string_view name)
{
    if (Check(file, IlifMode::Read) != IlifStatus::Ok)
        return nullptr;
    for (const auto& section : file.state->sections)
        if (section->used && !section->closed && StrCmpI(section->name, name) == 0)
            return section.get();
    return nullptr;
}

IlifStatus ILIFDefineField(IlifFile& file, IlifSection& section, std::string_view name, std::uint32_t size,
                           IlifFieldKind kind)
{
    if (const IlifStatus status = Check(file, section, IlifMode::Create); status != IlifStatus::Ok)
        return status;
    // The descriptors are in the file from the first record on, so the fields can no longer
    // change.
    if (section.Started())
        return IlifStatus::SectionClosed;
    // An empty name marks a field as undefined, so it cannot be given to a defined one.
    if (name.empty())
        return IlifStatus::NoSuchField;
    const auto undefined = std::find_if(section.fields.begin(), section.fields.end(),
                                        [](const IlifFieldDescriptor& field) { return field.name.empty(); });
    if (undefined == section.fields.end())
        return IlifStatus::NoFieldLeft;
    undefined->name = std::string(name.substr(0, kLongestName));
    undefined->size = size;
    undefined->kind = kind;
    // ValueCut is a notice here: the field has been defined, under the shortened name.
    return name.size() > kLongestName ? IlifStatus::ValueCut : IlifStatus::Ok;
}

IlifStatus ILIFInitRecord(IlifFile& file, IlifSection& section, ByteSpan record)
{
    if (const IlifStatus status = Check(file, section, IlifMode::Create); status != IlifStatus::Ok)
        return status;
    // Asked before anything is laid out, so that a buffer that is too small is left as it was.
    if (!EmptyRecordLength(section.Format(), record.size()))
        return IlifStatus::ValueCut;
    LayOutEmptyRecord(section.Format(), record);
    return IlifStatus::Ok;
}

IlifStatus ILIFSetField(IlifFile& file, IlifSection& section, ByteSpan record, std::string_view field,
                        ByteView value)
{
    if (const IlifStatus status = Check(file, section, IlifMode::Create); status != IlifStatus::Ok)
        return status;
    // The record must already be laid out, as ILIFInitRecord does it, since the field's place is
    // found by walking it.
    const RecordWalk walk = WalkRecord(section.Format(), record);
    if (walk.shape != RecordShape::Whole)
        return IlifStatus::MissingSeparator;
    const auto index = FindField(section.fields, field);
    if (!index)
        return IlifStatus::NoSuchField;

    const StoredValue stored = StoreValue(section.Format(), section.fields[*index], value);
    const FieldPlace place = walk.places[*index];
    const std::size_t oldSize = place.end - place.start;
    const std::size_t rest = walk.length - place.end;  // the separator and all behind it
    // In a buffer of 100 bytes with a record of 60 and the field at 20 to 25, the rest is 35
    // bytes. A stored value of 45 bytes still fits, since 20 + 45 is 65; one of 46 does not. The
    // record is unchanged when this fails.
    if (place.start + stored.bytes.size() > record.size() - rest)
        return IlifStatus::BufferTooSmall;

    std::uint8_t* const start = record.data() + place.start;
    // The tail moves before the value is copied, or a longer value would overwrite it. Source and
    // target may overlap, which memmove allows.
    std::memmove(start + stored.bytes.size(), record.data() + place.end, rest);
    std::copy(stored.bytes.begin(), stored.bytes.end(), start);
    const std::size_t newLength = walk.length - oldSize + stored.bytes.size();
    // A shorter value leaves bytes of the old tail behind the record, and these are overwritten.
    // When 5 bytes become 2 in a record of 60, the new length is 57 and bytes 57 to 59 are filled.
    if (newLength < walk.length)
        std::fill(record.begin() + static_cast<std::ptrdiff_t>(newLength),
                  record.begin() + static_cast<std::ptrdiff_t>(walk.length), std::uint8_t{0xFF});
    return stored.status;
}

IlifStatus ILIFWriteRecord(IlifFile& file, IlifSection& section, ByteView record)
{
    if (const IlifStatus status = Check(file, section, IlifMode::Create); status != IlifStatus::Ok)
        return status;
    const RecordWalk walk = WalkRecord(section.Format(), record);
    if (walk.shape == RecordShape::MissingSeparator)
        return IlifStatus::MissingSeparator;
    if (walk.shape != RecordShape::Whole)
        return IlifStatus::NoTerminator;
    // The stored count has 16 bits: 65535 records fit, and one more would wrap it to 0.
    if (section.recordCount == std::numeric_limits<std::uint16_t>::max())
        return IlifStatus::SectionClosed;

    State& state = *file.state;
    if (!section.Started())
        if (const IlifStatus status = StartSection(state, section); status != IlifStatus::Ok)
            return status;
    if (state.writing != &section)
        return IlifStatus::SectionClosed;
    // Only the record itself is written, not the unused part of the buffer behind it.
    if (!state.Append(record.first(walk.length)))
        return IlifStatus::CannotCreate;
    // The count in the file is brought up to date only when the section is closed.
    ++section.recordCount;
    return IlifStatus::Ok;
}

IlifStatus ILIFReadRecord(IlifFile& file, IlifSection& section, ByteSpan record)
{
    if (const IlifStatus status = Check(file, section, IlifMode::Read); status != IlifStatus::Ok)
        return status;
    if (section.nextRecord >= section.recordCount)
        return IlifStatus::NoMoreRecords;

    State& state = *file.state;
    // The buffer is filled as far as possible, because the record's length is known only after the
    // walk. Bytes behind the record belong to later ones and are fetched again by the next call.
    const auto got = state.Fetch(section.nextOffset, record);
    if (!got)
        return IlifStatus::CannotOpen;
    const std::size_t fetched = *got;
    if (fetched == 0)
        return IlifStatus::NoMoreRecords;
    const RecordWalk walk = WalkRecord(section.Format(), record.first(fetched));
    switch (walk.shape) {
    case RecordShape::Whole:
        ++section.nextRecord;
        section.nextOffset += static_cast<std::int64_t>(walk.length);
        return IlifStatus::Ok;
    // With a buffer of 512 at offset 9000: a file ending at 9400 gives 400 bytes and one ending at
    // 9512 gives all 512, and both end inside the record. One ending at 20000 has more to give, so
    // the buffer is too small; the position has not moved and the call can be repeated with a
    // larger one.
    case RecordShape::Short:
        // What is left of the file may fill the buffer exactly and still end inside the record.
        return fetched < record.size() || section.nextOffset + static_cast<std::int64_t>(fetched) >= state.end
                   ? IlifStatus::EndInsideRecord
                   : IlifStatus::BufferTooSmall;
    case RecordShape::MissingSeparator:
    case RecordShape::NoTerminator:
        break;
    }
    return IlifStatus::MissingSeparator;
}

IlifStatus ILIFGetField(IlifFile& file, IlifSection& section, ByteView record, std::string_view field,
                        ByteSpan destination, std::size_t& size)
{
    size = 0;
    if (const IlifStatus status = CheckAny(file, section); status != IlifStatus::Ok)
        return status;
    const auto index = FindField(section.fields, field);
    if (!index)
        return IlifStatus::NoSuchField;
    const RecordWalk walk = WalkRecord(section.Format(), record);
    if (walk.shape != RecordShape::Whole)
        return IlifStatus::MissingSeparator;

    const FieldPlace place = walk.places[*index];
    // The field starts at place.start but its value only at place.value; what lies between is not
    // handed out.
    const ByteView value = record.subspan(place.value, place.end - place.value);
    const bool isText = section.fields[*index].kind != IlifFieldKind::Binary;
    // Text keeps one byte for the closing NUL: a destination of 10 takes 9 characters of a text of
    // 12 and reports ValueCut, while binary data may use all 10. The maximum keeps an empty
    // destination from wrapping below 0.
    const std::size_t room = isText ? std::max<std::size_t>(destination.size(), 1) - 1 : destination.size();
    size = std::min(value.size(), room);
    std::copy_n(value.begin(), size, destination.begin());
    if (isText && !destination.empty())
        destination[size] = 0;
    // Even an empty text counts as cut when the destination is empty, as its NUL has no room.
    return size < value.size() || (isText && destination.empty()) ? IlifStatus::ValueCut : IlifStatus::Ok;
}

// Still answers for a closed section, since closing keeps the count. The result is signed and
// wider than the count so that -1 cannot be a real one.
std::int32_t ILIFRecordCount(IlifFile& file, IlifSection& section)
{
    if (!file.state || !file.state->Owns(section))
        return -1;
    return section.recordCount;
}

IlifStatus ILIFCloseSection(IlifFile& file, IlifSection& section)
{
    if (!file.state)
        return IlifStatus::NotOpen;
    if (!file.state->Owns(section) || !section.used)
        return IlifStatus::NoSuchSection;
    if (file.state->mode == IlifMode::Create)
        return CloseWritten(*file.state, section);
    // Nothing is written for a file that is read; the section just gives up its descriptors and is
    // no longer found.
    section.closed = true;
    section.fields.clear();
    section.fields.shrink_to_fit();
    return IlifStatus::Ok;
}

IlifStatus ILIFClose(IlifFile& file)
{
    if (!file.state)
        return IlifStatus::NotOpen;
    IlifStatus status = IlifStatus::Ok;
    for (const auto& section : file.state->sections) {
        // ILIFCloseSection would answer NoSuchSection for a free slot, and that would become the
        // result of closing the file.
        if (!section->used)
            continue;
        // Every section is closed even after a failure, and the first failure is the one returned.
        if (const IlifStatus closed = ILIFCloseSection(file, *section); status == IlifStatus::Ok)
            status = closed;
    }
    if (!file.state->file.Close() && status == IlifStatus::Ok)
        status = IlifStatus::CannotCreate;
    // Done whatever the status, so the file is not open afterwards and all its section pointers
    // are invalid.
    file.state.reset();
    return status;
}

// Returns a copy, which stays usable after the file is closed. For a section of a read file that
// was closed by itself the list is empty.
std::vector<IlifFieldDescriptor> ILIFFields(const IlifSection& section)
{
    return section.fields;
}

}  // namespace qv
