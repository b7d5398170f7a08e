#include "transfer/import/OwnImport.h"

#include "OwnImportFile.h"
#include "entries/recurrence/Series.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "support/Consistency.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

using namespace exportfile;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr char kWrongVersion[] =
    "Wrong export file version.\nUnable to import entries from this export file.";
constexpr char kUnreadable[] = "Unable to read from export file.\nExport file is corrupted or missing.";

/// Answers every unknown user alike, and notes whom it was asked about.
class TAnsweringPrompts : public TTransferPrompts {
public:
    UnknownUserAnswer AskUnknownUser(const UnknownUserQuestion& question) override
    {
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
    bool Pump() override { return done_ >= stopAfter; }
    std::uint32_t stopAfter = 1;

private:
    std::uint32_t done_ = 0;
};

struct ImportOutcome {
    bool completed = false;
    bool damaged = false;
};

/// Changes the header of the entry image in a frame.
void PatchHeader(Bytes& frame, const std::function<void(EntryHeader&)>& change)
{
    EntryHeader header = *Decode<EntryHeader>(ByteView(frame).subspan(kFrameHeadSize));
    change(header);
    const Bytes image = Encode(header);
    std::copy(image.begin(), image.end(), frame.begin() + kFrameHeadSize);
}

class OwnImport : public TNetworkDatabaseTest {
protected:
    ImportOutcome Import(const TExportFileMaker& maker)
    {
        const std::string path = maker.Write(Path("IMPORT.EXP"));
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        EXPECT_TRUE(file);
        TOwnImport run(session_, prompts_, progress_);
        ImportOutcome outcome;
        outcome.completed = run.ImportExportFile(*file);
        outcome.damaged = run.damaged;
        gFileTable.Close(*file);
        return outcome;
    }

    /// The texts of the entries that the database holds.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            texts.push_back(entry.text);
        return texts;
    }

    std::optional<std::pair<RecordId, EntryBuffers>> StoredWithText(std::string_view text)
    {
        for (auto& [record, entry] : ReadAllStoredEntries(session_.engine)) {
            if (entry.text == text)
                return std::pair{record, entry};
        }
        return std::nullopt;
    }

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
    const EntryBuffers taskBefore = WithRecord(task);
    const EntryBuffers meetingBefore = WithRecord(meeting);
    ASSERT_TRUE(
        session_.repeatTable.ExcludeOccurrence({meetingBefore.header.repeatSlot, meeting}, March(19)));

    TExportFileMaker maker(session_);
    maker.AddEntry(task);
    maker.AddEntry(meeting);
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
        EXPECT_EQ(after.header.creationStamp, before.header.creationStamp);
        EXPECT_EQ(after.header.originRecord, before.header.originRecord);
        EXPECT_EQ(after.header.Owner(), kAnn);
        EXPECT_EQ(after.header.databaseId, session_.header.databaseId);
        EXPECT_EQ(after.header.flagByte.Bits() & 0x20, 0x20) << "the mark of an imported entry";
        EXPECT_FALSE(after.header.flagByte.Has(EntryFlag::MadeInSingleUser));
    }
    EXPECT_THAT(MarchDaysOf(newMeeting->first), ElementsAre(5, 12, 26));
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
    TStoppingProgress stopping;
    TOwnImport run(session_, prompts_, stopping);
    EXPECT_TRUE(run.ImportExportFile(*file));
    gFileTable.Close(*file);
    EXPECT_THAT(Texts(), ElementsAre("A"));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty()) << "a cancel is no damage";
}

TEST_F(OwnImport, QueuesEveryEntryOfAFileImportedAgainAndAddsNoneTwice)
{
    ASSERT_TRUE(AddEntry(EntryType::Task, "Order paper"));
    ASSERT_TRUE(AddEntry(EntryType::Note, "Minutes"));
    TExportFileMaker maker(session_);
    for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
        maker.AddEntry(record);

    for (int run = 0; run < 2; ++run) {
        const std::string path = maker.Write(Path("AGAIN.EXP"));
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(file);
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
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(row.message)) << row.what;
        EXPECT_THAT(Texts(), testing::UnorderedElementsAreArray(row.imported)) << row.what;
        for (const auto& [record, entry] : ReadAllStoredEntries(session_.engine))
            ASSERT_TRUE(RemoveEntry(record));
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
             const std::size_t n = frame[0] | frame[1] << 8;
             const std::size_t key = kFrameHeadSize + n;
             frame[key + 7] &= 0x01;  // the weekday mask is the rule's top seven bits
         }},
        {"an occurrence list of five bytes",
         [](Bytes& frame) {
             const std::size_t n = frame[0] | frame[1] << 8;
             const std::size_t length = kFrameHeadSize + n + kRepeatKeySize;
             frame.resize(length + 2);
             PutU16(frame, length, 5);
             frame.insert(frame.end(), {1, 2, 3, 4, 5});
         }},
    };
    for (const auto& row : cases) {
        const RecordId meeting = AddEntry(EntryType::Schedule, "Meeting", Wednesdays(5, 26));
        const RecordId after = AddEntry(EntryType::Task, "After");
        TExportFileMaker maker(session_);
        maker.AddEntry(meeting);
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
    const RecordId meeting =
        AddEntry(EntryType::Schedule, "Meeting", Wednesdays(12, 26) + On(March(12, kNoon)));
    TExportFileMaker maker(session_);
    Bytes frame = maker.FrameOf(meeting);
    const std::size_t n = frame[0] | frame[1] << 8;
    const std::size_t length = kFrameHeadSize + n + kRepeatKeySize;
    frame.resize(length + 2);
    PutU16(frame, length, 0);
    maker.frames.push_back(frame);
    ASSERT_TRUE(RemoveEntry(meeting));

    EXPECT_TRUE(Import(maker).completed);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    const auto imported = StoredWithText("Meeting");
    ASSERT_TRUE(imported);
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
        maker.SetUser(annSlot, "ann", kAnn);
        maker.SetUser(20, "DAVE", 9);
        maker.names.SetName(WhoCatKind::SharedAssigneeNames, 9, "Dave");
        std::vector<std::string> fullNames(10);
        fullNames[9] = "David Brown";
        maker.SetDescriptions(WhoCatKind::SharedAssigneeNames, fullNames);
        for (const RecordId record : {ann, dave1, dave2}) {
            Bytes frame = maker.FrameOf(record);
            if (record != ann)
                PatchHeader(frame, [](EntryHeader& h) { h.SetOwner(9); });
            maker.frames.push_back(frame);
            ASSERT_TRUE(RemoveEntry(record));
        }
        prompts_.asked.clear();
        prompts_.answer = {.choice = row.answer};

        EXPECT_TRUE(Import(maker).completed) << row.what;
        EXPECT_THAT(prompts_.asked, ElementsAre("DAVE Dave David Brown")) << row.what;
        EXPECT_THAT(Texts(), testing::UnorderedElementsAreArray(row.imported)) << row.what;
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
        maker.AddEntry(mine);
        ASSERT_TRUE(RemoveEntry(record) && RemoveEntry(mine));
        prompts_.asked.clear();

        EXPECT_TRUE(Import(maker).completed) << row.what;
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
        const std::string personal = "Mine" + std::to_string(exporter);
        const std::string shared = "Ours" + std::to_string(exporter);
        maker.names.SetExportingMember(exporter);
        maker.names.SetName(WhoCatKind::PersonalCategoryNames, 3, personal);
        maker.names.SetName(WhoCatKind::SharedCategoryNames, 40, shared);
        maker.SetDescriptions(WhoCatKind::SharedCategoryNames, std::vector<std::string>(41, ""));
        maker.SetDescriptions(WhoCatKind::PersonalCategoryNames, {"", "", "", "My own"});

        EXPECT_TRUE(Import(maker).completed);
        ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
        const auto personalItem = session_.lists.Find(kCategoryKinds, personal);
        EXPECT_EQ(personalItem.has_value(), personalTaken) << exporter;
        EXPECT_TRUE(session_.lists.Find(kCategoryKinds, shared)) << exporter;
    }
}

TEST_F(OwnImport, GivesGroupsTheNamesThatTheyHadInTheFile)
{
    TExportFileMaker maker(session_);
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 40, "Budget");
    maker.names.SetName(WhoCatKind::SharedCategoryNames, 41, "Payroll");
    maker.names.SetName(WhoCatKind::SharedCategoryGroups, 5, "Finance");
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 40);
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 41);
    SetBit(maker.names.GroupRow(WhoCatKind::SharedCategoryGroups, 5), 42);  // a member without a name

    EXPECT_TRUE(Import(maker).completed);
    ASSERT_TRUE(WhoCatLoadLists(session_, kAllKinds, LockType::None));
    const auto group = session_.lists.Find(kCategoryKinds, "Finance");
    const auto budget = session_.lists.Find(kCategoryKinds, "Budget");
    const auto payroll = session_.lists.Find(kCategoryKinds, "Payroll");
    ASSERT_TRUE(group && budget && payroll);
    const WhoCatBitmap members = session_.lists.WhoCatGetMembership(*group);
    EXPECT_THAT(ListBits(members.Section(WhoCatKind::SharedCategoryNames)),
                UnorderedElementsAre(budget->number, payroll->number));
}

TEST_F(OwnImport, TheRebuildKeepsTheNewerEntryAndTheNotebookOrder)
{
    const struct {
        const char* what;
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
        const EntryHeader stored = WithRecord(note).header;
        // The same note with another text: its image is rebuilt around the header of the stored one.
        ASSERT_TRUE(ChangeEntry(note, WithText("From the file")));
        frame = maker.FrameOf(note);
        ASSERT_TRUE(ChangeEntry(note, WithText("Here")));
        PatchHeader(frame, [&](EntryHeader& h) { h.modified = row.incomingModified; });
        maker.frames.push_back(frame);

        RebuildImportRequest request{.path = maker.Write(Path("WORK.EXP"))};
        EXPECT_TRUE(ImportFromFile(session_, request)) << row.what;
        const auto kept = StoredWithText(row.kept);
        ASSERT_TRUE(kept) << row.what;
        EXPECT_THAT(Texts(), ElementsAre(row.kept)) << row.what;
        EXPECT_EQ(kept->second.header.note.listOrder, stored.note.listOrder) << row.what;
        EXPECT_EQ(ReadFile(Path("WORK.EXP")), maker.Build()) << "the working file is only read";
        ASSERT_TRUE(RemoveEntry(kept->first));
    }
}

TEST_F(OwnImport, AnImportPutsNotesAtTheEndOfTheNotebookAndClearsForeignWordLists)
{
    const RecordId first = AddEntry(EntryType::Note, "First");
    const RecordId second = AddEntry(EntryType::Note, "Second");
    TExportFileMaker maker(session_);
    Bytes frame = maker.FrameOf(first);
    PatchHeader(frame, [](EntryHeader& h) {
        h.oldWordList = 5;
        h.newWordList = 0;
    });
    maker.frames.push_back(frame);
    const auto secondOrder = WithRecord(second).header.note.Position();
    ASSERT_TRUE(RemoveEntry(first));

    EXPECT_TRUE(Import(maker).completed);
    const auto imported = StoredWithText("First");
    ASSERT_TRUE(imported);
    EXPECT_GT(imported->second.header.note.Position(), secondOrder);
    EXPECT_EQ(imported->second.header.oldWordList, 0U);
}

}  // namespace
}  // namespace qv
