/*
 * Runs the import of export files on a network database and checks the entries, names and messages
 * that it leaves. Most tests store entries, copy them into a file with TExportFileMaker, remove
 * them, alter the copies and import the result. The frames must be taken before the removal, since
 * they are read from the stored entries. Prompts and progress objects answer in place of a user,
 * and a child process plays a second workstation where two runs have to meet. Tests that go
 * through several rows of entries remove them again after each row.
 */
#include "transfer/import/OwnImport.h"

#include "OwnImportFile.h"
#include "entries/recurrence/Series.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/RegionLock.h"
#include "storage/Scoped.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "support/ChildProcess.h"
#include "support/Consistency.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "transfer/TransferFile.h"
#include "transfer/import/ImportEntryLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>

namespace qv {
namespace {

using namespace exportfile;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The messages are compared whole and as the one text shown, so a changed wording or a second
// message fails a test.
constexpr char kWrongVersion[] =
    "Wrong export file version.\nUnable to import entries from this export file.";
constexpr char kUnreadable[] = "Unable to read from export file.\nExport file is corrupted or missing.";

/// Answers every unknown user alike, and notes whom it was asked about.
class TAnsweringPrompts : public TTransferPrompts {
public:
    UnknownUserAnswer AskUnknownUser(const UnknownUserQuestion& question) override
    {
        // The question is noted before it is answered, so a test can check both who was asked
        // about and how often.
        asked.push_back(question.userName + " " + question.assigneeName + " " + question.description);
        return answer;
    }
    UnknownUserAnswer answer;
    std::vector<std::string> asked;
};

/// Stops the run at the first pump after the given number of entries.
class TStoppingProgress : public TTransferProgress {
public:
    void SetProgress(std::uint32_t done, std::uint32_t /*total*/) override { done_ = done; }
    // True asks the run to stop. With stopAfter at 1, a pump before the first finished entry sees
    // 0 and goes on, and the next one after it sees 1 and stops.
    bool Pump() override { return done_ >= stopAfter; }
    std::uint32_t stopAfter = 1;

private:
    std::uint32_t done_ = 0;
};

// The results of a run, copied out so that they outlast the run object and its file.
struct ImportOutcome {
    bool completed = false;
    bool damaged = false;
    std::uint32_t nameLookups = 0;
};

/// Changes the header of the entry image in a frame.
void PatchHeader(Bytes& frame, const std::function<void(EntryHeader&)>& change)
{
    // The image starts right behind the frame head. The header is decoded, changed and written
    // back over the same place, so the sizes in the head and the data behind the header stay as
    // they were.
    EntryHeader header = *Decode<EntryHeader>(ByteView(frame).subspan(kFrameHeadSize));
    change(header);
    const Bytes image = Encode(header);
    std::copy(image.begin(), image.end(), frame.begin() + kFrameHeadSize);
}

// The prompts object serves all runs of a test, and what it has noted stays until the test clears
// it.
class OwnImport : public TNetworkDatabaseTest {
protected:
    // Builds the file at the moment of the call, so changes to the maker count up to here. The
    // path is the same each time, and the file is opened for reading only.
    ImportOutcome Import(const TExportFileMaker& maker)
    {
        const std::string path = maker.Write(Path("IMPORT.EXP"));
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        EXPECT_TRUE(file);
        TOwnImport run(session_, prompts_, progress_);
        ImportOutcome outcome;
        outcome.completed = run.ImportExportFile(*file);
        outcome.damaged = run.damaged;
        outcome.nameLookups = run.nameLookups;
        gFileTable.Close(*file);
        return outcome;
    }

    /// The texts of the entries that the database holds.
    std::vector<std::string> Texts()
    {
        // Tests that expect more than one text compare them in any order.
        std::vector<std::string> texts;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            texts.push_back(entry.text);
        return texts;
    }

    // Gives the first entry with exactly this text, or nothing, so it also shows that an entry is
    // absent.
    std::optional<std::pair<RecordId, EntryBuffers>> StoredWithText(std::string_view text)
    {
        for (auto& [record, entry] : ReadAllStoredEntries(session_.engine)) {
            if (entry.text == text)
                return std::pair{record, entry};
        }
        return std::nullopt;
    }

    // Asks the series about each day from 1 to 31 March. A series that cannot be read gives an
    // empty list, which no expected list of days matches.
    std::vector<int> MarchDaysOf(RecordId record)
    {
        const auto stored = WithRecord(record);
        const auto series = session_.repeatTable.ReadSeries({stored.header.repeatSlot, record});
        std::vector<int> days;
        for (int day = 1; series && day <= 31; ++day) {
            if (series->OccursOn(March(day)))
                days.push_back(day);
        }
        return days;
    }

    EntryBuffers WithRecord(RecordId record) { return ReadAllStoredEntries(session_.engine).at(record); }

    bool HasSharedAssignee(std::string_view name)
    {
        // The lists are loaded again first, so that names which a run or another workstation has
        // added are seen.
        EXPECT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
        return session_.lists.Find(kSharedAssigneeKinds, name).has_value();
    }

    TAnsweringPrompts prompts_;
    TTransferProgress progress_;
};

TEST_F(OwnImport, BringsEntriesBackWithTheirStampsOwnersAndSeries)
{
    const RecordId task = AddEntry(EntryType::Task, "Order paper");
    const RecordId meeting = AddEntry(EntryType::Schedule, "Staff meeting", Wednesdays(5, 26));
    ASSERT_TRUE(task && meeting);
    // These copies must be made while the entries are stored. They are what the imported entries
    // are measured against.
    const EntryBuffers taskBefore = WithRecord(task);
    const EntryBuffers meetingBefore = WithRecord(meeting);
    // The Wednesdays from 5 to 26 March are 5, 12, 19 and 26. Without the 19th, the occurrence
    // list says something that the weekly pattern alone would not.
    ASSERT_TRUE(
        session_.repeatTable.ExcludeOccurrence({meetingBefore.header.repeatSlot, meeting}, March(19)));

    // Made after the exclusion, so that the frame of the meeting carries the shortened list.
    TExportFileMaker maker(session_);
    maker.AddEntry(task);
    maker.AddEntry(meeting);
    // With the entries gone, what is found after the import can only have come from the file.
    ASSERT_TRUE(RemoveEntry(task) && RemoveEntry(meeting));
    ASSERT_THAT(Texts(), IsEmpty());

    const ImportOutcome outcome = Import(maker);
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.damaged);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    EXPECT_THAT(prompts_.asked, IsEmpty());

    const auto newTask = StoredWithText("Order paper");
    const auto newMeeting = StoredWithText("Staff meeting");
    ASSERT_TRUE(newTask && newMeeting);
    for (const auto& [before, after] :
         {std::pair{taskBefore, newTask->second}, {meetingBefore, newMeeting->second}}) {
        // The stamp and the origin record must be those of the file, although the entry is stored
        // anew.
        EXPECT_EQ(after.header.creationStamp, before.header.creationStamp);
        EXPECT_EQ(after.header.originRecord, before.header.originRecord);
        EXPECT_EQ(after.header.Owner(), kAnn);
        EXPECT_EQ(after.header.databaseId, session_.header.databaseId);
        EXPECT_EQ(after.header.flagByte.Bits() & 0x20, 0x20) << "the mark of an imported entry";
        EXPECT_FALSE(after.header.flagByte.Has(EntryFlag::MadeInSingleUser));
    }
    // The 19th stays out, so the occurrence list was taken from the file and not worked out again
    // from the pattern.
    EXPECT_THAT(MarchDaysOf(newMeeting->first), ElementsAre(5, 12, 26));
}

/// How the process holds the file open: the access mode of its one descriptor for it, or nothing.
std::optional<int> AccessModeOfOpenFile(const std::string& path)
{
    std::optional<int> mode;
    // Each link here stands for one open descriptor and points to its file. The path must
    // therefore be given as the system knows it, absolute and without links of its own.
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that vanishes during the walk gives an empty path and is
        // passed over instead of throwing.
        std::error_code error;
        if (std::filesystem::read_symlink(link.path(), error) != std::filesystem::path(path))
            continue;
        std::ifstream info("/proc/self/fdinfo/" + link.path().filename().string());
        for (std::string line; std::getline(info, line);) {
            // The value is octal, hence the base 8. O_ACCMODE keeps the access bits alone: 0100002
            // becomes 2, which is O_RDWR, and 0100000 becomes 0, which is O_RDONLY.
            if (line.starts_with("flags:"))
                mode = static_cast<int>(std::stoul(line.substr(6), nullptr, 8)) & O_ACCMODE;
        }
    }
    return mode;
}

TEST_F(OwnImport, ReadsItsFileWithoutTheRightToWriteItAndLeavesItAsItWas)
{
    const RecordId task = AddEntry(EntryType::Task, "Order paper");
    ASSERT_TRUE(task);
    TExportFileMaker maker(session_);
    maker.AddEntry(task);
    ASSERT_TRUE(RemoveEntry(task));
    const std::string path = maker.Write(Path("SHARED.EXP"));
    const Bytes before = ReadFile(path);
    // A date 30 days back makes a write visible, for it would move the stamp to the present. With
    // a fresh stamp, the two times might lie too close together to tell.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    std::filesystem::last_write_time(path, stamp);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    // Opened through OpenTransferFile and not through the file table directly, because the way it
    // opens the file is what is checked here.
    const auto file = OpenTransferFile(path, TransferOpen::Read);
    ASSERT_TRUE(file);
    // The permission bits stop no one who may write every file: the descriptor itself cannot write.
    EXPECT_EQ(AccessModeOfOpenFile(path), O_RDONLY);
    TOwnImport run(session_, prompts_, progress_);
    EXPECT_TRUE(run.ImportExportFile(*file));
    EXPECT_TRUE(gFileTable.Close(*file));

    EXPECT_THAT(Texts(), ElementsAre("Order paper"));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

TEST_F(OwnImport, ACancelEndsTheRunAfterTheCurrentEntry)
{
    const RecordId a = AddEntry(EntryType::Task, "A");
    const RecordId b = AddEntry(EntryType::Task, "B");
    TExportFileMaker maker(session_);
    maker.AddEntry(a);
    maker.AddEntry(b);
    ASSERT_TRUE(RemoveEntry(a) && RemoveEntry(b));

    const auto file = gFileTable.Open(maker.Write(Path("STOP.EXP")), OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    // Keeps its limit of one entry, so the run is asked to stop between A and B.
    TStoppingProgress stopping;
    TOwnImport run(session_, prompts_, stopping);
    // A cancelled run still counts as completed. What tells it from a full one is that B is not
    // there.
    EXPECT_TRUE(run.ImportExportFile(*file));
    gFileTable.Close(*file);
    EXPECT_THAT(Texts(), ElementsAre("A"));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty()) << "a cancel is no damage";
}

TEST_F(OwnImport, QueuesEveryEntryOfAFileImportedAgainAndAddsNoneTwice)
{
    // These entries are not removed after the export, so each frame of the file meets the very
    // entry that it was copied from.
    ASSERT_TRUE(AddEntry(EntryType::Task, "Order paper"));
    ASSERT_TRUE(AddEntry(EntryType::Note, "Minutes"));
    TExportFileMaker maker(session_);
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
        maker.AddEntry(record);

    // The second time, the view at work lets none of them through, which the search for them ignores.
    SearchResult nothing;
    for (int run = 0; run < 2; ++run) {
        // The first run has no current search, the second an empty result. The scoped value puts
        // the old pointer back after each pass, before the result itself goes away.
        const TScopedValue filter(gCurrentSearch, run == 0 ? nullptr : &nothing);
        const std::string path = maker.Write(Path("AGAIN.EXP"));
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(file);
        // A new run object for each pass, so the second cannot lean on anything that the first has
        // remembered.
        TOwnImport import(session_, prompts_, progress_);
        EXPECT_TRUE(import.ImportExportFile(*file));
        gFileTable.Close(*file);
        EXPECT_THAT(Texts(), UnorderedElementsAre("Order paper", "Minutes")) << "run " << run;
    }
}

TEST_F(OwnImport, KeepsWhatWasReadOfADamagedFileAndSaysSo)
{
    // Each file holds the entries A, B and C, and then is damaged as the row says.
    const struct {
        const char* what;
        std::function<void(TExportFileMaker&)> damage;
        // The texts that must be in the database afterwards, whether or not the run reached its
        // end.
        std::vector<std::string> imported;
        bool completed;
        const char* message;
    } cases[] = {
        {"version 1", [](TExportFileMaker& f) { f.version = 1; }, {}, false, kWrongVersion},
        {"a cut-off name block",
         [](TExportFileMaker& f) { f.cutAfter = kHeaderSize + 100; },
         {},
         false,
         kUnreadable},
        {"a cut-off last frame",
         [](TExportFileMaker& f) {
             // The first 30 bytes of C's frame become the tail, and its whole frame goes. The
             // count stays at 3, so the run looks for a third frame and finds it cut off.
             f.tail.assign(f.frames[2].begin(), f.frames[2].begin() + 30);
             f.frames.pop_back();
             f.frameCount = 3;
         },
         {"A", "B"},
         false,
         kUnreadable},
        {"a text longer than the image",
         [](TExportFileMaker& f) { PutU16(f.frames[1], 2, static_cast<std::uint16_t>(f.frames[1].size())); },
         {"A"},
         false,
         kUnreadable},
        {"an image shorter than a header",
         [](TExportFileMaker& f) {
             // The image is said to have 20 bytes and no variable part, too few for a header. The
             // run ends at B, so C, whole as it is, does not come in either.
             PutU16(f.frames[1], 0, 20);
             PutU16(f.frames[1], 2, 0);
         },
         {"A"},
         false,
         kUnreadable},
        {"fewer frames than the header counts",
         [](TExportFileMaker& f) { f.frameCount = 5; },
         {"A", "B", "C"},
         true,
         kUnreadable},
        {"an impossible size of the assignees",
         [](TExportFileMaker& f) { PatchHeader(f.frames[1], [](EntryHeader& h) { h.whoCatSize = 0xFFF0; }); },
         {"A", "C"},
         true,
         kUnreadable},
        {"a first record number beyond the entries",
         [](TExportFileMaker& f) {
             // Here the frame sizes stay right and only a value in the header is impossible. The
             // run can step over A, go on with B and C and still complete, though it reports the
             // damage.
             PatchHeader(f.frames[0], [](EntryHeader& h) { h.originRecord = 0xFFF0; });
         },
         {"B", "C"},
         true,
         kUnreadable},
    };
    for (const auto& row : cases) {
        const RecordId a = AddEntry(EntryType::Task, "A");
        const RecordId b = AddEntry(EntryType::Note, "B");
        const RecordId c = AddEntry(EntryType::Task, "C");
        TExportFileMaker maker(session_);
        for (const RecordId record : {a, b, c})
            maker.AddEntry(record);
        ASSERT_TRUE(RemoveEntry(a) && RemoveEntry(b) && RemoveEntry(c));
        row.damage(maker);
        EXPECT_EQ(Import(maker).completed, row.completed) << row.what;
        // One message for each file, and taking it empties the store for the next row.
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(row.message)) << row.what;
        EXPECT_THAT(Texts(), testing::UnorderedElementsAreArray(row.imported)) << row.what;
        // The next row expects certain texts in the whole database, so nothing may remain from
        // this one. The entries are read once before the loop, so removing them does not disturb
        // the walk.
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            ASSERT_TRUE(RemoveEntry(record));
        // The error code is global, and a failed row must not hand its error to the next.
        ErrorCode = Error::None;
    }
}

TEST_F(OwnImport, DropsASeriesWhosePatternOrOccurrenceListIsImpossible)
{
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;  ///< of the frame of the series, whose image is n bytes
    } cases[] = {
        {"a weekly pattern without a weekday",
         [](Bytes& frame) {
             // The size of the image, low byte first: 2C 01 gives 0x2C + 0x100 = 300. The repeat
             // key follows the image directly.
             const std::size_t n = frame[0] | frame[1] << 8;
             const std::size_t key = kFrameHeadSize + n;
             // Keeping the lowest bit alone clears the seven weekday bits, so a weekly rule
             // remains that names no day.
             frame[key + 7] &= 0x01;  // the weekday mask is the rule's top seven bits
         }},
        {"an occurrence list of five bytes",
         [](Bytes& frame) {
             const std::size_t n = frame[0] | frame[1] << 8;
             // The length word stands behind the repeat key. The old list is cut off there before
             // another takes its place.
             const std::size_t length = kFrameHeadSize + n + kRepeatKeySize;
             frame.resize(length + 2);
             PutU16(frame, length, 5);
             // The length and the bytes agree, so the frame is read to its right end. It is the
             // list itself that cannot be one.
             frame.insert(frame.end(), {1, 2, 3, 4, 5});
         }},
    };
    for (const auto& row : cases) {
        const RecordId meeting = AddEntry(EntryType::Schedule, "Meeting", Wednesdays(5, 26));
        const RecordId after = AddEntry(EntryType::Task, "After");
        TExportFileMaker maker(session_);
        maker.AddEntry(meeting);
        // This entry follows the bad series in the file and shows that the run drops the series
        // alone and goes on.
        maker.AddEntry(after);
        ASSERT_TRUE(RemoveEntry(meeting) && RemoveEntry(after));
        row.damage(maker.frames[0]);

        EXPECT_TRUE(Import(maker).completed) << row.what;
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(kUnreadable)) << row.what;
        EXPECT_THAT(Texts(), ElementsAre("After")) << row.what;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            ASSERT_TRUE(RemoveEntry(record));
    }
}

TEST_F(OwnImport, ASeriesWithoutAnOccurrenceListStartsOnItsDate)
{
    // The series starts on 12 March, not on the first Wednesday of the month, so a start taken
    // from elsewhere than its date would show in the days below.
    const RecordId meeting =
        AddEntry(EntryType::Schedule, "Meeting", Wednesdays(12, 26) + On(March(12, kNoon)));
    TExportFileMaker maker(session_);
    Bytes frame = maker.FrameOf(meeting);
    const std::size_t n = frame[0] | frame[1] << 8;
    const std::size_t length = kFrameHeadSize + n + kRepeatKeySize;
    frame.resize(length + 2);
    // A length of 0 with no bytes behind it: the frame has a repeat key and an empty occurrence
    // list.
    PutU16(frame, length, 0);
    maker.frames.push_back(frame);
    ASSERT_TRUE(RemoveEntry(meeting));

    EXPECT_TRUE(Import(maker).completed);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    const auto imported = StoredWithText("Meeting");
    ASSERT_TRUE(imported);
    // The helper looks at March alone. The next Wednesday would be 2 April, so the three days do
    // not show how far the series runs.
    const std::vector<int> days = MarchDaysOf(imported->first);
    EXPECT_THAT(days, ElementsAre(12, 19, 26)) << "weekly from its date on, with no end given";
}

TEST_F(OwnImport, FindsMembersByNameAndAsksOnceAboutEachUnknownUser)
{
    const struct {
        const char* what;
        UnknownUserAnswer::Choice answer;
        std::vector<std::string> imported;
        MemberNumber owner;
        // False in both rows: Dave's name must not enter the shared assignees, not even when his
        // entries are taken in.
        bool assigneeKept;
    } cases[] = {
        {"skipped", UnknownUserAnswer::Choice::Skipped, {"Ann's"}, kAnn, false},
        {"assigned to the importer",
         UnknownUserAnswer::Choice::Assigned,
         {"Ann's", "Dave's 1", "Dave's 2"},
         kAnn,
         false},
    };
    for (const auto& row : cases) {
        const RecordId ann = AddEntry(EntryType::Task, "Ann's");
        const RecordId dave1 = AddEntry(EntryType::Task, "Dave's 1");
        const RecordId dave2 = AddEntry(EntryType::Task, "Dave's 2");
        TExportFileMaker maker(session_);
        // The file's users: ANN in another case, and DAVE, whom this database does not know.
        const int annSlot = *ReadUsersTable(session_.engine, LockType::Read)->Find("ANN");
        // The name differs from the stored one in case alone, so ANN is found only if the
        // comparison ignores case. Otherwise she would be asked about too.
        maker.SetUser(annSlot, "ann", kAnn);
        // Slot and member number differ, so a run that took one for the other would not find DAVE.
        maker.SetUser(20, "DAVE", 9);
        maker.names.SetName(WhoCatKind::SharedAssigneeNames, 9, "Dave");
        // Texts belong to items by their position. Ten are needed for the last to be that of item
        // 9, Dave's member number.
        std::vector<std::string> fullNames(10);
        fullNames[9] = "David Brown";
        maker.SetDescriptions(WhoCatKind::SharedAssigneeNames, fullNames);
        for (const RecordId record : {ann, dave1, dave2}) {
            Bytes frame = maker.FrameOf(record);
            // Both of Dave's entries were stored under the current user. They become member 9's in
            // the file alone.
            if (record != ann)
                PatchHeader(frame, [](EntryHeader& h) { h.SetOwner(9); });
            maker.frames.push_back(frame);
            ASSERT_TRUE(RemoveEntry(record));
        }
        // The questions of the row before would otherwise be counted in this one.
        prompts_.asked.clear();
        prompts_.answer = {.choice = row.answer};

        EXPECT_TRUE(Import(maker).completed) << row.what;
        // Two entries of Dave's must lead to a single question, made of his user name, assignee
        // name and description. ANN, who is found, leads to none.
        EXPECT_THAT(prompts_.asked, ElementsAre("DAVE Dave David Brown")) << row.what;
        EXPECT_THAT(Texts(), testing::UnorderedElementsAreArray(row.imported)) << row.what;
        // In the second row the answer says no more than Assigned, and the entries then belong to
        // ANN, who runs the import.
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            EXPECT_EQ(entry.header.Owner(), row.owner) << row.what << ": " << entry.text;
        EXPECT_EQ(HasSharedAssignee("Dave"), row.assigneeKept) << row.what;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            ASSERT_TRUE(RemoveEntry(record));
    }
}

TEST_F(OwnImport, AUserWithoutANameOrBeyondTheTableIsNobody)
{
    const struct {
        const char* what;
        std::function<void(TExportFileMaker&)> users;
        // The owner written into the frame. In the first row, 7 is the number that the nameless
        // slot 30 holds; in the second, the table has no user for 300.
        MemberNumber owner;
    } cases[] = {
        // A free slot of this database's table has an empty name too: it must not become member 0.
        {"an empty name", [](TExportFileMaker& f) { f.SetUser(30, "", 7); }, 7},
        {"a member number beyond the table", [](TExportFileMaker&) {}, 300},
    };
    for (const auto& row : cases) {
        const RecordId record = AddEntry(EntryType::Task, "Nobody's");
        const RecordId mine = AddEntry(EntryType::Task, "Mine");
        TExportFileMaker maker(session_);
        row.users(maker);
        Bytes frame = maker.FrameOf(record);
        PatchHeader(frame, [&](EntryHeader& h) { h.SetOwner(row.owner); });
        maker.frames.push_back(frame);
        // An ordinary entry behind the ownerless one, to show that the run leaves out that one
        // alone.
        maker.AddEntry(mine);
        ASSERT_TRUE(RemoveEntry(record) && RemoveEntry(mine));
        prompts_.asked.clear();

        EXPECT_TRUE(Import(maker).completed) << row.what;
        // There is no name to ask about, so the entry is left out without a question.
        EXPECT_THAT(prompts_.asked, IsEmpty()) << row.what;
        EXPECT_THAT(Texts(), ElementsAre("Mine")) << row.what;
        for (const auto& [stored, entry] : ReadAllStoredEntries(session_.engine))
            ASSERT_TRUE(RemoveEntry(stored));
    }
}

TEST_F(OwnImport, TakesPersonalNamesOnlyFromTheImportersOwnFile)
{
    const struct {
        MemberNumber exporter;
        bool personalTaken;
    } cases[] = {{kAnn, true}, {kBob, false}};
    for (const auto& [exporter, personalTaken] : cases) {
        TExportFileMaker maker(session_);
        // The exporter's number makes the names of each row different, so the second row cannot
        // find a name that the first has added.
        const std::string personal = "Mine" + std::to_string(exporter);
        const std::string shared = "Ours" + std::to_string(exporter);
        maker.names.SetExportingMember(exporter);
        maker.names.SetName(WhoCatKind::PersonalCategoryNames, 3, personal);
        maker.names.SetName(WhoCatKind::SharedCategoryNames, 40, shared);
        // Item 40 needs a text at position 40, hence 41 of them. In the next table the fourth text
        // belongs to item 3.
        maker.SetDescriptions(WhoCatKind::SharedCategoryNames, std::vector<std::string>(41, ""));
        maker.SetDescriptions(WhoCatKind::PersonalCategoryNames, {"", "", "", "My own"});

        // The file has no entries at all, so the names come in on their own account and not
        // because an entry uses them.
        EXPECT_TRUE(Import(maker).completed);
        ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
        const auto personalItem = session_.lists.Find(kCategoryKinds, personal);
        EXPECT_EQ(personalItem.has_value(), personalTaken) << exporter;
        // The shared name is taken from both files. This shows that the second file was read and
        // that its personal name alone was left out.
        EXPECT_TRUE(session_.lists.Find(kCategoryKinds, shared)) << exporter;
    }
}

TEST_F(OwnImport, GivesGroupsTheNamesThatTheyHadInTheFile)
{
    TExportFileMaker maker(session_);
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 40, "Budget");
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 41, "Payroll");
    maker.names.SetName(WhoCatKind::SharedCategoryGroups, 5, "Finance");
    // A row of a group has one bit for each item, numbered as in the file: 40 is Budget and 41 is
    // Payroll.
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 40);
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 41);
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 42);  // a member without a name

    EXPECT_TRUE(Import(maker).completed);
    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
    const auto group = session_.lists.Find(kCategoryKinds, "Finance");
    const auto budget = session_.lists.Find(kCategoryKinds, "Budget");
    const auto payroll = session_.lists.Find(kCategoryKinds, "Payroll");
    ASSERT_TRUE(group && budget && payroll);
    // The names may have other numbers in this database than in the file, so the members are
    // compared with the numbers found here and not with 40 and 41. Bit 42, which has no name, must
    // not have become a member.
    const WhoCatBitmap members = session_.lists.WhoCatGetMembership(*group);
    EXPECT_THAT(ListBits(members.Section(WhoCatKind::SharedCategoryNames)),
                UnorderedElementsAre(budget->number, payroll->number));
}

TEST_F(OwnImport, TheRebuildKeepsTheNewerEntryAndTheNotebookOrder)
{
    const struct {
        const char* what;
        // Takes the place of the date in the frame and so decides which of the two texts stays.
        PackedDateTime incomingModified;
        const char* kept;
    } cases[] = {
        {"older", March(1), "Here"},
        {"newer", March(20), "From the file"},
    };
    for (const auto& row : cases) {
        const RecordId note = AddEntry(EntryType::Note, "Here");
        TExportFileMaker maker(session_);
        Bytes frame = maker.FrameOf(note);
        // The header as stored before any change, which gives the place in the notebook that must
        // survive the import.
        const EntryHeader stored = WithRecord(note).header;
        // The same note with another text: its image is rebuilt around the header of the stored one.
        ASSERT_TRUE(ChangeEntry(note, WithText("From the file")));
        frame = maker.FrameOf(note);
        ASSERT_TRUE(ChangeEntry(note, WithText("Here")));
        PatchHeader(frame, [&](EntryHeader& h) { h.modified = row.incomingModified; });
        maker.frames.push_back(frame);

        // Goes through ImportFromFile with the request of a rebuild, where the other tests mostly
        // drive the run object themselves.
        RebuildImportRequest request{.path = maker.Write(Path("WORK.EXP"))};
        EXPECT_TRUE(ImportFromFile(session_, request)) << row.what;
        const auto kept = StoredWithText(row.kept);
        ASSERT_TRUE(kept) << row.what;
        EXPECT_THAT(Texts(), ElementsAre(row.kept)) << row.what;
        // The place in the notebook stays that of the stored note, even when the text of the file
        // wins.
        EXPECT_EQ(kept->second.header.note.listOrder, stored.note.listOrder) << row.what;
        // Build reads the maker without changing it, so it gives the same bytes again for the
        // comparison.
        EXPECT_EQ(ReadFile(Path("WORK.EXP")), maker.Build()) << "the working file is only read";
        ASSERT_TRUE(RemoveEntry(kept->first));
    }
}

TEST_F(OwnImport, AnImportPutsNotesAtTheEndOfTheNotebookAndClearsForeignRecordNumbers)
{
    const RecordId first = AddEntry(EntryType::Note, "First");
    const RecordId second = AddEntry(EntryType::Note, "Second");
    const RecordId third = AddEntry(EntryType::Note, "Third");
    // The message is sent to BOB and serves below as the answer whose reference points into the
    // other database.
    const RecordId answer = AddEntry(EntryType::Message, "Answer", SentTo({kBob}));
    ASSERT_TRUE(first && second && third && answer);
    TExportFileMaker maker(session_);
    for (const RecordId record : {first, third}) {
        Bytes frame = maker.FrameOf(record);
        // The number 5 refers to a word list of the database that the file came from. It means
        // nothing here and must be 0 after the import.
        PatchHeader(frame, [](EntryHeader& h) {
            h.oldWordList = 5;
            h.newWordList = 0;
        });
        maker.frames.push_back(frame);
    }
    // An answer to an entry of the other database, whose number here is the second note's. A message that
    // its sender deletes stays for its recipient: the file's copy gets a stamp of its own.
    Bytes frame = maker.FrameOf(answer);
    std::uint32_t answerStamp = 0;
    PatchHeader(frame, [&](EntryHeader& h) {
        // Any other stamp would do, but it must differ from that of the stored message, so that
        // the loop below can tell the two copies apart.
        h.creationStamp += 7;
        answerStamp = h.creationStamp;
        h.message.flags |= MessageFields::kIsAnswer;
        // The number is also that of a note which really exists here. A reference that was kept
        // would therefore point to a wrong entry instead of to none.
        h.message.answeredEntry = static_cast<ShortId>(second);
    });
    maker.frames.push_back(frame);
    // The second note stays in the database, and its place is the mark that the imported notes
    // must come after.
    const auto secondOrder = WithRecord(second).header.note.Position();
    ASSERT_TRUE(RemoveEntry(first) && RemoveEntry(third) && RemoveEntry(answer));

    EXPECT_TRUE(Import(maker).completed);
    const auto imported = StoredWithText("First");
    const auto importedThird = StoredWithText("Third");
    ASSERT_TRUE(imported && importedThird);
    // Behind the notes of the notebook, in the order of the file.
    EXPECT_GT(imported->second.header.note.Position(), secondOrder);
    EXPECT_GT(importedThird->second.header.note.Position(), imported->second.header.note.Position());
    EXPECT_EQ(imported->second.header.oldWordList, 0U);
    int answers = 0;
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine)) {
        if (entry.header.creationStamp == answerStamp) {
            ++answers;
            EXPECT_EQ(entry.header.message.answeredEntry, 0U);
        }
    }
    // Without this count, the check in the loop would also pass if the answer had not been
    // imported at all.
    EXPECT_EQ(answers, 1);
}

TEST_F(OwnImport, LooksEachNameOfTheFileUpOnceAndFindsTheNamesThatItAddedAgain)
{
    // The file calls the entries' category "Travel", which this database lacks.
    const WhoCatResult budget = WhoCatFindOrAdd(
        session_, {.kind = WhoCatKind::SharedCategoryNames, .name = "Budget", .sameKindOnly = true});
    ASSERT_TRUE(budget.HasItem());
    // Goes through every place of the list instead of using Find, which could not show that a name
    // is there twice.
    const auto travelCount = [this] {
        EXPECT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
        const WhoCatList& list = session_.lists[WhoCatKind::SharedCategoryNames];
        int count = 0;
        for (int item = 0; item < static_cast<int>(PlaceOf(WhoCatKind::SharedCategoryNames).capacity); ++item)
            count += list.Name(item) == "Travel" ? 1 : 0;
        return count;
    };

    // One entry and then twelve: the lookups must match the names of the file in both cases and
    // not grow with the entries. In the second pass the first one's "Travel" is already here and
    // must be found, not added.
    for (const int entries : {1, 12}) {
        TExportFileMaker maker(session_);
        // The item keeps its number and gets another name in the file. So the same bit means
        // Budget in this database and Travel in the file.
        maker.names.SetName(WhoCatKind::SharedCategoryNames, budget.item.number, "Travel");
        std::vector<RecordId> records;
        for (int i = 0; i < entries; ++i) {
            records.push_back(AddEntry(EntryType::Task, "Trip " + std::to_string(i),
                                       [&](EntryBuffers& b) { WhoCatSetBit(b.whoCat.items, budget.item); }));
            ASSERT_TRUE(records.back());
        }
        for (const RecordId record : records) {
            maker.AddEntry(record);
            ASSERT_TRUE(RemoveEntry(record));
        }
        // The name tables look up every name of the file; the entries ask for none of them again.
        std::uint32_t fileNames = 0;
        for (const ListPlace& place : kLists) {
            for (int item = 0; item < static_cast<int>(place.capacity); ++item)
                fileNames += maker.names.Name(place.kind, item).empty() ? 0 : 1;
        }

        const ImportOutcome outcome = Import(maker);
        EXPECT_TRUE(outcome.completed) << entries;
        EXPECT_EQ(travelCount(), 1) << entries;
        // The lists were just loaded again by travelCount, so the new name can be found without
        // another load.
        const auto travel = session_.lists.Find(kCategoryKinds, "Travel");
        ASSERT_TRUE(travel);
        const auto stored = ReadAllStoredEntries(session_.engine);
        EXPECT_EQ(stored.size(), static_cast<std::size_t>(entries));
        for (const auto& [record, entry] : stored) {
            EXPECT_TRUE(WhoCatTestBit(entry.whoCat.items, *travel)) << entry.text;
            // The bit has to be translated by name. A run that copied it as it stands would put
            // these entries under Budget.
            EXPECT_FALSE(WhoCatTestBit(entry.whoCat.items, budget.item)) << entry.text;
        }
        EXPECT_EQ(outcome.nameLookups, fileNames) << entries;
        for (const auto& [record, entry] : stored)
            ASSERT_TRUE(RemoveEntry(record));
    }
}

TEST_F(OwnImport, TellsTheViewsOnceABatchAndLetsTheReconciliationTellThemOfEachEntry)
{
    // Counts the times that the views are told of entries, at once or when a batch ends.
    struct TCountingViews : TViews {
        // Batches can be nested, so the depth is counted, and a refresh takes place when the
        // outermost one ends: from 2 to 1 adds nothing, from 1 to 0 adds one.
        int depth = 0;
        int refreshes = 0;
        int told = 0;
        void BeginEntryBatch() override { ++depth; }
        void EndEntryBatch() override { refreshes += --depth == 0 ? 1 : 0; }
        // A change told within a batch is not counted, since the refresh at the end of the batch
        // stands for it.
        void NotifyViewsEntryChanged(TEntry&) override { told += depth == 0 ? 1 : 0; }
    } views;

    std::vector<RecordId> records;
    // With the kept entry, the file has 71 entries, which is more than one step of 64 and less
    // than two.
    for (int n = 0; n < 70; ++n)
        records.push_back(AddEntry(EntryType::Task, "Task " + std::to_string(n)));
    const RecordId kept = AddEntry(EntryType::Task, "Kept");
    TExportFileMaker maker(session_);
    for (const RecordId record : records) {
        maker.AddEntry(record);
        ASSERT_TRUE(RemoveEntry(record));
    }
    maker.AddEntry(kept);
    // Changed here since the export: the reconciliation asks, and keeps both.
    SetNow(March(12, 10 * kMinutesPerHour));
    ASSERT_TRUE(ChangeEntry(kept, WithText("Changed")));
    struct TKeepingBoth : TAnsweringPrompts {
        TCountingViews* views = nullptr;
        // Starts at -1, which no batch gives, so that a question never asked cannot pass for one
        // asked outside a batch.
        int depthAsked = -1;
        ReconcileDecision AskReconcile(const ReconcileQuestion&) override
        {
            // The depth at the moment of the question. It must be 0: no batch may be open while
            // the user is being asked.
            depthAsked = views->depth;
            return ReconcileDecision::KeepBoth;
        }
    } prompts;
    prompts.views = &views;

    // Declared after the views, so it is undone before they go away and the session is not left
    // with a pointer to them.
    const TScopedValue watched(session_.services.views, &views);
    // With an interval of zero, enough time has always passed, and the count does not depend on
    // the speed of the machine.
    const TScopedValue everyBatch(TViewBatch::gViewRefreshInterval, std::chrono::milliseconds(0));
    const std::string path = maker.Write(Path("BATCHES.EXP"));
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    TOwnImport run(session_, prompts, progress_);
    EXPECT_TRUE(run.ImportExportFile(*file));
    gFileTable.Close(*file);

    // The 70 imported tasks, the entry changed here and the copy from the file that is kept beside
    // it.
    EXPECT_EQ(Texts().size(), 72U);
    // After 64 entries (when enough time has passed, here always), and at the end of the pass.
    EXPECT_EQ(views.refreshes, 2);
    EXPECT_EQ(views.depth, 0);
    EXPECT_EQ(prompts.depthAsked, 0);
    EXPECT_EQ(views.told, 1) << "the copy that the reconciliation keeps";
    SetNow(kTestNow);
}

TEST_F(OwnImport, ARunThatCannotLockAnIncomingEntrySaysSoAndStops)
{
    const RecordId contested = AddEntry(EntryType::Task, "Contested");
    const RecordId later = AddEntry(EntryType::Task, "Later");
    ASSERT_TRUE(contested && later);
    TExportFileMaker maker(session_);
    maker.AddEntry(contested);
    maker.AddEntry(later);
    // The entry must be read while it is stored, because BOB needs it for his lock after it is
    // gone from the database.
    const TEntry incoming = ReadEntry(contested);
    ASSERT_TRUE(RemoveEntry(contested) && RemoveEntry(later));

    // BOB imports the same file and is about to save that entry.
    TChildProcess bob([&](const TProcessLink& ann) {
        const bool opened = station_.OpenAs("BOB");
        // The lock lasts until this function returns, which is after ANN's second signal. BOB thus
        // holds it throughout her import.
        const TImportEntryLock saving(gDatabase, incoming);
        ann.Signal();
        return opened && saving && ann.AwaitSignal();
    });
    ASSERT_TRUE(bob.AwaitSignal());
    {
        // The lock attempt gives up at once. Were ANN to wait for BOB instead, he would still be
        // waiting for the signal that she sends only after her import.
        const TScopedValue noWaiting(gLockMode, LockMode::FailAtOnce);
        EXPECT_FALSE(Import(maker).completed);
    }
    bob.Signal();
    EXPECT_TRUE(bob.Succeeds());

    // "Later" was not locked by anyone. That it is missing too shows that the run stopped at the
    // entry before it.
    EXPECT_THAT(Texts(), IsEmpty());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(testing::HasSubstr("lock failure")));
}

TEST_F(OwnImport, AddsNothingForAUserWhoMayNotChangeEntries)
{
    const RecordId task = AddEntry(EntryType::Task, "Order paper");
    TExportFileMaker maker(session_);
    maker.AddEntry(task);
    // A name that this database does not have, which shows whether a refused run still changes the
    // lists.
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 50, "Outsiders");
    ASSERT_TRUE(RemoveEntry(task));

    // The Public user of a database that keeps non-members out.
    const TScopedValue publicUser(gUserNumber, kPublicSlot);
    // The options are changed in a copy, and the scoped value below puts the old ones back at the
    // end of the test.
    auto options = session_.header.options;
    options.Set(DatabaseOption::NonMembersModify, false);
    const TScopedValue closed(session_.header.options, options);

    // The refusal must end the run as a failure and also come before the names are taken in, as
    // the search for "Outsiders" shows.
    EXPECT_FALSE(Import(maker).completed);
    EXPECT_THAT(Texts(), IsEmpty());
    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
    EXPECT_FALSE(session_.lists.Find(kCategoryKinds, "Outsiders"));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(testing::HasSubstr("You may not add entries")));
}

TEST_F(OwnImport, TheRebuildAsksAboutAnUnknownUserOnceForAllItsWorkingFiles)
{
    // The same request goes with both files, and only its path changes between the calls. An
    // answer has to last from the first file to the second.
    RebuildImportRequest request{.prompts = &prompts_};
    prompts_.answer = {.choice = UnknownUserAnswer::Choice::Assigned};
    for (const char* text : {"Dave's 1", "Dave's 2"}) {
        const RecordId record = AddEntry(EntryType::Task, text);
        TExportFileMaker maker(session_);
        // A working file of the Supervisor's, whose users include DAVE, who is no member any more.
        maker.names.SetExportingMember(kSupervisorMember);
        // Both files name DAVE as member 9, so the second would bring the same question again if
        // the answer were forgotten.
        maker.SetUser(20, "DAVE", 9);
        Bytes frame = maker.FrameOf(record);
        PatchHeader(frame, [](EntryHeader& h) { h.SetOwner(9); });
        maker.frames.push_back(frame);
        ASSERT_TRUE(RemoveEntry(record));
        request.path = maker.Write(Path("WORK.EXP"));
        EXPECT_TRUE(ImportFromFile(session_, request)) << text;
    }
    // One question for two files. Only its beginning is compared, since this test sets neither an
    // assignee name nor a description for him.
    EXPECT_THAT(prompts_.asked, ElementsAre(testing::StartsWith("DAVE")));
    EXPECT_THAT(Texts(), UnorderedElementsAre("Dave's 1", "Dave's 2"));
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
        EXPECT_EQ(entry.header.Owner(), kAnn) << entry.text;
}

TEST_F(OwnImport, TwoWorkstationsImportingTheSameNewNameAddItOnce)
{
    TExportFileMaker maker(session_);
    // The name is all that matters here: the file has no entries, and both runs find "Travel"
    // missing at first.
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 40, "Travel");
    const std::string path = maker.Write(Path("BOTH.EXP"));

    // BOB imports the file while ANN's run is between its first look at the lists and its first name.
    TChildProcess bob([&](const TProcessLink& ann) {
        // BOB does nothing until ANN's run has reached its first pump, so her view of the lists is
        // already older than the name he adds.
        if (!ann.AwaitSignal() || !station_.OpenAs("BOB"))
            return false;
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        TTransferPrompts prompts;
        TTransferProgress progress;
        TOwnImport run(gDatabase, prompts, progress);
        const bool imported = file && run.ImportExportFile(*file);
        // The signal is sent even when the import failed, or ANN would go on waiting. The failure
        // shows in the result.
        ann.Signal();
        return imported;
    });
    struct TMeetingProgress : TTransferProgress {
        TChildProcess* bob = nullptr;
        bool met = false;
        bool Pump() override
        {
            // Only the first pump meets BOB. His part has one exchange of signals, so a second
            // wait would have no partner.
            if (!met) {
                met = true;
                bob->Signal();
                // Waits until BOB's whole import is over, so his "Travel" is stored before ANN's
                // run goes on to add hers.
                EXPECT_TRUE(bob->AwaitSignal());
            }
            return false;
        }
    } meeting;
    meeting.bob = &bob;
    const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    TOwnImport run(session_, prompts_, meeting);
    EXPECT_TRUE(run.ImportExportFile(*file));
    gFileTable.Close(*file);
    // Had the run never pumped, the two imports would not have overlapped, and the count below
    // would say nothing.
    EXPECT_TRUE(meeting.met);
    EXPECT_TRUE(bob.Succeeds());

    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
    int travel = 0;
    // The count covers all the lists, so a second "Travel" shows even if it was put into another
    // list than the first.
    for (const ListPlace& place : kLists) {
        for (int item = 0; item < static_cast<int>(place.capacity); ++item)
            travel += session_.lists[place.kind].Name(item) == "Travel" ? 1 : 0;
    }
    EXPECT_EQ(travel, 1);
}

}  // namespace
}  // namespace qv
