/*
 * Checks the bytes of the export file against its layout and against the records in the database.
 * A test stores entries, names or descriptions, fills a run's set and lets Export write and read
 * back OUT.EXP; ParsedFile then takes the bytes apart without using the writer's own code. The
 * file is a 12-byte header, a name block, eight description tables and one frame per entry, with
 * series data after the frames that need it. Later tests stop the run, damage a record or fail
 * single writes, and check what the run reports and what the file then claims to be.
 */
#include "transfer/exportfile/ExportWriter.h"

#include "entries/EntryRecord.h"
#include "entries/people/Descriptions.h"
#include "entries/people/UsersTable.h"
#include "entries/recurrence/OccurrenceList.h"
#include "platform/Faults.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Layout.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "transfer/TransferPrompts.h"

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;
using testing::HasSubstr;

// The 12 header bytes and the 27,512 bytes of the name block; the description tables start here.
constexpr std::size_t kEntryArea = 27524;

// Words are stored low byte first: 0x34 0x12 is 0x1234. Both bytes must lie inside the view.
std::uint16_t Word(ByteView bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

/// An export file taken apart by its layout alone.
struct ParsedFile {
    struct Frame {
        // How many bytes of the image are the entry's text.
        std::uint16_t textPart = 0;
        Bytes image;
        // 24 bytes for an entry in the repeat table, otherwise empty, as is the occurrence list.
        Bytes repeatKey;
        Bytes occurrences;
    };

    std::uint16_t version = 0;
    std::uint16_t count = 0;
    // A view into the bytes given to Of(), not a copy. Those bytes must outlive the ParsedFile,
    // and since the tests pass bytes_, the next Export() ends its use.
    ByteView names;                   ///< the 27,512-byte block
    std::vector<Bytes> descriptions;  ///< the eight tables
    std::vector<Frame> frames;
    bool endsCleanly = false;  ///< the last frame ends with the file

    // Walks the file from front to back, as the place of each part follows from the sizes before
    // it. Lengths are believed as they stand, so the tests use it on completed or stopped exports
    // and look at the raw bytes after a failed one.
    static ParsedFile Of(ByteView file)
    {
        ParsedFile parsed;
        parsed.version = Word(file, 0);
        parsed.count = Word(file, 2);
        parsed.names = file.subspan(12, 27512);
        std::size_t at = kEntryArea;
        for (std::size_t list = 0; list < 8; ++list) {
            // The table sizes are the last eight words of the name block: 27496 + 2 * 8 = 27512.
            const std::uint16_t size = Word(parsed.names, 27496 + 2 * list);
            parsed.descriptions.emplace_back(file.begin() + at, file.begin() + at + size);
            at += size;
        }
        // Needs room for a frame's two leading words. One to three bytes left over end the loop
        // too, and then show up as endsCleanly being false.
        while (at + 4 <= file.size()) {
            Frame frame;
            const std::uint16_t n = Word(file, at);
            frame.textPart = Word(file, at + 2);
            frame.image.assign(file.begin() + at + 4, file.begin() + at + 4 + n);
            at += 4 + n;
            // A nonzero word at offset 46 of the image marks an entry with series data. Its key of
            // 24 bytes, a length word and the occurrence list follow the image, so the next frame
            // starts 26 + m bytes further on. Missing this would read the key as a frame.
            if (Word(frame.image, 46) != 0) {
                frame.repeatKey.assign(file.begin() + at, file.begin() + at + 24);
                const std::uint16_t m = Word(file, at + 24);
                frame.occurrences.assign(file.begin() + at + 26, file.begin() + at + 26 + m);
                at += 26 + m;
            }
            parsed.frames.push_back(std::move(frame));
        }
        parsed.endsCleanly = at == file.size();
        return parsed;
    }

    std::string Name(std::size_t offset) const
    {
        const auto* start = reinterpret_cast<const char*>(names.data() + offset);
        // A name may fill its 12 bytes without a closing NUL, so the length is bounded by the
        // slot.
        return {start, strnlen(start, 12)};
    }

    /// The texts of a table, split at its NULs.
    static std::vector<std::string> Texts(const Bytes& table)
    {
        std::vector<std::string> texts;
        std::string text;
        for (const std::uint8_t byte : table) {
            if (byte == 0) {
                // The exchange hands over the finished text and leaves an empty one for the next.
                // Two NULs in a row thus give an empty text, which keeps later items at their own
                // index.
                texts.push_back(std::exchange(text, {}));
            } else {
                text.push_back(static_cast<char>(byte));
            }
        }
        return texts;
    }
};

/// Stops at the first chance.
class TStoppingProgress : public TTransferProgress {
public:
    bool Pump() override { return true; }
};

class ExportFile : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        session_.services.views = &views_;
    }

    RunOutcome Export(TExportRun& run)
    {
        // Keeps what an existing file holds, unlike the archive test's opening mode. A second
        // export in the same test is therefore written over the first.
        const auto file = gFileTable.Open(Path("OUT.EXP"), OpenMode::OpenOrCreate);
        EXPECT_TRUE(file);
        const RunOutcome outcome = WriteExportFile(run, *file);
        EXPECT_TRUE(gFileTable.Close(*file));
        // Read after closing and also after a stopped or failed run, so that tests can look at
        // what was left.
        bytes_ = ReadFile(Path("OUT.EXP"));
        return outcome;
    }

    static void Take(TExportRun& run, std::initializer_list<RecordId> records)
    {
        for (const RecordId record : records) {
            // Numbers go in unchecked; one test relies on this to ask for an entry that does not
            // exist.
            run.exportSet.Add(static_cast<int>(record));
        }
    }

    WhoCatItem Add(WhoCatKind kind, std::string name, std::string description = {})
    {
        const WhoCatResult result = WhoCatFindOrAdd(
            session_, {.kind = kind, .name = std::move(name), .description = std::move(description)});
        EXPECT_TRUE(result.HasItem());
        return result.item;
    }

    /// Gives the list a block of sixteen equal descriptions, whether its items exist or not.
    RecordId PutDescriptions(WhoCatKind kind, int block, const std::string& text)
    {
        // The lists are loaded for modification before the block is allocated and saved last. The
        // block is written before the list refers to it, so the list does not point to a record
        // without contents.
        EXPECT_TRUE(WhoCatLoadLists(session_, kind, LockType::Modify));
        const auto record = AllocateRecord(session_.engine, RecordTypeCode::DescriptionBlock);
        EXPECT_TRUE(record);
        WhoCatDescriptionBlock descriptions;
        for (auto& description : descriptions.descriptions) {
            EXPECT_TRUE(description.Assign(text));
        }
        EXPECT_TRUE(WriteDescriptionBlock(session_.engine, *record, descriptions));
        // A block is addressed by its first item: block 4 of sixteen descriptions each starts at
        // item 64.
        session_.lists[kind].SetDescriptionBlock(block * kDescriptionsPerBlock, *record);
        EXPECT_TRUE(WhoCatSaveLists(session_, kind));
        return *record;
    }

    TViews views_;
    TTransferProgress progress_;
    Bytes bytes_;
};

TEST_F(ExportFile, OfNoEntriesHoldsTheTablesAndNoFrame)
{
    TExportRun run(session_, progress_);
    Take(run, {});
    ASSERT_EQ(Export(run), RunOutcome::Completed);

    const ParsedFile file = ParsedFile::Of(bytes_);
    EXPECT_EQ(file.version, 2);
    EXPECT_EQ(file.count, 0);
    EXPECT_TRUE(file.frames.empty());
    EXPECT_TRUE(file.endsCleanly);
    // Lists without any description still give sixteen empty texts for each of their blocks.
    EXPECT_EQ(file.descriptions[0].size(), 15u * 16);  // personal category names
    EXPECT_EQ(file.descriptions[2].size(), 45u * 16);  // shared category names
    // The name block opens with the number of the member who exports.
    EXPECT_EQ(Word(file.names, 0), kAnn);
}

TEST_F(ExportFile, CarriesEachEntryAsStoredWithItsSeries)
{
    const RecordId plain = AddEntry(Schedule, "Dentist", [](EntryBuffers& e) {
        e.header.mainDate = {2031, 3, 14, 600};
    });
    const RecordId series = AddEntry(Schedule, "Gym", [](EntryBuffers& e) {
        e.header.mainDate = {2031, 3, 10, 600};
        e.recurrence = {RecurrencePattern::Daily(), {2031, 3, 10}, {2031, 3, 20}};
    });
    const RecordId message =
        AddEntry(Message, "Lunch?", [](EntryBuffers& e) { e.header.message.answeredEntry = 0x1234; });
    ASSERT_TRUE(plain && series && message);
    constexpr RecordId kNoEntry = 60000;

    TExportRun run(session_, progress_);
    Take(run, {plain, series, message, kNoEntry});
    ASSERT_EQ(Export(run), RunOutcome::Completed);
    // The missing entry counts as unreadable and is left out of both the number written and the
    // total; the run still completes.
    EXPECT_EQ(run.written, 3u);
    EXPECT_EQ(run.total, 3u);
    EXPECT_EQ(run.unreadable, 1u);
    ASSERT_EQ(run.writtenEntries.size(), 3u);
    // This stamp lets a later deletion see whether the entry has changed since it was written.
    EXPECT_EQ(run.writtenEntries[1].modified, ReadEntry(series).Header().modified);

    const ParsedFile file = ParsedFile::Of(bytes_);
    EXPECT_EQ(file.count, 3);
    ASSERT_EQ(file.frames.size(), 3u);
    EXPECT_TRUE(file.endsCleanly);
    const RecordId order[] = {plain, series, message};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto stored = ReadEntryRecord(session_.engine, order[i], EntryExtent::Whole, LockType::Read);
        ASSERT_TRUE(stored);
        Bytes expected = stored->bytes;
        if (order[i] == message) {
            // Makes sure that the stored link was not zero to begin with, or the cleared bytes
            // would prove nothing. Apart from these two bytes the image equals the record.
            EXPECT_NE(Word(expected, 64), 0);
            expected[64] = expected[65] = 0;
        }
        EXPECT_EQ(file.frames[i].image, expected) << i;
        EXPECT_EQ(file.frames[i].textPart, stored->Text().size()) << i;
    }

    const auto stored = session_.repeatTable.ReadSeries(ReadEntry(series).SeriesOf());
    ASSERT_TRUE(stored);
    EXPECT_EQ(file.frames[1].repeatKey, Encode(stored->key));
    const auto list = DecodeOccurrenceListImage(file.frames[1].occurrences);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->first, (PackedDateTime{2031, 3, 10}));
    EXPECT_EQ(list->last, (PackedDateTime{2031, 3, 20}));
    // The message about the missing entry comes once, for the whole run.
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("1 entries could not be read")));
}

TEST_F(ExportFile, KeepsTheNamesThatItsEntriesUseUnlessAllAreAsked)
{
    const WhoCatItem alpha = Add(WhoCatKind::SharedCategoryNames, "Alpha", "First letter");
    const WhoCatItem beta = Add(WhoCatKind::SharedCategoryNames, "Beta");
    const WhoCatItem greek = Add(WhoCatKind::SharedCategoryGroups, "Greek");
    const WhoCatItem latin = Add(WhoCatKind::SharedCategoryGroups, "Latin");
    const WhoCatResult projector = WhoCatFindOrAdd(
        session_, {.kind = WhoCatKind::SharedAssigneeNames, .name = "Projector", .isResource = true});
    ASSERT_TRUE(projector.HasItem());
    // Both groups get both letters as members. The entry will use Alpha and Greek, which leaves
    // Beta unused as a name and Latin unused as a group.
    WhoCatBitmap letters;
    WhoCatSetBit(letters, alpha);
    WhoCatSetBit(letters, beta);
    ASSERT_TRUE(WhoCatSetMembership(session_, greek, letters));
    ASSERT_TRUE(WhoCatSetMembership(session_, latin, letters));

    const RecordId record = AddEntry(Note, "Alphabet", [&](EntryBuffers& e) {
        WhoCatSetBit(e.whoCat.items, alpha);
        WhoCatSetBit(e.whoCat.items, greek);
        WhoCatSetBit(e.whoCat.items, projector.item);
        e.whoCat.viewers.members.Add(kBob);
    });
    ASSERT_TRUE(record);
    const EntryWhoCatBlock stored = ReadEntry(record).buffers.whoCat;
    ASSERT_TRUE(stored.viewers.members.Has(kBob));
    // Cy must not occur in any of the entry's member lists, or the expectation that his name is
    // blanked would have no ground.
    ASSERT_FALSE(stored.viewers.members.Has(kCy) || stored.modifiers.members.Has(kCy) ||
                 stored.recipients.members.Has(kCy));

    // These offsets count from the start of the name block, not of the file.
    constexpr std::size_t kSharedCategoryNames = 3074;
    constexpr std::size_t kSharedCategoryGroups = 11714;
    constexpr std::size_t kGroupRows = 21474;
    const auto offsetOf = [](std::size_t list, const WhoCatItem& item) {
        return list + 12 * static_cast<std::size_t>(item.number);
    };
    const auto memberBits = [&](const ParsedFile& file, const WhoCatItem& group) {
        // A group's row is 90 bytes, one bit for each of the 45 * 16 = 720 shared category names.
        const ByteView row = file.names.subspan(kGroupRows + 90 * static_cast<std::size_t>(group.number), 90);
        return std::pair{TestBit(row, alpha.number), TestBit(row, beta.number)};
    };
    // User names are found by their slot in the users table, not by the member's number, so the
    // slot is looked up by name.
    const auto userSlotOf = [&](std::string_view name) {
        const auto users = ReadUsersTable(session_.engine, LockType::Read);
        return static_cast<std::size_t>(users->Find(name).value());
    };
    const auto userName = [&](const ParsedFile& file, std::string_view name) {
        const auto* start = reinterpret_cast<const char*>(file.names.data() + 16898 + 8 * userSlotOf(name));
        return std::string(start, strnlen(start, 8));
    };

    // Without allNames, Greek keeps Alpha but loses its bit for Beta, whose name is blanked, and
    // the row of the unused group Latin is emptied. With allNames both rows stay as stored.
    const struct {
        bool allNames;
        bool betaKept, latinKept, cyKept;
        std::pair<bool, bool> greekMembers, latinMembers;
    } cases[] = {
        {false, false, false, false, {true, false}, {false, false}},
        {true, true, true, true, {true, true}, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allNames);
        TExportRun run(session_, progress_);
        Take(run, {record});
        run.allNames = c.allNames;
        ASSERT_EQ(Export(run), RunOutcome::Completed);
        const ParsedFile file = ParsedFile::Of(bytes_);

        EXPECT_EQ(file.Name(offsetOf(kSharedCategoryNames, alpha)), "Alpha");
        EXPECT_EQ(file.Name(offsetOf(kSharedCategoryNames, beta)), c.betaKept ? "Beta" : "");
        EXPECT_EQ(file.Name(offsetOf(kSharedCategoryGroups, greek)), "Greek");
        EXPECT_EQ(file.Name(offsetOf(kSharedCategoryGroups, latin)), c.latinKept ? "Latin" : "");
        EXPECT_EQ(memberBits(file, greek), c.greekMembers);
        EXPECT_EQ(memberBits(file, latin), c.latinMembers);
        EXPECT_EQ(userName(file, "BOB"), "BOB");
        EXPECT_EQ(file.Name(13250 + 12 * static_cast<std::size_t>(projector.item.number)), "Projector");
        // 32 bytes hold 256 bits that mark which shared assignees are resources. Bob shares the
        // numbering but is a person, so his bit stays clear.
        EXPECT_TRUE(TestBit(file.names.subspan(27458, 32), projector.item.number));
        EXPECT_FALSE(TestBit(file.names.subspan(27458, 32), kBob));
        EXPECT_EQ(userName(file, "CY"), c.cyKept ? "CY" : "");
        // A blanked name loses only its first byte, and its description stays.
        EXPECT_EQ(file.Name(offsetOf(kSharedCategoryNames, beta) + 1), "eta");
        // Descriptions stand in item order, so the item's number is the index among the split
        // texts.
        EXPECT_EQ(ParsedFile::Texts(file.descriptions[2])[static_cast<std::size_t>(alpha.number)],
                  "First letter");
    }
}

/// An entry's owner may be none of those whom its rights or recipients name; the importer gives an entry
/// whose owner it cannot name to nobody, and leaves it out.
TEST_F(ExportFile, KeepsTheUsersWhoOwnItsEntries)
{
    const RecordId anns = AddEntry(Note, "Ann's alone");
    // Ownership goes to the member who is open when the entry is added. Bob adds one so that the
    // set holds entries of two owners.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId bobs = AddEntry(Note, "Bob's, for all to see",
                                   [](EntryBuffers& e) { e.header.rights.Set(Right::EveryoneViews); });
    ASSERT_TRUE(station_.OpenAs("ANN"));
    ASSERT_TRUE(anns && bobs);

    TExportRun run(session_, progress_);
    Take(run, {anns, bobs});
    ASSERT_EQ(Export(run), RunOutcome::Completed);
    const ParsedFile file = ParsedFile::Of(bytes_);
    const auto users = ReadUsersTable(session_.engine, LockType::Read);
    ASSERT_TRUE(users);
    for (const char* name : {"ANN", "BOB"}) {
        const auto slot = static_cast<std::size_t>(users->Find(name).value());
        const auto* start = reinterpret_cast<const char*>(file.names.data() + 16898 + 8 * slot);
        EXPECT_EQ(std::string(start, strnlen(start, 8)), name);
    }
    const auto cy = static_cast<std::size_t>(users->Find("CY").value());
    // Cy owns neither entry. His first byte is zero, which shows that the other two names stayed
    // for a reason and not because nothing was blanked.
    EXPECT_EQ(file.names[16898 + 8 * cy], 0);
}

/// Every description block of the shared category names filled with sixty characters: more than a 16-bit
/// file offset can reach past the name block.
TEST_F(ExportFile, PlacesTheFramesAfterLongDescriptionsBeyondSixteenBits)
{
    for (int block = 0; block < 45; ++block) {
        PutDescriptions(WhoCatKind::SharedCategoryNames, block,
                        std::string(60, static_cast<char>('A' + block % 26)));
    }
    const RecordId record = AddEntry(Note, "After the tables");
    ASSERT_TRUE(record);

    TExportRun run(session_, progress_);
    Take(run, {record});
    ASSERT_EQ(Export(run), RunOutcome::Completed);
    const ParsedFile file = ParsedFile::Of(bytes_);
    // 60 characters and a NUL for each of 720 descriptions make 43,920 bytes.
    EXPECT_EQ(file.descriptions[2].size(), 45u * 16 * 61);
    std::size_t sum = 0;
    for (const Bytes& table : file.descriptions) {
        sum += table.size();
    }
    // Confirms that the case is really beyond 16 bits: 27,524 + 43,920 is already 71,444, above
    // 65,535. A frame offset cut to 16 bits would land inside the tables.
    ASSERT_GT(sum, 65535u - kEntryArea);
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_TRUE(file.endsCleanly);
    EXPECT_EQ(file.frames[0].image,
              ReadEntryRecord(session_.engine, record, EntryExtent::Whole, LockType::Read)->bytes);
}

TEST_F(ExportFile, GivesADescriptionBlockItsPlaceAmongEmptyOnes)
{
    // No item has to exist for this, and the run below has no entries: the tables are written from
    // the lists alone.
    PutDescriptions(WhoCatKind::PersonalCategoryNames, 4, "Fifth block");
    TExportRun run(session_, progress_);
    ASSERT_EQ(Export(run), RunOutcome::Completed);

    const std::vector<std::string> texts = ParsedFile::Texts(ParsedFile::Of(bytes_).descriptions[0]);
    ASSERT_EQ(texts.size(), 240u);
    for (std::size_t item = 0; item < texts.size(); ++item) {
        // Block 4 covers items 64 to 79. The four empty blocks before it must still give 4 * 16
        // empty texts, or its descriptions would slide to lower items.
        EXPECT_EQ(texts[item], item >= 64 && item < 80 ? "Fifth block" : "") << item;
    }
}

TEST_F(ExportFile, EndsWithABoxWhenADescriptionBlockCannotBeRead)
{
    const RecordId block = PutDescriptions(WhoCatKind::SharedCategoryNames, 2, "Soon damaged");
    // Keeps the record type but leaves ten bytes, which do not decode as a description block. The
    // record is found, and the failure comes from its contents.
    ASSERT_TRUE(WriteRecord(session_.engine, block, RecordTypeCode::DescriptionBlock, Bytes(10, 0x41)));
    TExportRun run(session_, progress_);
    Take(run, {AddEntry(Note, "Never written")});
    EXPECT_EQ(Export(run), RunOutcome::Failed);
    EXPECT_EQ(run.exportOutcome, RunOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Data integrity error")));
    // The tables come before the frames, so the run ends before it reaches its entry.
    EXPECT_EQ(run.written, 0u);
}

TEST_F(ExportFile, StoppedByEscIsACompleteFileOfWhatWasWritten)
{
    const RecordId first = AddEntry(Note, "One");
    const RecordId second = AddEntry(Note, "Two");
    TStoppingProgress stopping;
    TExportRun run(session_, stopping);
    Take(run, {first, second});
    run.allNames = true;
    ASSERT_EQ(Export(run), RunOutcome::Stopped);

    const ParsedFile file = ParsedFile::Of(bytes_);
    EXPECT_EQ(file.version, 2);
    // The stop takes effect after the first entry. The header must give the number written, not
    // the two that were asked for, or a reader would look for a frame that is not there.
    EXPECT_EQ(file.count, 1);
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_TRUE(file.endsCleanly);
    // The names must be in place in a stopped file too, because its one frame refers to them.
    EXPECT_EQ(file.Name(13250 + 12 * kAnn), "ANN");
    EXPECT_EQ(run.exportOutcome, RunOutcome::Stopped);
}

TEST_F(ExportFile, CutsWhatALongerFileLeftBehind)
{
    // Far longer than the new export. Unless the writer cuts the file at its own end, the leftover
    // bytes would be read as further frames.
    WriteFile(Path("OUT.EXP"), Bytes(100000, 0x55));
    const RecordId record = AddEntry(Note, "Only one");
    TExportRun run(session_, progress_);
    Take(run, {record});
    ASSERT_EQ(Export(run), RunOutcome::Completed);
    const ParsedFile file = ParsedFile::Of(bytes_);
    EXPECT_EQ(file.frames.size(), 1u);
    EXPECT_TRUE(file.endsCleanly);
}

TEST_F(ExportFile, FailingAtAnyWriteLeavesNoFileThatPassesForAnExport)
{
    const RecordId record = AddEntry(Note, "Kept for the second try");
    // Each round fails one write later than the round before, until nth lies beyond the last
    // write. The entry is just exported and not deleted, so it serves for all rounds.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        TExportRun earlier(session_, progress_);
        Take(earlier, {record});
        // A good export is put in place first, so that every failing run has an earlier file to
        // write over.
        ASSERT_EQ(Export(earlier), RunOutcome::Completed);
        const Bytes earlierFile = bytes_;

        TExportRun run(session_, progress_);
        Take(run, {record});
        // Opened here and not through Export(), so that the fault is armed for the writer's own
        // writes alone.
        const auto file = gFileTable.Open(Path("OUT.EXP"), OpenMode::OpenOrCreate);
        ASSERT_TRUE(file);
        InjectWriteFault(nth, WriteFault::FailOnce);
        const RunOutcome outcome = WriteExportFile(run, *file);
        // Disarmed before the file is closed and read back, so that a fault still waiting cannot
        // strike the next round's good export.
        const bool struck = ClearWriteFault();
        gFileTable.Close(*file);
        ErrorCode = Error::None;
        if (!struck) {
            EXPECT_EQ(outcome, RunOutcome::Completed);
            EXPECT_GT(nth, 12);
            break;
        }
        EXPECT_EQ(outcome, RunOutcome::Failed);
        EXPECT_EQ(run.exportOutcome, RunOutcome::Failed);
        // Either the earlier file stands untouched, or the header says that this is none.
        const Bytes left = ReadFile(Path("OUT.EXP"));
        // Version 2 is what makes the file an export. While the old contents are being replaced,
        // the first word must therefore hold something else, and whichever write fails, a
        // half-written file is not taken for a whole one.
        EXPECT_TRUE(left == earlierFile || Word(left, 0) != 2);
    }
}

}  // namespace
}  // namespace qv
