/*
 * Pins down the stored form of an entry byte by byte, then checks that written entries read back
 * equal and that bad data is refused in both directions. The header and address tests compare
 * packed bytes with a literal and need no database. The EntryRecord tests store the entry that
 * Sample builds. The damage test goes round the writer: Pieces joins a record from parts, so that
 * one part can be spoiled before UnpackEntryRecord sees it.
 */
#include "entries/EntryRecord.h"

#include "storage/Compression.h"
#include "storage/Layout.h"
#include "support/DatabaseFiles.h"

namespace qv {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAreArray;

// The text has two lines, so that reading the first line differs from reading all. The phone
// number has 20 characters, which can still be stored; one more is refused below.
EntryBuffers Sample(EntryType type)
{
    EntryBuffers entry{.text = "Call\nback"};
    entry.header.SetType(type);
    entry.header.mainDate = entry.header.created = entry.header.modified = {2031, 3, 12, 600};
    entry.whoCat.viewers.members.Add(3);
    if (type == EntryType::Address)
        entry.address = {
            .last = "Li", .first = "An", .zip = "99", .phones = {Phone{-1, "12345678901234567890"}}};
    return entry;
}

TEST(EntryHeader, LiesAtItsStoredOffsets)
{
    EntryHeader header{.textSize = 0x0102,
                       .creationStamp = 0x030405,
                       .originRecord = 0x0607,
                       .oldWordList = 8,
                       .newWordList = 9,
                       .mainDate = {2031, 3, 12, 600},
                       .advanceNotice = {3, DateUnit::Weeks},
                       .repeatSlot = 0x0A0B,
                       .tabInterval = 5,
                       .typeByte = TypeFlag::Finished,
                       .flagByte = EntryFlag::AnsiText,
                       .whoCatSize = 12,
                       .rights = Right::Chosen,
                       .task = {.priority = 77, .stopwatchTenths = 0x0D0E}};
    header.SetType(EntryType::RUrezu);
    header.SetOwner(kPublicMember);

    Bytes expected(76);
    // Low bytes come first, and bytes not listed must be zero, so a field that moves is noticed.
    // The date packs year, month, day and minute into 12, 4, 5 and 11 bits: 2031, 3, 12 and 600
    // give 0x7EF36258. The rights 0xFFD0 are the owner 0x7FE shifted left by five, plus 0x10.
    const std::pair<std::size_t, Bytes> fields[] = {
        {4, {2, 1}}, {6, {5, 4, 3, 0}},  {10, {7, 6}},
        {16, {8}},   {20, {9}},          {28, {0x58, 0x62, 0xF3, 0x7E}},
        {32, {13}},  {48, {0x0B, 0x0A}}, {55, {5, 0x42, 0x80, 12, 0, 0xD0, 0xFF}},
        {66, {77}},  {72, {0x0E, 0x0D}},
    };
    for (const auto& [offset, bytes] : fields)
        std::ranges::copy(bytes, expected.begin() + offset);
    EXPECT_EQ(Encode(header), expected);
}

TEST(AddressBlock, StartsWithTheWholeNameAndEndsEachPhoneWithABell)
{
    const Address address{.last = "Li",
                          .first = "An",
                          .organization = "O",
                          .title = "T",
                          .phones = {Phone{2, "55"}, {}, Phone{0, "7"}}};
    // Twelve text lengths and one more byte come first. The first name ends with a blank, the
    // other eleven texts with a NUL. Six phones follow, each a code, the digits and a bell, then a
    // last NUL, so an empty address takes 13 + 12 + 6 * 2 + 1 = 38 bytes. The escape \0007 is a
    // NUL followed by the digit 7.
    constexpr auto expected = "\2\2\0\1\1\0\0\0\0\0\0\0\3"
                              "An Li\0\0T\0O\0\0\0\0\0\0\0\0"
                              "\00255\a\0\a\0007\a\0\a\0\a\0\a\0"sv;
    EXPECT_THAT(PackAddressRecord(address), ElementsAreArray(AsBytes(expected)));
    EXPECT_EQ(PackAddressRecord({}).size(), 38U);
}

using EntryRecord = TDatabaseFilesTest;

TEST_F(EntryRecord, ComesBackAsItWasWrittenForEveryType)
{
    for (int type = 0; type <= static_cast<int>(EntryType::Message); ++type) {
        EntryBuffers entry = Sample(static_cast<EntryType>(type));
        // One type is enough to try the longest text. Growing the text at its end keeps the first
        // line, so the second read must still give "Call".
        entry.text.resize(type == 0 ? kMaxTextLength : entry.text.size(), 'x');
        const RecordId record = AllocateRecord(database_, RecordTypeCode::Entry).value();
        ASSERT_TRUE(WriteStoredEntry(database_, record, entry));
        EXPECT_TRUE(ReadStoredEntry(database_, record, EntryExtent::Whole, LockType::Read) == entry) << type;
        EXPECT_EQ(ReadStoredEntry(database_, record, EntryExtent::FirstLine, LockType::Read)->text, "Call");
    }
}

TEST_F(EntryRecord, IsNotWrittenWhenItCouldNotBeReadBack)
{
    // Each row breaks one rule of the stored form, such as an 11-character zip, a 21st character
    // in a phone number, or a bell or NUL that would end its text early on reading.
    const std::function<void(EntryBuffers&)> cases[] = {
        [](auto& e) { e.text.assign(kMaxTextLength + 1, 'x'); },
        [](auto& e) { e.text[1] = '\0'; },
        [](auto& e) { e.address.zip = "12345678901"; },
        [](auto& e) { e.address.phones[0].number += '1'; },
        [](auto& e) { e.address.phones[1].number = "1\a2"; },
        [](auto& e) { e.address.phones[5].dialCode = 9; },
        [](auto& e) { e.header.mainDate = {2100, 1, 1}; },
    };
    const RecordId record = AllocateRecord(database_, RecordTypeCode::Entry).value();
    for (int row = 0; const auto& spoil : cases) {
        EntryBuffers entry = Sample(EntryType::Address);
        spoil(entry);
        EXPECT_FALSE(WriteStoredEntry(database_, record, entry)) << "row " << row;
        ++row;
    }
}

/// A record in pieces, so that each can be damaged.
struct Pieces {
    EntryHeader header;
    Bytes whoCat = CompressRecord(Bytes(450));
    Bytes address;
    Bytes text{'H', 'i', 0};

    explicit Pieces(EntryType type) : header(Sample(type).header)
    {
        if (type == EntryType::Address)
            address = PackAddressRecord(Sample(type).address);
        // The end mark counts as text: two letters and a NUL make 3.
        header.textSize = 3;
        header.whoCatSize = static_cast<std::uint16_t>(whoCat.size());
        header.address.addressSize = static_cast<std::uint16_t>(address.size());
    }

    // Text goes last because fixedLength covers everything before it. The header's sizes are not
    // computed again here, so a damaged size reaches the unpacker as it is.
    bool Unpacks() const
    {
        StoredEntry record;
        TByteWriter{record.bytes}(header, whoCat, address, text);
        record.fixedLength = record.bytes.size() - text.size();
        return UnpackEntryRecord(record, EntryExtent::Whole).has_value();
    }
};

TEST(UnpackEntryRecord, RefusesEveryKindOfDamage)
{
    using enum EntryType;
    // The address offsets follow from the names An and Li: index 1 is the length of the last name,
    // index 15 the blank after 13 leading bytes and two letters, and the next to last byte is the
    // bell of the sixth phone.
    const struct {
        const char* damage;
        EntryType type;
        std::function<void(Pieces&)> spoil;
    } cases[] = {
        {"type 6", Note, [](auto& p) { p.header.SetType(Multiple); }},
        {"repeat mark", Note, [](auto& p) { p.header.hasRepeatKey = 513; }},
        {"month 13", Note,
         [](auto& p) {
             p.header.created = {2031, 13, 1};
         }},
        {"year 1752", Note,
         [](auto& p) {
             p.header.alarm = {1752, 1, 1};
         }},
        {"priority", Task, [](auto& p) { p.header.task.priority = 101; }},
        {"finish date of an open task", Task,
         [](auto& p) {
             p.header.task.finished = {2031, 1, 1};
         }},
        {"short block", Note, [](auto& p) { p.whoCat = CompressRecord(Bytes(449)); }},
        {"long block", Note, [](auto& p) { p.whoCat = CompressRecord(Bytes(451)); }},
        {"block beyond the record", Note, [](auto& p) { p.header.whoCatSize = 900; }},
        {"text without its end", Note, [](auto& p) { p.text[2] = '!'; }},
        {"NUL in the text", Note, [](auto& p) { p.text[0] = 0; }},
        {"text beyond the record", Note, [](auto& p) { p.header.textSize = 4; }},
        {"name beyond the record", Address, [](auto& p) { p.address[1] = 255; }},
        {"no blank after the first name", Address, [](auto& p) { p.address[15] = 0; }},
        {"phone without its end", Address, [](auto& p) { p.address[p.address.size() - 2] = '1'; }},
        {"address size", Address, [](auto& p) { ++p.header.address.addressSize; }},
    };
    for (const auto& [damage, type, spoil] : cases) {
        Pieces pieces(type);
        // The undamaged record has to unpack first, or the refusal below would say nothing about
        // the damage.
        ASSERT_TRUE(pieces.Unpacks());
        spoil(pieces);
        EXPECT_FALSE(pieces.Unpacks()) << damage;
        // Taking the error also resets it, so that no row passes on a code left by the row before.
        EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::FileCorrupted) << damage;
    }
}

}  // namespace
}  // namespace qv
