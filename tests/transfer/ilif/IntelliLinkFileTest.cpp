/*
 * Checks the ILIF calls by writing small files in a sandbox and reading them back, both through
 * the same calls and byte by byte. Write turns a SectionPlan into a file, and ReadSection turns an
 * open section back into lists of values that can be compared with the plan. The damaged-file
 * tests start from a well-formed file, overwrite or cut bytes at offsets worked out from the
 * layout, and expect a particular status. Writing follows a fixed order: open with the number of
 * sections, add them, define their fields, write records, close.
 */
#include "transfer/ilif/IntelliLinkFile.h"

#include "platform/Faults.h"
#include "support/Sandbox.h"

#include <array>
#include <cstring>

namespace qv {

// GoogleTest finds this through the namespace of the argument's type, so it has to stay outside
// the unnamed namespace below. With it a failed comparison shows the status as a number.
void PrintTo(IlifStatus status, std::ostream* out)
{
    *out << static_cast<int>(status);
}

namespace {

using enum IlifStatus;

Bytes Of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The names are views and own nothing, so a plan has to be built from literals or from strings
// that outlive it.
struct Field {
    std::string_view name;
    // For a text this is the most it may hold: "AB" in a field of 8 stays two bytes. For a binary
    // it is the exact width, filled up with zeros. Zero means no fixed size, and such a binary
    // carries a four-byte length in front of its bytes.
    std::uint32_t size;
    IlifFieldKind kind;
};

/// A section as a writer lays it out: its fields, and its records as the values of each field.
struct SectionPlan {
    std::string_view name;
    std::vector<Field> fields;
    // Values are matched to fields by position. A record may give fewer values than there are
    // fields, and the rest stay empty, but never more, because Write uses the position as an index
    // into the fields.
    std::vector<std::vector<Bytes>> records;
};

constexpr std::size_t kRecordBuffer = 1024;

// Returns void because the ASSERT macros leave the function with a plain return. That ends only
// this helper, so the calling test carries on after a failure here.
void Write(const std::string& path, const std::vector<SectionPlan>& plans)
{
    IlifFile file;
    // The number of sections is fixed when the file is created, since the descriptors begin right
    // behind the section records: at 16 + 43 for one section, at 16 + 2 * 43 for two.
    auto count = static_cast<std::uint16_t>(plans.size());
    ASSERT_EQ(ILIFOpen(file, 0, path, IlifMode::Create, count), Ok);
    for (const SectionPlan& plan : plans) {
        // The last two arguments are the separator that follows a field's value and the terminator
        // that ends a record.
        IlifSection* section =
            ILIFAddSection(file, plan.name, static_cast<std::uint16_t>(plan.fields.size()), 1, 2);
        ASSERT_NE(section, nullptr);
        // Fields must be defined before the first record is written; afterwards ILIFDefineField
        // answers SectionClosed.
        for (const Field& field : plan.fields)
            ASSERT_EQ(ILIFDefineField(file, *section, field.name, field.size, field.kind), Ok);
        for (const auto& values : plan.records) {
            // A new buffer for each record, which ILIFInitRecord turns into a whole record with
            // empty values. ILIFSetField needs that starting point, because it looks for the
            // separators already in the buffer.
            Bytes record(kRecordBuffer);
            ASSERT_EQ(ILIFInitRecord(file, *section, record), Ok);
            for (std::size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(ILIFSetField(file, *section, record, plan.fields[i].name, values[i]), Ok);
            // The whole buffer is handed over, but the file receives just the bytes up to and
            // including the terminator.
            ASSERT_EQ(ILIFWriteRecord(file, *section, record), Ok);
        }
        ASSERT_EQ(ILIFCloseSection(file, *section), Ok);
    }
    ASSERT_EQ(ILIFClose(file), Ok);
}

/// Every record of the section as the values of its fields; the status that ended the reading.
struct ReadBack {
    std::vector<std::vector<Bytes>> records;
    // Stays Ok only if the loop in ReadSection runs out of rounds; otherwise it is NoMoreRecords
    // or the error that stopped the reading.
    IlifStatus end = Ok;
};

// Reads on from wherever the section stands until a status other than Ok, and takes the records
// apart field by field. The buffer size is a parameter so that tests can offer one that is too
// small.
ReadBack ReadSection(IlifFile& file, IlifSection& section, std::size_t buffer = kRecordBuffer)
{
    ReadBack read;
    Bytes record(buffer);
    // A reader that went round for ever would fail here rather than hang.
    for (int guard = 0; guard < 1000; ++guard) {
        read.end = ILIFReadRecord(file, section, record);
        if (read.end != Ok)
            return read;
        auto& values = read.records.emplace_back();
        for (const IlifFieldDescriptor& field : ILIFFields(section)) {
            // Room for the longest value in these tests, plus the zero that ILIFGetField puts
            // behind a text. A longer value would come back as ValueCut and fail the check below.
            Bytes value(256);
            std::size_t size = 0;
            EXPECT_EQ(ILIFGetField(file, section, record, field.name, value, size), Ok) << field.name;
            // Cuts the buffer to the reported size, which leaves out the ending zero, so that the
            // values compare equal to those of the plan.
            value.resize(size);
            values.push_back(value);
        }
    }
    ADD_FAILURE() << "the reader does not stop";
    return read;
}

class IntelliLinkFile : public TSandbox {
protected:
    std::string path_ = Path("ILX0001.TMP");

    // Covers a text with a limit, a free text, a binary with a length and a binary of fixed width.
    // The binaries contain 1 and 2, the separator and terminator values, so a reader that searched
    // for those bytes instead of counting would split the records wrongly.
    const SectionPlan schedule_{"Schedule",
                                {{"Date", 8, IlifFieldKind::Text},
                                 {"Text", 0, IlifFieldKind::Text},
                                 {"_repBasic", 0, IlifFieldKind::Binary},
                                 {"Stamp", 4, IlifFieldKind::Binary}},
                                {{Of("20310415"), Of("Dentist"), Bytes{0, 1, 2, 3}, Bytes{9, 8, 7, 6}},
                                 {Of("20310416"), Of(""), Bytes{}, Bytes{1, 0, 0, 1}}}};
    const SectionPlan note_{
        "Note", {{"Text", 0, IlifFieldKind::Text}}, {{Of("first")}, {Of("second")}, {Of("")}}};

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result is
    // null when the name is not found, so callers check it before they dereference it.
    IlifSection* OpenAndFind(IlifFile& file, std::string_view name)
    {
        std::uint16_t count = 0;
        EXPECT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), Ok);
        return ILIFFindSection(file, name);
    }
};

TEST_F(IntelliLinkFile, GivesBackWhatWasWrittenSectionBySection)
{
    Write(path_, {schedule_, note_});

    IlifFile file;
    std::uint16_t count = 0;
    ASSERT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), Ok);
    EXPECT_EQ(count, 2);
    // Names are found without regard to case, and in either order.
    IlifSection* note = ILIFFindSection(file, "NOTE");
    IlifSection* schedule = ILIFFindSection(file, "schedule");
    ASSERT_TRUE(note != nullptr && schedule != nullptr);
    EXPECT_EQ(ILIFFindSection(file, "Task"), nullptr);
    EXPECT_EQ(ILIFRecordCount(file, *schedule), 2);
    EXPECT_EQ(ILIFRecordCount(file, *note), 3);

    // Descriptors keep the order of definition and are numbered from one, so the field at index 2
    // has number 3.
    const auto fields = ILIFFields(*schedule);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2].number, 3);
    EXPECT_EQ(fields[2].name, "_repBasic");
    EXPECT_EQ(fields[3].size, 4u);
    EXPECT_EQ(fields[3].kind, IlifFieldKind::Binary);

    // Note comes second in the file but is read first, which shows that a section's reading
    // position does not depend on the other section.
    const ReadBack notes = ReadSection(file, *note);
    EXPECT_EQ(notes.end, NoMoreRecords);
    EXPECT_EQ(notes.records, note_.records);
    const ReadBack schedules = ReadSection(file, *schedule);
    EXPECT_EQ(schedules.end, NoMoreRecords);
    EXPECT_EQ(schedules.records, schedule_.records);
    EXPECT_EQ(ILIFClose(file), Ok);
}

// Pins the format itself. A round trip would still pass if writer and reader changed in the same
// way; this comparison would not.
TEST_F(IntelliLinkFile, IsLaidOutByteForByte)
{
    Write(path_, {{"Task",
                   {{"Date", 8, IlifFieldKind::Text}, {"Bits", 0, IlifFieldKind::Binary}},
                   {{Of("AB"), Bytes{7}}}}});
    const Bytes bytes = ReadFile(path_);

    Bytes expected = Of("ILINTFIL");
    const auto append = [&](std::initializer_list<std::uint8_t> more) {
        expected.insert(expected.end(), more);
    };
    append({1, 0, 0, 0, 1, 0, 0, 0});  // version, sections
    // A name takes 33 bytes, filled up with zeros. The copy does not check the length, so the text
    // passed in must not be longer than that.
    const auto name = [&](std::string_view text) {
        Bytes padded(33, 0);
        std::memcpy(padded.data(), text.data(), text.size());
        expected.insert(expected.end(), padded.begin(), padded.end());
    };
    name("Task");
    append({59, 0, 0, 0, 2, 0, 1, 0, 1, 2});  // descriptors at 16 + 43, two fields, one record, 1 and 2
    // A descriptor is the number in two bytes, the size in four, the kind in two and then the
    // name, 41 bytes in all. Here that is field 1, size 8, kind 1 for text.
    append({1, 0, 8, 0, 0, 0, 1, 0});
    name("Date");
    append({2, 0, 0, 0, 0, 0, 2, 0});
    name("Bits");
    // "AB" is not padded to 8, as Date is a text. Bits has no fixed size, so its length 1 stands
    // in four bytes before the 7.
    append({'A', 'B', 1, 1, 0, 0, 0, 7, 1, 2});
    EXPECT_EQ(bytes, expected);
}

TEST_F(IntelliLinkFile, FitsValuesToTheirFields)
{
    IlifFile file;
    std::uint16_t count = 1;
    ASSERT_EQ(ILIFOpen(file, 0, path_, IlifMode::Create, count), Ok);
    IlifSection* section = ILIFAddSection(file, "Address", 4, 1, 2);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(ILIFDefineField(file, *section, "Zip", 5, IlifFieldKind::Text), Ok);
    ASSERT_EQ(ILIFDefineField(file, *section, "Fixed", 8, IlifFieldKind::Binary), Ok);
    ASSERT_EQ(ILIFDefineField(file, *section, "Loose", 0, IlifFieldKind::Binary), Ok);
    ASSERT_EQ(ILIFDefineField(file, *section, "Text", 0, IlifFieldKind::Text), Ok);
    EXPECT_EQ(ILIFDefineField(file, *section, "Extra", 0, IlifFieldKind::Text), NoFieldLeft);

    // In a text, bytes equal to the separator or terminator become spaces, so a, 1, b, 2, c is
    // stored as "a b c". Binaries keep such bytes, since their extent is known from a size or a
    // length. ValueCut and ValuePadded are not refusals: the adjusted value is in the record.
    const struct {
        std::string_view field;
        Bytes value;
        IlifStatus status;
        Bytes stored;
    } cases[] = {
        {"Text", Bytes{'a', 1, 'b', 2, 'c'}, Ok, Of("a b c")},
        {"Zip", Of("1234567"), ValueCut, Of("12345")},
        {"Fixed", Of("ABCDEFGHIJKL"), ValueCut, Of("ABCDEFGH")},
        {"Fixed", Of("ABCDE"), ValuePadded, Bytes{'A', 'B', 'C', 'D', 'E', 0, 0, 0}},
        {"Loose", Bytes{1, 2, 0, 2, 1}, Ok, Bytes{1, 2, 0, 2, 1}},
        {"Loose", Bytes{}, Ok, Bytes{}},
        {"Nothing", Of("x"), NoSuchField, Bytes{}},
    };
    for (const auto& [field, value, status, stored] : cases) {
        Bytes record(64);
        ASSERT_EQ(ILIFInitRecord(file, *section, record), Ok);
        EXPECT_EQ(ILIFSetField(file, *section, record, field, value), status) << field;
        // Nothing was stored under an unknown name, so there is no value to fetch.
        if (status == NoSuchField)
            continue;
        Bytes got(16);
        std::size_t size = 0;
        EXPECT_EQ(ILIFGetField(file, *section, record, field, got, size), Ok) << field;
        got.resize(size);
        EXPECT_EQ(got, stored) << field;
    }
    EXPECT_EQ(ILIFClose(file), Ok);
}

TEST_F(IntelliLinkFile, KeepsEveryRecordInsideItsBuffer)
{
    IlifFile file;
    std::uint16_t count = 1;
    ASSERT_EQ(ILIFOpen(file, 0, path_, IlifMode::Create, count), Ok);
    IlifSection* section = ILIFAddSection(file, "Note", 2, 1, 2);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(ILIFDefineField(file, *section, "Text", 0, IlifFieldKind::Text), Ok);
    ASSERT_EQ(ILIFDefineField(file, *section, "Stamp", 8, IlifFieldKind::Binary), Ok);

    // Empty, the record is the text's separator, eight zeros and theirs, and the terminator; the rest is
    // 0xFF.
    Bytes small(11);
    EXPECT_EQ(ILIFInitRecord(file, *section, small), Ok);
    EXPECT_EQ(small, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    // One byte less than the eleven needed: 1 for the text's separator, 8 + 1 for the stamp and 1
    // for the terminator.
    EXPECT_EQ(ILIFInitRecord(file, *section, ByteSpan(small).first(10)), ValueCut);

    // A value that does not fit leaves the record as it was.
    Bytes record(16);
    ASSERT_EQ(ILIFInitRecord(file, *section, record), Ok);
    // Five characters on top of the eleven bytes of an empty record fill the sixteen exactly, so
    // the six tried next cannot fit.
    ASSERT_EQ(ILIFSetField(file, *section, record, "Text", Of("12345")), Ok);
    const Bytes before = record;
    EXPECT_EQ(ILIFSetField(file, *section, record, "text", Of("123456")), BufferTooSmall);
    EXPECT_EQ(record, before);
    // A shorter value moves the rest forward and leaves 0xFF behind.
    ASSERT_EQ(ILIFSetField(file, *section, record, "Text", Of("1")), Ok);
    EXPECT_EQ(record, (Bytes{'1', 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF}));

    // A buffer that holds no whole record is refused, by setting and by writing alike.
    Bytes broken(16, 0xFF);
    EXPECT_EQ(ILIFSetField(file, *section, broken, "Text", Of("x")), MissingSeparator);
    EXPECT_EQ(ILIFWriteRecord(file, *section, broken), NoTerminator);
    Bytes unended = record;
    // With "1" as its text the record is twelve bytes long, which puts the terminator at index 11.
    unended[11] = 0xFF;
    EXPECT_EQ(ILIFWriteRecord(file, *section, unended), NoTerminator);

    // Taking a value out cuts it to the destination and still ends a text there.
    Bytes three(3, 'x');
    std::size_t size = 0;
    ASSERT_EQ(ILIFSetField(file, *section, record, "Text", Of("abcd")), Ok);
    EXPECT_EQ(ILIFGetField(file, *section, record, "Text", three, size), ValueCut);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(three, (Bytes{'a', 'b', 0}));
    // A binary gets no ending zero, so all three bytes of the destination hold data, where the
    // text above left room for two.
    EXPECT_EQ(ILIFGetField(file, *section, record, "Stamp", three, size), ValueCut);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(ILIFClose(file), Ok);
}

TEST_F(IntelliLinkFile, TakesNoRecordForASectionOnceALaterOneHasBegun)
{
    IlifFile file;
    std::uint16_t count = 2;
    ASSERT_EQ(ILIFOpen(file, 0, path_, IlifMode::Create, count), Ok);
    IlifSection* first = ILIFAddSection(file, "First", 1, 1, 2);
    IlifSection* second = ILIFAddSection(file, "Second", 1, 1, 2);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The file was created for two sections, so a third gets no handle.
    EXPECT_EQ(ILIFAddSection(file, "Third", 1, 1, 2), nullptr);
    ASSERT_EQ(ILIFDefineField(file, *first, "A", 0, IlifFieldKind::Text), Ok);
    ASSERT_EQ(ILIFDefineField(file, *second, "B", 0, IlifFieldKind::Text), Ok);

    Bytes record(8);
    ASSERT_EQ(ILIFInitRecord(file, *first, record), Ok);
    ASSERT_EQ(ILIFWriteRecord(file, *first, record), Ok);
    EXPECT_EQ(ILIFDefineField(file, *first, "Late", 0, IlifFieldKind::Text), SectionClosed);
    // Writing to the second section ends the first without a call to ILIFCloseSection. The buffer
    // prepared for the first can be used again because both sections have a single free text and
    // the same separator and terminator.
    ASSERT_EQ(ILIFWriteRecord(file, *second, record), Ok);
    EXPECT_EQ(ILIFWriteRecord(file, *first, record), SectionClosed);
    ASSERT_EQ(ILIFClose(file), Ok);

    // Both sections' records were brought up to date.
    IlifFile readBack;
    // The file is not open yet, and the count is then -1 rather than 0, which would look like an
    // empty section.
    EXPECT_EQ(ILIFRecordCount(readBack, *first), -1);
    IlifSection* firstAgain = OpenAndFind(readBack, "First");
    ASSERT_NE(firstAgain, nullptr);
    EXPECT_EQ(ILIFRecordCount(readBack, *firstAgain), 1);
    EXPECT_EQ(ILIFRecordCount(readBack, *ILIFFindSection(readBack, "Second")), 1);
}

TEST_F(IntelliLinkFile, RefusesCallsThatDoNotFitTheWayItIsOpen)
{
    Write(path_, {note_, {"Empty", {{"Text", 0, IlifFieldKind::Text}}, {}}});
    std::uint16_t count = 0;
    IlifFile closed;
    Bytes record(64);
    EXPECT_EQ(ILIFOpen(closed, 1, path_, IlifMode::Read, count), BadReserved);
    EXPECT_EQ(ILIFOpen(closed, 0, path_, static_cast<IlifMode>(3), count), BadMode);
    EXPECT_EQ(ILIFOpen(closed, 0, Path("missing"), IlifMode::Read, count), CannotOpen);
    EXPECT_EQ(ILIFOpen(closed, 0, Path("no/such/dir"), IlifMode::Create, count), CannotCreate);
    // None of the four failed attempts may leave the object half open, which is why the close that
    // follows answers NotOpen.
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(ILIFClose(closed), NotOpen);

    IlifFile reading;
    IlifSection* note = OpenAndFind(reading, "Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(ILIFAddSection(reading, "More", 1, 1, 2), nullptr);
    EXPECT_EQ(ILIFDefineField(reading, *note, "More", 0, IlifFieldKind::Text), OpenForReading);
    EXPECT_EQ(ILIFWriteRecord(reading, *note, record), OpenForReading);
    // A section with no records has none to give from the start.
    EXPECT_EQ(ILIFReadRecord(reading, *ILIFFindSection(reading, "Empty"), record), NoMoreRecords);

    IlifFile writing;
    count = 1;
    ASSERT_EQ(ILIFOpen(writing, 0, Path("other"), IlifMode::Create, count), Ok);
    IlifSection* own = ILIFAddSection(writing, "Own", 1, 1, 2);
    ASSERT_NE(own, nullptr);
    // Sections can be looked up only while reading. In a file being written the handle from
    // ILIFAddSection is the one to keep.
    EXPECT_EQ(ILIFFindSection(writing, "Own"), nullptr);
    EXPECT_EQ(ILIFReadRecord(writing, *own, record), OpenForWriting);
    // A handle of another file is no section of this one.
    EXPECT_EQ(ILIFReadRecord(reading, *own, record), NoSuchSection);
    EXPECT_EQ(ILIFInitRecord(writing, *note, record), NoSuchSection);
}

TEST_F(IntelliLinkFile, ReportsAWriteThatFailed)
{
    for (const WriteFault fault : {WriteFault::DiskFull, WriteFault::FailOnce}) {
        IlifFile file;
        std::uint16_t count = 1;
        ASSERT_EQ(ILIFOpen(file, 0, path_, IlifMode::Create, count), Ok);
        IlifSection* section = ILIFAddSection(file, "Note", 1);
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(ILIFDefineField(file, *section, "Text", 0, IlifFieldKind::Text), Ok);
        Bytes record(8);
        ASSERT_EQ(ILIFInitRecord(file, *section, record), Ok);
        if (fault == WriteFault::DiskFull) {
            // The descriptors go first, with the first record.
            InjectWriteFault(1, fault);
            EXPECT_EQ(ILIFWriteRecord(file, *section, record), CannotCreate);
            EXPECT_TRUE(ClearWriteFault());
        } else {
            // The section's record, with its count, is the last write.
            ASSERT_EQ(ILIFWriteRecord(file, *section, record), Ok);
            InjectWriteFault(1, fault);
            // Earlier records were accepted without error, so the result of ILIFClose has to be
            // checked before a written file can be taken as complete.
            EXPECT_EQ(ILIFClose(file), CannotCreate);
            EXPECT_TRUE(ClearWriteFault());
        }
    }
}

/// Files that a damaged or hostile translator might leave: each is refused with its status, and no read
/// goes outside a buffer.
class DamagedIntelliLinkFile : public IntelliLinkFile {
protected:
    // The value as four bytes, lowest first, the way the format stores its numbers: 100 becomes
    // 100, 0, 0, 0.
    static Bytes Word32(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    }

    /// One Schedule section as schedule_ writes it: its record at 16, descriptors at 59, records at 223.
    void WriteGood() { Write(path_, {schedule_}); }

    static constexpr std::size_t kSection = 16;
    // Header, one section record and four descriptors of 41 bytes make 223. This holds only while
    // schedule_ has four fields and is the sole section.
    static constexpr std::size_t kFirstRecord = 16 + 43 + 4 * 41;
};

TEST_F(DamagedIntelliLinkFile, IsRefusedWhenItsHeaderOrSectionsDoNotFit)
{
    // Within a section record the descriptors' offset follows the 33 bytes of the name, and the
    // number of fields follows at 37. 0xFFFF fields would need 65535 * 41 bytes, far more than the
    // file has.
    const struct {
        const char* what;
        std::size_t offset;
        Bytes bytes;
        IlifStatus status;
    } cases[] = {
        {"another magic", 0, Of("ILINTFIX"), NotIntermediateFile},
        {"no version", 8, Word32(0), NotIntermediateFile},
        {"more sections than the file holds", 12, Word32(0xFFFF), EndInsideRecord},
        {"descriptors past the end", kSection + 33, Word32(0x7FFFFFF0), EndInsideRecord},
        {"more fields than the file holds", kSection + 37, Bytes{0xFF, 0xFF}, EndInsideRecord},
    };
    for (const auto& [what, offset, bytes, status] : cases) {
        // Written anew for each case, so that a patch never adds to the one before.
        WriteGood();
        PatchFile(path_, offset, bytes);
        IlifFile file;
        std::uint16_t count = 0;
        EXPECT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), status) << what;
        EXPECT_FALSE(file.IsOpen()) << what;
    }

    // Sections whose descriptors share bytes would let a small file claim fields without end.
    Bytes shared = Of("ILINTFIL");
    shared.insert(shared.end(), {1, 0, 0, 0, 20, 0, 0, 0});
    for (int section = 0; section < 20; ++section) {
        Bytes record(43, 0);
        record[0] = 'S';
        record[33] = 16;  // the descriptors start where the section records do
        record[37] = 20;  // and 20 of them fit before the file ends
        shared.insert(shared.end(), record.begin(), record.end());
    }
    // The file is 16 + 20 * 43 = 876 bytes long. The 20 descriptors of one section end at 16 + 820
    // = 836 and would fit, but 20 such sections claim 16400 bytes together, so checking each
    // section by itself is not enough.
    WriteFile(path_, shared);
    {
        IlifFile file;
        std::uint16_t count = 0;
        EXPECT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), EndInsideRecord);
    }

    WriteFile(path_, Of("ILINT"));
    IlifFile file;
    std::uint16_t count = 0;
    EXPECT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), NotIntermediateFile);
    // The magic is whole this time and the header ends after it, which gives a different status
    // from a file too short for the magic.
    WriteFile(path_, Of("ILINTFIL\1\0\0"));
    EXPECT_EQ(ILIFOpen(file, 0, path_, IlifMode::Read, count), EndInsideRecord);
}

TEST_F(DamagedIntelliLinkFile, StopsAtARecordThatIsNotWhole)
{
    // The first record: "20310415" 1 "Dentist" 1, length 4 and 0 1 2 3, 1, 9 8 7 6, 1, 2.
    constexpr std::size_t kLength = kFirstRecord + 17;
    // When a length is too large, the status depends on what ran out first. From the first record
    // on the file has 53 bytes: a buffer of 40 is full before they end, giving BufferTooSmall,
    // while one of 64 KB takes them all and the file is at fault.
    const struct {
        const char* what;
        std::size_t offset;
        Bytes bytes;
        std::size_t buffer;
        IlifStatus status;
    } cases[] = {
        {"a length beyond the file", kLength, Word32(0xFFFFFFF0), 64 * 1024, EndInsideRecord},
        {"a length beyond the buffer", kLength, Word32(100), 40, BufferTooSmall},
        {"a separator missing", kFirstRecord + 30, Bytes{'X'}, 1024, MissingSeparator},
        {"a terminator missing", kFirstRecord + 31, Bytes{'X'}, 1024, MissingSeparator},
        {"a terminator inside a text", kFirstRecord + 12, Bytes{2}, 1024, MissingSeparator},
        {"a record larger than the buffer", 0, Bytes{}, 16, BufferTooSmall},
    };
    for (const auto& [what, offset, bytes, buffer, status] : cases) {
        WriteGood();
        // The last case has no bytes to patch: the file is good and just the buffer is too small
        // for the 32 bytes of the first record.
        if (!bytes.empty())
            PatchFile(path_, offset, bytes);
        IlifFile file;
        IlifSection* section = OpenAndFind(file, "Schedule");
        ASSERT_NE(section, nullptr) << what;
        const ReadBack read = ReadSection(file, *section, buffer);
        EXPECT_EQ(read.end, status) << what;
        EXPECT_TRUE(read.records.empty()) << what;
        // The same record is refused again; a caller that goes on is not carried past it.
        Bytes record(buffer);
        EXPECT_EQ(ILIFReadRecord(file, *section, record), status) << what;
    }

    // A file cut inside its second record gives the first and then says where it ended.
    WriteGood();
    Bytes bytes = ReadFile(path_);
    // The second record is 21 bytes long, so 18 of them remain.
    bytes.resize(bytes.size() - 3);
    WriteFile(path_, bytes);
    IlifFile file;
    IlifSection* section = OpenAndFind(file, "Schedule");
    ASSERT_NE(section, nullptr);
    const ReadBack read = ReadSection(file, *section);
    EXPECT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.end, EndInsideRecord);

    // Cut inside its first record, with a buffer that what is left fills exactly or more than fills: the
    // file ended, and a larger buffer would not help.
    constexpr std::size_t kLeft = 20;
    // Twenty bytes end inside the length of _repBasic, which takes bytes 17 to 20 of the record.
    // Even the buffer of exactly 20 must lead to EndInsideRecord, or a caller would try larger
    // ones in vain.
    for (const std::size_t buffer : {kLeft, kLeft + 1, std::size_t{1024}}) {
        WriteGood();
        Bytes cut = ReadFile(path_);
        cut.resize(kFirstRecord + kLeft);
        WriteFile(path_, cut);
        IlifFile shortened;
        IlifSection* first = OpenAndFind(shortened, "Schedule");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ReadSection(shortened, *first, buffer).end, EndInsideRecord) << buffer;
    }
}

}  // namespace
}  // namespace qv
