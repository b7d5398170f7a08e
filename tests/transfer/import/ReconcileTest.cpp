/*
 * Checks how an import settles an incoming entry against the version that this database already
 * holds. Some tests call ReconcileRule or CompareOccurrences directly on entries built in memory.
 * The others save entries, write them to an export file, change the database and import that file
 * through run_. The fixture ties this together: run_ carries the session, the scripted answers,
 * the last export date and the change flags, so a test arranges these before it compares or
 * imports. In the import tests an entry must join the file before it is changed, because the file
 * has to hold the older version.
 */
#include "transfer/import/Reconcile.h"

#include "entries/Entry.h"
#include "entries/recurrence/OccurrenceList.h"
#include "entries/save/SaveEntry.h"
#include "search/words/Indexer.h"
#include "search/words/WordSearch.h"
#include "storage/FileTable.h"
#include "storage/LockTable.h"
#include "storage/Text.h"
#include "support/Alarms.h"
#include "support/ChildProcess.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "transfer/import/ImportEntryLock.h"
#include "transfer/import/OwnImport.h"
#include "transfer/import/OwnImportFile.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The stamps in these tests lie on either side of this date. An entry modified on 5 March counts
// as unchanged since the export, one modified on 11 or 12 March as changed.
inline constexpr PackedDateTime kLastExport = March(10);

/// Answers the Reconcile dialog as the test arranged, and notes what it was shown.
class TReconcileAnswers : public TTransferPrompts {
public:
    ReconcileDecision AskReconcile(const ReconcileQuestion& question) override
    {
        // The flags are copied out of the question, so a test can look at them after the import
        // has returned.
        asked.push_back({question.changes, question.mayViewExisting, question.mayViewIncoming});
        // The exchange empties the member before the callback runs, so a later question, even one
        // raised from within the callback, does not run it again.
        if (whileAsked)
            std::exchange(whileAsked, nullptr)();
        return answer;
    }

    struct Asked {
        ChangeFlags changes;
        bool mayViewExisting;
        bool mayViewIncoming;
    };
    // A test that sets no answer leaves the existing entry standing when a question comes up.
    ReconcileDecision answer = ReconcileDecision::KeepExisting;
    std::vector<Asked> asked;
    std::function<void()> whileAsked;  ///< once, at the first question
};

/// Works in the network database of ANN, BOB and CY, by default as ANN; the last export was on 10 March.
class TReconcileTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, and the export date is put into run_ before any test body
        // runs. Without that date the rule could not tell which side has changed.
        TNetworkDatabaseTest::SetUp();
        run_.lastExportDate = kLastExport;
    }

    // Every pair lets go of its existing entry once it is settled.
    void TearDown() override { EXPECT_THAT(gLockTable.Records(), IsEmpty()); }

    /// An entry as the current member saves it, modified on that day.
    TEntry Stored(std::string text, PackedDateTime modified, const EntryEdit& edit = {},
                  EntryType type = EntryType::Task)
    {
        // The save takes its modified stamp from the clock, so the clock is moved first and put
        // back right after. Otherwise later steps of the test would run on the entry's day.
        SetNow(modified);
        const RecordId record = AddEntry(type, text, edit);
        SetNow(kTestNow);
        TEntry entry = ReadEntry(record);
        EXPECT_NE(entry.recordId, 0U);
        return entry;
    }

    /// The file that the maker built, imported by the current member.
    bool Import(const TExportFileMaker& maker)
    {
        const std::string path = maker.Write(Path("ENTRIES.EXP"));
        const auto file = gFileTable.Open(path, OpenMode::ReadOnly);
        if (!file)
            return false;
        // The result is held back so that the file is closed whether or not the import succeeded.
        // A file that cannot be opened also counts as a failed import.
        const bool imported = run_.ImportExportFile(*file);
        static_cast<void>(gFileTable.Close(*file));
        return imported;
    }

    /// Every entry's text, with the records that hold it.
    std::multimap<std::string, RecordId> Texts()
    {
        // A multimap, because two records may hold the same text. A plain map would hide a second
        // copy that an import saved by mistake.
        std::multimap<std::string, RecordId> texts;
        TEntry walk(session_);
        // One TEntry serves the whole walk and each read refills its buffers, so the text is
        // copied into the map before the next read.
        for (auto record = walk.ReadFirst({}, ReadMode::Full, false, kAllTypes); record;
             record = walk.ReadNext(ReadMode::Full))
            texts.emplace(walk.buffers.text, *record);
        return texts;
    }

    /// The entries that a word search finds, once the index has every word of the entries saved so far.
    std::vector<int> FoundByWord(const std::string& word)
    {
        const auto found =
            RunWordSearch(session_, TWordSearch::Parse({word, false}, ParseMessages::Quiet).value());
        // A failed search gives -1 instead of an empty list. A test that expects no hits therefore
        // cannot pass because the search itself broke down.
        return found ? found->Elements() : std::vector<int>{-1};
    }

    // Returns void because ASSERT_EQ needs that. A failed assertion leaves this helper but not the
    // calling test.
    void IndexEverything()
    {
        TIndexingMonitor monitor;
        ASSERT_EQ(RunIndexer(session_, monitor), IndexingOutcome::Completed);
    }

    TReconcileAnswers answers_;
    TTransferProgress progress_;
    // Must stay below answers_ and progress_: members are built in the order of declaration, and
    // run_ is given both of them.
    TOwnImport run_{session_, answers_, progress_};
};

// The rows also pin the order of the checks. Entries of different types are both kept although
// their stamps agree, so the type comes before the stamp. Equal stamps keep the existing entry
// although the texts are "plan" and "other", so the stamp comes before the contents.
TEST_F(TReconcileTest, RuleDecidesByWhichSideChangedSinceTheLastExport)
{
    const PackedDateTime before = March(5);
    const PackedDateTime after = March(11);
    const auto mine = [](EntryBuffers&) {};
    // Assigning the rights replaces the whole set. With BOB as owner and sole member of both
    // lists, ANN may neither view nor modify the entry.
    const auto bobsPrivate = [](EntryBuffers& entry) {
        entry.header.SetOwner(kBob);
        entry.header.rights = Right::Chosen;
        entry.whoCat.viewers = entry.whoCat.modifiers = {MemberSet::Of({kBob}), {}};
    };
    // The last export was on 10 March. With 5 March here and 11 March there, only the incoming
    // side changed and it wins, unless ANN may not modify the existing entry, which then stays
    // without a question. With 11 and 12 March both sides changed, and a question follows only if
    // the contents differ.
    const struct {
        const char* what;
        PackedDateTime existing;
        PackedDateTime incoming;
        EntryType incomingType;
        const char* incomingText;
        EntryEdit existingEdit;
        ReconcileDecision decision;
        ChangeFlags changes;
    } cases[] = {
        {"other types", after, after, EntryType::Note, "plan", mine, ReconcileDecision::KeepBoth, {}},
        {"same stamp", after, after, EntryType::Task, "other", mine, ReconcileDecision::KeepExisting, {}},
        {"only here", after, before, EntryType::Task, "other", mine, ReconcileDecision::KeepExisting, {}},
        {"only there", before, after, EntryType::Task, "other", mine, ReconcileDecision::TakeIncoming, {}},
        {"only there, not mine",
         before,
         after,
         EntryType::Task,
         "other",
         bobsPrivate,
         ReconcileDecision::KeepExisting,
         {}},
        {"both, alike", after, March(12), EntryType::Task, "plan", mine, ReconcileDecision::KeepExisting, {}},
        {"both, texts differ", after, March(12), EntryType::Task, "other", mine, ReconcileDecision::Ask,
         ChangedText},
        {"both, not mine", after, March(12), EntryType::Task, "other", bobsPrivate, ReconcileDecision::Ask,
         ChangedText},
    };
    for (const auto& c : cases) {
        TEntry existing(session_);
        existing.InitNew(EntryType::Task);
        existing.buffers.text = "plan";
        existing.Header().modified = c.existing;
        // The edit comes before the copy below, so both sides share owner, rights and lists. What
        // then differs is the type, the stamp and the text that the row names.
        c.existingEdit(existing.buffers);
        TEntry incoming(session_);
        incoming.buffers = existing.buffers;
        incoming.Header().SetType(c.incomingType);
        incoming.Header().modified = c.incoming;
        incoming.buffers.text = c.incomingText;

        // All rows share run_, so a flag left by the row before could otherwise pass for a result
        // of this one.
        run_.changeFlags = {};
        EXPECT_EQ(ReconcileRule(run_, existing, incoming), c.decision) << c.what;
        // Only the text flag is compared. Other flags that the rule may raise in a row are left
        // out of the check.
        EXPECT_EQ(run_.changeFlags.Bits() & ChangeFlags(ChangedText).Bits(), c.changes.Bits()) << c.what;
    }
}

// Before it asks, the rule rewrites the incoming entry in place, taking over from the existing one
// whatever the export file cannot express for this database. The test gives the two sides
// different lists and then checks, list by list, which side the result came from.
TEST_F(TReconcileTest, AnEntryChangedOnBothSidesTakesWhatOnlyThisDatabaseCanMean)
{
    const auto dressed = [](TEntry& entry, EntryType type, MemberNumber owner) {
        entry.InitNew(type);
        entry.Header().modified = March(11);
        entry.Header().SetOwner(owner);
    };
    // Every list that the rule may take differs between the two sides.
    const auto existingLists = [](EntryBuffers& entry) {
        entry.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies, Right::ViewShared});
        EntryWhoCatBlock& whoCat = entry.whoCat;
        whoCat.viewers = {MemberSet::Of({kBob, kCy}), GroupSet::Of({1})};
        whoCat.modifiers = {MemberSet::Of({kBob}), GroupSet::Of({2})};
        whoCat.items.assignees = {BitSet<8>::Of({3}), BitSet<2>::Of({0}), BitSet<32>::Of({10}),
                                  GroupSet::Of({0})};
        whoCat.items.categories = {BitSet<30>::Of({4}), BitSet<2>::Of({1}), BitSet<90>::Of({20}),
                                   GroupSet::Of({1})};
        // Members 6 and 7 share a byte with the importer, while 12, 13 and 20 lie in other bytes.
        // That tells a merge of her byte apart from a copy of the whole set.
        whoCat.read = MemberSet::Of({7, 20});
        whoCat.declined = MemberSet::Of({kCy});
        entry.header.address.personOrder = 11;
        entry.header.address.organizationOrder = 12;
        entry.header.address.zipOrder = 13;
        entry.header.note.listOrder = {1, 2, 3, 4, 5, 6, 7, 8};
    };
    const auto incomingLists = [](EntryBuffers& entry) {
        entry.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
        entry.header.rights.Clear(Right::ViewShared);
        EntryWhoCatBlock& whoCat = entry.whoCat;
        whoCat.viewers = {MemberSet::Of({kAnn}), GroupSet::Of({3})};
        whoCat.modifiers = {MemberSet::Of({kAnn}), GroupSet::Of({4})};
        whoCat.items.assignees = {BitSet<8>::Of({5}), BitSet<2>::Of({1}), BitSet<32>::Of({11}),
                                  GroupSet::Of({2})};
        whoCat.items.categories = {BitSet<30>::Of({6}), BitSet<2>::Of({0}), BitSet<90>::Of({21}),
                                   GroupSet::Of({3})};
        // The importer's own byte, with her bit and another's, and a bit in a byte of others.
        whoCat.read = MemberSet::Of({kAnn, 6, 12});
        whoCat.declined = MemberSet::Of({13});
        entry.header.address.personOrder = 21;
        entry.header.address.organizationOrder = 22;
        entry.header.address.zipOrder = 23;
        entry.header.note.listOrder = {9, 9, 9, 9, 9, 9, 9, 10};
        entry.text = "changed there";
    };

    // The columns follow a pattern. Rights are taken when the two owners differ, and personal
    // lists when the existing entry is not ANN's. Shared lists are taken when it is not ANN's and
    // the import fell back on defaults for that kind. For BOB's entry with default assignees,
    // shared assignees and the personal lists come from here, while rights and shared categories
    // stay as they came.
    const struct {
        const char* what;
        EntryType type;
        MemberNumber existingOwner;
        MemberNumber incomingOwner;
        bool defaultAssigneesUsed;
        bool defaultCategoriesUsed;
        bool takesRights;
        bool takesSharedAssignees;
        bool takesSharedCategories;
        bool takesPersonal;
    } cases[] = {
        {"both the importer's", EntryType::Task, kAnn, kAnn, false, false, false, false, false, false},
        {"the importer's, defaults used", EntryType::Task, kAnn, kAnn, true, true, false, false, false,
         false},
        {"both BOB's", EntryType::Task, kBob, kBob, false, false, false, false, false, true},
        {"BOB's, default assignees", EntryType::Task, kBob, kBob, true, false, false, true, false, true},
        {"BOB's, default categories", EntryType::Task, kBob, kBob, false, true, false, false, true, true},
        {"CY's there, BOB's here", EntryType::Task, kBob, kCy, false, false, true, false, false, true},
        {"CY's there, BOB's here, defaults used", EntryType::Task, kBob, kCy, true, true, true, true, true,
         true},
        // Taking the rights word makes the importer the owner again.
        {"BOB's there, the importer's here", EntryType::Task, kAnn, kBob, true, true, true, false, false,
         false},
        {"an address", EntryType::Address, kBob, kBob, false, false, false, false, false, true},
        {"a note", EntryType::Note, kAnn, kAnn, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        TEntry existing(session_);
        dressed(existing, c.type, c.existingOwner);
        existingLists(existing.buffers);
        TEntry incoming(session_);
        dressed(incoming, c.type, c.incomingOwner);
        incoming.Header().creationStamp = existing.Header().creationStamp;
        // Both stamps lie after 10 March and must differ. With equal stamps the rule would keep
        // the existing entry and never ask.
        incoming.Header().modified = March(12);
        incomingLists(incoming.buffers);
        // A copy, because the rule changes the incoming buffers and the checks below need them as
        // they were before.
        const EntryBuffers there = incoming.buffers;
        const EntryBuffers& here = existing.buffers;
        run_.defaultAssigneesUsed = c.defaultAssigneesUsed;
        run_.defaultCategoriesUsed = c.defaultCategoriesUsed;
        run_.changeFlags = {};

        ASSERT_EQ(ReconcileRule(run_, existing, incoming), ReconcileDecision::Ask) << c.what;
        const EntryBuffers& asked = incoming.buffers;
        // Picks the side that a value should have come from. The return type is spelled out so
        // that the lambda hands back a reference and does not copy the buffers.
        const auto from = [&](bool taken) -> const EntryBuffers& { return taken ? here : there; };
        EXPECT_EQ(asked.header.rights, from(c.takesRights).header.rights) << c.what;
        EXPECT_EQ(asked.whoCat.viewers, from(c.takesRights).whoCat.viewers) << c.what;
        EXPECT_EQ(asked.whoCat.modifiers, from(c.takesRights).whoCat.modifiers) << c.what;
        const AssigneeSet& assignees = asked.whoCat.items.assignees;
        const CategorySet& categories = asked.whoCat.items.categories;
        EXPECT_EQ(assignees.sharedNames, from(c.takesSharedAssignees).whoCat.items.assignees.sharedNames)
            << c.what;
        EXPECT_EQ(assignees.sharedGroups, from(c.takesSharedAssignees).whoCat.items.assignees.sharedGroups)
            << c.what;
        EXPECT_EQ(categories.sharedNames, from(c.takesSharedCategories).whoCat.items.categories.sharedNames)
            << c.what;
        EXPECT_EQ(categories.sharedGroups, from(c.takesSharedCategories).whoCat.items.categories.sharedGroups)
            << c.what;
        EXPECT_EQ(assignees.personalNames, from(c.takesPersonal).whoCat.items.assignees.personalNames)
            << c.what;
        EXPECT_EQ(assignees.personalGroups, from(c.takesPersonal).whoCat.items.assignees.personalGroups)
            << c.what;
        EXPECT_EQ(categories.personalNames, from(c.takesPersonal).whoCat.items.categories.personalNames)
            << c.what;
        EXPECT_EQ(categories.personalGroups, from(c.takesPersonal).whoCat.items.categories.personalGroups)
            << c.what;
        // Only the importer's own byte of the answers comes from the other side.
        EXPECT_EQ(asked.whoCat.read.Elements(), (std::vector<int>{kAnn, 6, 7, 20})) << c.what;
        EXPECT_EQ(asked.whoCat.declined.Elements(), std::vector<int>{kCy}) << c.what;
        // The sort orders of an address and the list order of a note are places in this database,
        // so they are taken from here, but just for the type that they belong to.
        const EntryHeader& orders = from(c.type == EntryType::Address).header;
        EXPECT_EQ(asked.header.address.personOrder, orders.address.personOrder) << c.what;
        EXPECT_EQ(asked.header.address.organizationOrder, orders.address.organizationOrder) << c.what;
        EXPECT_EQ(asked.header.address.zipOrder, orders.address.zipOrder) << c.what;
        EXPECT_EQ(asked.header.note.listOrder, from(c.type == EntryType::Note).header.note.listOrder)
            << c.what;
        EXPECT_EQ(asked.text, "changed there") << c.what;
    }
}

// ANN may not modify BOB's entry, so the incoming version cannot take its place. The rule makes
// her its owner and adds her to its modifiers before it asks, while the existing entry stays
// closed to her.
TEST_F(TReconcileTest, WhoMayNotModifyTheExistingEntryIsAskedAboutAnEntryOfTheirOwn)
{
    TEntry existing(session_);
    existing.InitNew(EntryType::Task);
    existing.Header().SetOwner(kBob);
    existing.Header().rights = Right::Chosen;
    existing.buffers.whoCat.viewers = existing.buffers.whoCat.modifiers = {MemberSet::Of({kBob}), {}};
    existing.Header().modified = March(11);
    TEntry incoming(session_);
    incoming.buffers = existing.buffers;
    incoming.buffers.text = "changed there";
    incoming.Header().modified = March(12);

    ASSERT_EQ(ReconcileRule(run_, existing, incoming), ReconcileDecision::Ask);
    EXPECT_EQ(incoming.Header().Owner(), kAnn);
    EXPECT_TRUE(incoming.CanView());
    EXPECT_TRUE(incoming.buffers.whoCat.modifiers.members.Has(kAnn));
    EXPECT_FALSE(existing.CanView());
}

TEST_F(TReconcileTest, ReaderOfAMessageKeepsHerAnswerThoughSheMayNotModifyIt)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Saved in BOB's session so that he is the sender and ANN merely a recipient, who may read the
    // message but not modify it.
    const RecordId message = Stored("lunch?", kTestNow, SentTo({kAnn}), EntryType::Message).recordId;
    ASSERT_TRUE(station_.OpenAs("ANN"));

    TEntry existing(session_);
    ASSERT_TRUE(existing.Read(message, ReadMode::Full, LockType::Modify));
    existing.SaveOriginal();
    ASSERT_FALSE(existing.CanModify());
    TEntry incoming(session_);
    incoming.buffers = existing.buffers;
    incoming.buffers.whoCat.read.Add(kAnn);  // she read it on the other side
    incoming.Header().modified = March(12, 10 * kMinutesPerHour);

    EXPECT_EQ(ReconcileRule(run_, existing, incoming), ReconcileDecision::Ask);
    EXPECT_TRUE(run_.changeFlags.Has(ChangedRecipients));
    EXPECT_EQ(incoming.Header().Owner(), kBob);  // a message keeps its sender
    // The answer is already in the stored message although the rule has only returned Ask. It is
    // kept whatever is decided about the rest, and without a right to modify.
    EXPECT_TRUE(ReadEntry(message).buffers.whoCat.read.Has(kAnn));
}

TEST_F(TReconcileTest, OccurrencesDifferWhenOneSideRecursAloneOrTheListsDiffer)
{
    const TEntry series = Stored("weekly", kTestNow, Wednesdays(4, 25));
    ASSERT_TRUE(series.Header().HasRepeatSlot());
    const auto stored = session_.repeatTable.ReadSeries(series.SeriesOf());
    // The list is dereferenced next, so a failed read has to end the test here.
    ASSERT_TRUE(stored);
    OccurrenceList excluded = stored->list;
    excluded.InsertExclusionRange({March(11), March(25)});
    const TEntry single = Stored("once", kTestNow);

    const struct {
        const char* what;
        const TEntry& existing;
        // Zero means that the incoming entry does not recur, anything else that it does. The
        // existing side is judged by the entry as it was saved.
        std::uint16_t incomingRepeatKey;
        std::optional<OccurrenceList> list;
        ChangeFlags changes;
    } cases[] = {
        {"neither recurs", single, 0, std::nullopt, {}},
        {"the same list", series, 1, stored->list, {}},
        {"another exclusion", series, 1, excluded, ChangedRecurrence},
        {"no list in the frame", series, 1, std::nullopt, ChangedRecurrence},
        {"only the existing recurs", series, 0, std::nullopt, ChangedRecurrence},
        {"only the incoming recurs", single, 1, stored->list, ChangedRecurrence},
    };
    for (const auto& c : cases) {
        TEntry incoming(session_);
        incoming.buffers = c.existing.buffers;
        incoming.Header().hasRepeatKey = c.incomingRepeatKey;
        // An empty image stands for a frame without a list. If the entry still claims to recur,
        // that counts as a changed recurrence and not as an unknown one.
        run_.occurrenceList = c.list ? EncodeOccurrenceListImage(*c.list) : Bytes{};
        EXPECT_EQ(CompareOccurrences(run_, c.existing, incoming), c.changes) << c.what;
    }
}

TEST_F(TReconcileTest, ReplacedEntryKeepsItsRecordItsSeriesAndItsPlaceInTheNotebook)
{
    TExportFileMaker maker(session_);
    const TEntry note = Stored("memo", kTestNow, {}, EntryType::Note);
    const TEntry series = Stored("weekly", kTestNow, Wednesdays(5, 26));
    ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(series.SeriesOf(), March(19)));
    // Both entries join the file before they are changed, so it holds "memo" and "weekly" with 19
    // March excluded. The edits below are stamped 1 March, before the last export, so the incoming
    // side alone counts as changed and replaces them without a question.
    maker.AddEntry(note.recordId);
    maker.AddEntry(series.recordId);

    // Changed here before the last export, and the exclusion taken back.
    SetNow(March(1));
    ASSERT_TRUE(ChangeEntry(note.recordId, WithText("memo, changed")));
    ASSERT_TRUE(ChangeEntry(series.recordId, WithText("weekly, changed")));
    SetNow(kTestNow);
    ASSERT_TRUE(session_.repeatTable.RestoreOccurrenceRanges(series.SeriesOf(), {}));
    const TEntry noteBefore = ReadEntry(note.recordId);
    // Makes sure that 19 March really is live again. Otherwise the check after the import would
    // pass even if the import had left the exclusions alone.
    ASSERT_TRUE(session_.repeatTable.IsLiveOccurrence(series.SeriesOf(), March(19)));

    EXPECT_TRUE(Import(maker));

    EXPECT_THAT(Texts(), UnorderedElementsAre(testing::Pair("memo", note.recordId),
                                              testing::Pair("weekly", series.recordId)));
    // The list order is compared with the value read just before the import, since a note's place
    // belongs to this database and not to the file.
    EXPECT_EQ(ReadEntry(note.recordId).Header().note.listOrder, noteBefore.Header().note.listOrder);
    const TEntry replaced = ReadEntry(series.recordId);
    EXPECT_EQ(replaced.Header().repeatSlot, series.Header().repeatSlot);
    EXPECT_FALSE(session_.repeatTable.IsLiveOccurrence(replaced.SeriesOf(), March(19)));
    // 26 March must still occur, which shows that the import brought back the one exclusion and
    // did not drop the rest of the series.
    EXPECT_TRUE(session_.repeatTable.IsLiveOccurrence(replaced.SeriesOf(), March(26)));
}

TEST_F(TReconcileTest, AReplacedEntryAlarmsWithItsNewText)
{
    const TAlarmDesk desk;
    TExportFileMaker maker(session_);
    const RecordId call =
        Stored("Call Dave", kTestNow, On(March(14, kNoon)) + WithAlarm(kNoon), EntryType::Schedule).recordId;
    maker.AddEntry(call);
    SetNow(March(1));
    ASSERT_TRUE(ChangeEntry(call, WithText("Call Eve")));
    SetNow(kTestNow);
    const auto alarmTexts = [] {
        std::vector<std::string> texts;
        for (const AlarmRecord& alarm : AlarmsOf("ANN"))
            texts.push_back(alarm.Text());
        return texts;
    };
    // Checks that the alarm had followed the edit before the import, so the text found afterwards
    // can only have come from the replacement.
    ASSERT_THAT(alarmTexts(), ElementsAre("Call Eve"));

    EXPECT_TRUE(Import(maker));

    EXPECT_EQ(ReadEntry(call).buffers.text, "Call Dave");
    // Exactly one alarm may remain. An import that added the new alarm without removing the old
    // one would show both texts.
    EXPECT_THAT(alarmTexts(), ElementsAre("Call Dave"));
}

// Four pairs in one import: "locked" cannot be obtained, "gone" has no existing entry and is saved
// anew, "apples" replaces "bananas", and "same" has an equal stamp and stays. Trouble with the
// first must not stop the others.
TEST_F(TReconcileTest, EachPairIsSettledOnItsOwn)
{
    TExportFileMaker maker(session_);
    const RecordId locked = Stored("locked", kTestNow).recordId;
    const RecordId gone = Stored("gone", kTestNow).recordId;
    const RecordId older = Stored("apples", kTestNow).recordId;
    const RecordId same = Stored("same", kTestNow).recordId;
    for (const RecordId record : {locked, gone, older, same})
        maker.AddEntry(record);

    // Since the export: one was changed here before the last export, one was deleted, and one is held by
    // an edit.
    SetNow(March(1));
    ASSERT_TRUE(ChangeEntry(older, WithText("bananas")));
    SetNow(kTestNow);
    const EntryHeader olderBefore = ReadEntry(older).Header();
    ASSERT_TRUE(RemoveEntry(gone));
    IndexEverything();  // so that only a save that tells the index of the new text gets it searched anew
    ASSERT_TRUE(LockRecord(session_.engine, Mapper::Entry, locked, LockType::Modify));

    EXPECT_TRUE(Import(maker));
    // The test took this lock itself, so it must release it before TearDown expects an empty lock
    // table.
    ASSERT_TRUE(UnlockRecord(session_.engine, Mapper::Entry, locked));

    const auto texts = Texts();
    // For "gone" just the text is checked, because it was saved anew and its record is not fixed.
    EXPECT_THAT(texts, UnorderedElementsAre(testing::Pair("locked", locked), testing::Pair("same", same),
                                            testing::Pair("apples", older), testing::Key("gone")));
    // The replaced entry keeps its record, and its words are those of the new text.
    EXPECT_NE(ReadEntry(older).Header().newWordList, olderBefore.newWordList);
    // The indexer does not run again after the import, so these two searches depend on the save
    // having announced the new text. If it had not, "bananas" would still be found.
    EXPECT_THAT(FoundByWord("apples"), ElementsAre(static_cast<int>(older)));
    EXPECT_THAT(FoundByWord("bananas"), IsEmpty());
    EXPECT_THAT(answers_.asked, IsEmpty());
    // The locked pair is counted and reported to the user, not asked about.
    EXPECT_EQ(run_.unsettled, 1U);
    EXPECT_THAT(user_.TakeTexts(), testing::Contains(Printf(LoadString(StringId::ReconcileUnsettled), 1U)));
    EXPECT_TRUE(run_.duplicates.empty());
}

TEST_F(TReconcileTest, AnEntryGoneSinceThePassIsNotSavedBesideAnotherImportersCopy)
{
    TExportFileMaker maker(session_);
    const TEntry asked = Stored("asked", kTestNow);
    const TEntry gone = Stored("gone", kTestNow);
    maker.AddEntry(asked.recordId);
    maker.AddEntry(gone.recordId);
    // This edit falls after the last export and differs in stamp and text from the file, so the
    // first pair raises a question. That question is the moment in which the second entry can
    // vanish.
    SetNow(March(12, 10 * kMinutesPerHour));
    ASSERT_TRUE(ChangeEntry(asked.recordId, WithText("asked, changed")));
    SetNow(kTestNow);

    // While ANN is asked about the first pair, the second entry is deleted, and BOB, who imports the same
    // file, saves it anew.
    TChildProcess bob([&](const TProcessLink& ann) {
        // BOB's process waits here until ANN has been asked and has deleted the entry, so his copy
        // cannot be saved too early.
        if (!station_.OpenAs("BOB") || !ann.AwaitSignal())
            return false;
        TEntry again(gDatabase);
        again.InitNew(EntryType::Task);
        again.buffers.text = "gone, saved by BOB";
        // The creation stamp and the origin record mark BOB's copy as the same entry as the
        // deleted one, although its text differs.
        again.Header().creationStamp = gone.Header().creationStamp;
        again.Header().originRecord = gone.Header().originRecord;
        const TImportEntryLock saving(gDatabase, again);
        // The signal is sent while the lock is held and before the save. ANN's import goes on
        // during the pause and meets the lock with no copy stored yet, so it has to look again
        // once the lock is free.
        ann.Signal();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return saving && SaveEntry(again).has_value();
    });
    answers_.whileAsked = [&] {
        // The order matters: the entry is deleted first, then BOB is let go, and the question
        // returns only after he reports that he holds the lock.
        ASSERT_TRUE(RemoveEntry(gone.recordId));
        bob.Signal();
        ASSERT_TRUE(bob.AwaitSignal());
    };
    EXPECT_TRUE(Import(maker));
    EXPECT_TRUE(bob.Succeeds());

    const auto texts = Texts();
    // BOB's copy must be the only one. A "gone" beside it would mean that the import relied on
    // what it had seen before the question.
    EXPECT_EQ(texts.count("gone, saved by BOB"), 1U);
    EXPECT_EQ(texts.count("gone"), 0U);
}

TEST_F(TReconcileTest, KeepBothSavesTheIncomingEntryAsANewOne)
{
    TExportFileMaker maker(session_);
    const TEntry stored = Stored("first", kTestNow);
    maker.AddEntry(stored.recordId);
    // The clock stays at this time through the import, unlike in the other tests, so the copy
    // cannot get the same creation stamp as the stored entry.
    SetNow(March(12, 10 * kMinutesPerHour));
    ASSERT_TRUE(ChangeEntry(stored.recordId, WithText("second")));

    answers_.answer = ReconcileDecision::KeepBoth;
    EXPECT_TRUE(Import(maker));  // at ten, so that a new stamp differs from the first

    ASSERT_EQ(answers_.asked.size(), 1U);
    EXPECT_TRUE(answers_.asked[0].changes.Has(ChangedText));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts.find("second")->second, stored.recordId);
    const TEntry copy = ReadEntry(texts.find("first")->second);
    EXPECT_NE(copy.recordId, stored.recordId);
    // The copy is an entry in its own right, with a new stamp and itself as origin. If it kept the
    // old ones, it could be taken for the entry that it was split from.
    EXPECT_NE(copy.Header().creationStamp, stored.Header().creationStamp);
    EXPECT_EQ(copy.Header().originRecord, copy.recordId);
}

TEST_F(TReconcileTest, AnEntryThatTheImporterMayNotModifyIsNeverReplaced)
{
    // BOB's private entry, exported and then changed by him.
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // The entry is saved, exported and changed in BOB's session, and the import then runs as ANN,
    // who has no rights to it.
    TExportFileMaker maker(session_);
    const auto privately = [](EntryBuffers& entry) {
        entry.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
    };
    const RecordId bobs = Stored("bob's plan", kTestNow, privately).recordId;
    maker.AddEntry(bobs);
    SetNow(March(12, 10 * kMinutesPerHour));
    ASSERT_TRUE(ChangeEntry(bobs, WithText("bob's new plan")));
    SetNow(kTestNow);
    ASSERT_TRUE(station_.OpenAs("ANN"));

    // The answer that asks for a replacement, to show that even this choice does not overwrite an
    // entry that ANN may not modify.
    answers_.answer = ReconcileDecision::TakeIncoming;
    EXPECT_TRUE(Import(maker));

    ASSERT_EQ(answers_.asked.size(), 1U);
    EXPECT_FALSE(answers_.asked[0].mayViewExisting);
    // She may view the incoming version because the rule has already made it her own, while BOB's
    // entry remains hidden from her.
    EXPECT_TRUE(answers_.asked[0].mayViewIncoming);
    // The existing entry stands; the incoming one became ANN's own.
    TEntry existing(session_);
    ASSERT_TRUE(existing.Read(bobs, ReadMode::Full, LockType::None));
    EXPECT_EQ(existing.buffers.text, "bob's new plan");
    const auto texts = Texts();
    ASSERT_EQ(texts.count("bob's plan"), 1U);
    EXPECT_EQ(ReadEntry(texts.find("bob's plan")->second).Header().Owner(), kAnn);
}

}  // namespace
}  // namespace qv
