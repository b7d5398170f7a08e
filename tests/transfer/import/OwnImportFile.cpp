/*
 * Puts the bytes of an export file together in the order header, name block, description tables,
 * frames, tail. The constructor fills the names from the session, FrameOf copies stored entries,
 * and a test may then change the public fields, which Build reads at the end. FrameOf needs the
 * entry still stored, so it has to run before a test removes that entry.
 */
#include "OwnImportFile.h"

#include "entries/EntryHeader.h"
#include "entries/people/UsersTable.h"
#include "entries/recurrence/Series.h"
#include "storage/Layout.h"
#include "support/Sandbox.h"

namespace qv {

using namespace exportfile;

// Writes the low byte first, so 0x1234 becomes 34 12. Both bytes must already exist, for nothing
// grows here.
void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

TExportFileMaker::TExportFileMaker(TDatabaseSession& session) : session_(session)
{
    EXPECT_TRUE(WhoCatLoadLists(session, kAllKinds, LockType::None));
    for (const ListPlace& place : kLists) {
        for (int item = 0; item < static_cast<int>(place.capacity); ++item)
            names.SetName(place.kind, item, session.lists[place.kind].Name(item));
    }
    const auto users = ReadUsersTable(session.engine, LockType::Read);
    EXPECT_TRUE(users);
    if (users) {
        const Bytes image = Encode(*users);
        std::copy_n(image.begin(), kUsersTableSize, names.UsersTableImage().begin());
    }
    names.SetExportingMember(gMemberNumber);
}

Bytes TExportFileMaker::FrameOf(RecordId record) const
{
    const auto stored = ReadEntryRecord(session_.engine, record, EntryExtent::Whole, LockType::None);
    EXPECT_TRUE(stored) << record;
    if (!stored)
        return {};
    Bytes frame(kFrameHeadSize);
    // The first word is the size of the whole image, the second the part behind its fixed length:
    // 120 bytes with 100 fixed give 120 and 20.
    PutU16(frame, 0, static_cast<std::uint16_t>(stored->bytes.size()));
    PutU16(frame, 2, static_cast<std::uint16_t>(stored->bytes.size() - stored->fixedLength));
    frame.insert(frame.end(), stored->bytes.begin(), stored->bytes.end());

    const EntryHeader header = *Decode<EntryHeader>(stored->bytes);
    if (header.hasRepeatKey != 0) {
        const auto series = session_.repeatTable.ReadSeries({header.repeatSlot, record});
        EXPECT_TRUE(series) << record;
        const Bytes key = Encode(series->key);
        const Bytes list = EncodeOccurrenceListImage(series->list);
        frame.insert(frame.end(), key.begin(), key.end());
        // The list is preceded by its length, whose two bytes have to be made before PutU16 can
        // write them.
        const std::size_t at = frame.size();
        frame.resize(at + 2);
        PutU16(frame, at, static_cast<std::uint16_t>(list.size()));
        frame.insert(frame.end(), list.begin(), list.end());
    }
    return frame;
}

void TExportFileMaker::SetUser(int slot, std::string_view name, std::uint16_t member)
{
    const ByteSpan table = names.UsersTableImage();
    // Each slot has eight bytes, so slot 20 starts at 160. Zeros go in first, or a shorter name
    // would keep the end of the old one. The name must fit the eight bytes.
    std::fill_n(table.begin() + 8 * slot, 8, 0);
    std::copy(name.begin(), name.end(), table.begin() + 8 * slot);
    // The word of the name order at the slot's own index: the copied table orders only its first slots.
    const std::size_t order = kUsersTableOrder + 2 * static_cast<std::size_t>(slot);
    table[order] = static_cast<std::uint8_t>(slot & 0xFF);
    table[order + 1] = static_cast<std::uint8_t>(slot >> 8);
    const std::size_t number = kUsersTableNumbers + 2 * static_cast<std::size_t>(slot);
    table[number] = static_cast<std::uint8_t>(member & 0xFF);
    table[number + 1] = static_cast<std::uint8_t>(member >> 8);
}

void TExportFileMaker::SetDescriptions(WhoCatKind kind, const std::vector<std::string>& texts)
{
    Bytes& table = descriptions_[DescriptionIndexOf(kind)];
    table.clear();
    for (const std::string& text : texts) {
        table.insert(table.end(), text.begin(), text.end());
        table.push_back(0);
    }
}

Bytes TExportFileMaker::Build() const
{
    // A copy takes the description sizes, since Build is const and the block must hold them before
    // it is written.
    ExportNameTables block = names;
    for (const ListPlace& place : kLists)
        block.SetDescriptionSize(
            place.kind, static_cast<std::uint16_t>(descriptions_[DescriptionIndexOf(place.kind)].size()));
    Bytes file(kHeaderSize);
    PutU16(file, 0, version);
    PutU16(file, 2, frameCount.value_or(static_cast<std::uint16_t>(frames.size())));
    file.insert(file.end(), block.Bytes().begin(), block.Bytes().end());
    for (const Bytes& table : descriptions_)
        file.insert(file.end(), table.begin(), table.end());
    for (const Bytes& frame : frames)
        file.insert(file.end(), frame.begin(), frame.end());
    file.insert(file.end(), tail.begin(), tail.end());
    // The cut comes last and can only shorten, because a resize past the end would append zeros.
    if (cutAfter && *cutAfter < file.size())
        file.resize(*cutAfter);
    return file;
}

std::string TExportFileMaker::Write(const std::string& path) const
{
    WriteFile(path, Build());
    return path;
}

}  // namespace qv
