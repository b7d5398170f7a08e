/*
 * Deletes entries from the fixture's database and checks what is left in the records, indexes,
 * member lists and word queue; two more fixtures cover AdvanceRecurrence and TouchModified. A test
 * adds entries, reads one back, runs the operation on it and then looks at the stored state and at
 * above_, which records alarms, proposed dates and changes. options_ goes into DeleteEntry and
 * comes back with its findings, so what one deletion sets is there for the next unless the test
 * resets it.
 */
#include "entries/save/DeleteEntry.h"

#include "SaveFixture.h"
#include "entries/save/AdvanceRecurrence.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/FileSetCheck.h"

namespace qv {
namespace {

using Scope = OccurrenceChoice::Scope;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class DeleteEntryTest : public TSaveTest {
protected:
    bool Delete(RecordId record, ViewType view = ViewType::None)
    {
        TEntry entry = ReadForChange(record, view);
        return DeleteEntry(entry, options_);
    }

    DeleteOptions options_{.checkFirst = true};
};

TEST_F(DeleteEntryTest, KeepsTheRecordOnlyWhileTheWordIndexHoldsItsWords)
{
    const RecordId waiting = AddEntry(EntryType::Task, "never indexed", On(March(13)) + WithAlarm(kNoon));
    const RecordId indexed = AddEntry(EntryType::Address, "one", Named("Lee", "Kim") + Wednesdays(5, 26));
    const RecordId changed = AddEntry(EntryType::Note, "two");
    MarkIndexed(indexed);
    MarkIndexed(changed);
    // Changing an indexed entry leaves it with two lists: "two" as the words that the index holds
    // and "three" as those still to be indexed.
    ASSERT_TRUE(ChangeEntry(changed, WithText("three")));
    // Noted beforehand, because the record of waiting is gone after the deletion.
    const RecordId pendingLists[] = {Stored(waiting).header.newWordList, Stored(changed).header.newWordList};

    ASSERT_TRUE(Delete(indexed) && Delete(changed) && Delete(waiting));

    EXPECT_THAT(ReadAllStoredEntries(session_.engine), IsEmpty());
    // The two still queued are indexed and changed, whose old words the index has yet to drop. The
    // index never took in waiting, so that record goes at once.
    EXPECT_EQ(CountQueuedEntries(session_.engine), 2);
    EXPECT_EQ(Words(Stored(indexed).header.oldWordList), "kim lee one ");
    EXPECT_EQ(Words(Stored(changed).header.oldWordList), "two ");
    for (const RecordId list : pendingLists)
        EXPECT_EQ(Words(list), "(deleted)");
    EXPECT_THAT(above_.alarms, IsEmpty());
    EXPECT_THAT(above_.proposals, IsEmpty());
}

TEST_F(DeleteEntryTest, PassesOverAMissingKeyAndALostSeries)
{
    const RecordId record = AddEntry(EntryType::Note, "x", Wednesdays(5, 26));
    TEntry entry = ReadForChange(record);
    ASSERT_TRUE(session_.keyIndex.Delete(IndexKind::Modified,
                                         ListIndex(session_.keyIndex, IndexKind::Modified)[0].key, record));
    // The entry in memory still names a series that the table no longer has.
    ASSERT_TRUE(session_.repeatTable.RemoveRepeatKey(entry.SeriesOf()));

    EXPECT_TRUE(DeleteEntry(entry, options_));
    EXPECT_FALSE(Exists(record));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(DeleteEntryTest, DeletesAMessageWithTheLastWhoKeepsIt)
{
    const RecordId record = AddEntry(
        EntryType::Message, "Lunch?", SentTo({kBob, kCy}) + [](EntryBuffers& entry) {
            entry.header.message = {.flags = MessageFields::kIsAnswer, .answeredEntry = 77};
        });
    for (const std::string_view user : {"BOB", "ANN", "CY"}) {
        ASSERT_TRUE(station_.OpenAs(user));
        // Fresh options, or memberListsChanged would still be set from the user before.
        options_ = {.checkFirst = true};
        ASSERT_TRUE(Delete(record));
        EXPECT_EQ(Exists(record), user != "CY");
        EXPECT_TRUE(options_.memberListsChanged);
        // The answered message is reported by the deletion that removes the record, not when Bob
        // or Ann merely drops it from the lists.
        EXPECT_EQ(options_.answeredMessage, user == "CY" ? 77 : 0);
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST_F(DeleteEntryTest, TakesAMessageOutOfTheHistoryOfOneWhoIsNoLongerARecipient)
{
    const RecordId record = AddEntry(EntryType::Message, "Lunch?", SentTo({kBob, kCy}));
    // Reading has to come before the change of recipients: it puts the message into Bob's history,
    // where it stays when Bob is no longer a recipient.
    ASSERT_TRUE(ChangeEntry(record, [](EntryBuffers& entry) { entry.whoCat.read.Add(kBob); }));
    ASSERT_TRUE(ChangeEntry(record, SentTo({kCy})));
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId history = ReadSetTable(session_.engine, kHistorySets, LockType::Read)->SetOf(kBob).value();
    ASSERT_TRUE(ReadEntrySet(session_.engine, history, LockType::Read)->Has(record));

    ASSERT_TRUE(Delete(record));

    EXPECT_FALSE(ReadEntrySet(session_.engine, history, LockType::Read)->Has(record));
    EXPECT_TRUE(options_.memberListsChanged);
}

TEST_F(DeleteEntryTest, TakesAnEntryOutOfTheMessageListsAndLeavesItForAll)
{
    const RecordId record = AddEntry(EntryType::Note, "Minutes", SentTo({kBob}));
    options_.forEverybody = false;
    ASSERT_TRUE(Delete(record));
    const RecordId outgoing =
        ReadSetTable(session_.engine, kOutgoingSets, LockType::Read)->SetOf(kAnn).value();
    EXPECT_FALSE(ReadEntrySet(session_.engine, outgoing, LockType::Read)->Has(record));
    EXPECT_EQ(ListIndex(session_.keyIndex, IndexKind::Sent).size(), 1);

    ASSERT_TRUE(station_.OpenAs("BOB"));
    // forEverybody is still off, so Bob too just takes the note out of the lists, and the entry
    // outlives both deletions.
    ASSERT_TRUE(Delete(record));
    EXPECT_TRUE(Exists(record));
    EXPECT_THAT(ListIndex(session_.keyIndex, IndexKind::Sent), IsEmpty());
}

TEST_F(DeleteEntryTest, LetsOthersDeleteOnlyWhatTheyMayModifyAndTheOwnerAllows)
{
    // The right to modify and the owner's flag are set separately, because somebody else's
    // deletion needs both.
    const auto add = [](bool modifiable, bool deletable) {
        return AddEntry(
            EntryType::Note, "x", SentTo({kBob}) + [=](EntryBuffers& entry) {
                entry.header.rights.Set(Right::EveryoneModifies, modifiable);
                entry.header.flagByte.Set(EntryFlag::ModifiersMayDelete, deletable);
            });
    };
    const RecordId refused[] = {add(true, false), add(false, true)};
    const RecordId allowed = add(true, true);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    // Imaged after Bob has opened the station, so that a difference would come from the refused
    // deletions.
    const TFileSetImage files(session_.engine.path);

    for (const RecordId record : refused) {
        EXPECT_FALSE(Delete(record));
        EXPECT_EQ(ErrorCode, Error::AccessFailure);
    }
    // An entry that Bob may delete is still refused while the current view does not include it.
    above_.view = {ViewType::Notebook, kTestNow};
    above_.viewIncludes = false;
    EXPECT_FALSE(Delete(allowed));
    EXPECT_TRUE(files.IsUnchanged());
    EXPECT_FALSE(options_.memberListsChanged);

    above_.viewIncludes = true;
    EXPECT_TRUE(Delete(allowed));
    // Without checkFirst, an entry that was refused above is deleted.
    options_.checkFirst = false;
    EXPECT_TRUE(Delete(refused[0]));
}

TEST_F(DeleteEntryTest, DoesWhatTheUserChoosesForASeries)
{
    const struct {
        std::optional<OccurrenceChoice> choice;
        // Days of March that remain. A single occurrence without a date takes the whole series,
        // and no choice at all leaves it untouched, though Delete still returns true.
        std::vector<int> daysLeft;
        bool asksAgain;
    } cases[] = {
        {std::nullopt, {5, 12, 19}, true},
        {{{Scope::SingleOccurrence, March(12)}}, {5, 19}, true},
        {{{Scope::SingleOccurrence, {}}}, {}, true},
        {{{Scope::WholeSeries, {}}}, {}, true},
        {{{Scope::AllSelectedSeries, {}}}, {}, false},
    };
    for (const auto& [choice, daysLeft, asksAgain] : cases) {
        const RecordId record = AddEntry(EntryType::Task, "x", Wednesdays(5, 19) + SentTo({kAnn, kBob}));
        above_.choice = choice;
        options_ = {};
        EXPECT_TRUE(Delete(record));
        EXPECT_EQ(Exists(record) ? DaysOf(record) : std::vector<int>{}, daysLeft);
        EXPECT_EQ(options_.memberListsChanged, daysLeft.empty());
        EXPECT_EQ(options_.wholeSeries, !asksAgain);
    }
    // options_ keeps wholeSeries from the last case, so this series goes without a question and
    // proposals still holds one date per case.
    EXPECT_TRUE(Delete(AddEntry(EntryType::Task, "x", Wednesdays(5, 19))));
    EXPECT_EQ(above_.proposals, std::vector(std::size(cases), March(5)));
}

TEST_F(DeleteEntryTest, FollowsThePlanner)
{
    above_.view = {ViewType::WeeklyPlanner, March(19)};
    // The planner's day, 19 March, is proposed and not the first of the series, 5 March.
    EXPECT_TRUE(Delete(AddEntry(EntryType::Schedule, "x", Wednesdays(5, 26)), ViewType::WeeklyPlanner));
    EXPECT_THAT(above_.proposals, ElementsAre(March(19)));

    const RecordId note = AddEntry(EntryType::Note, "x", On(March(19)));
    // In the planner a dated note loses just its date and stays on as a record.
    EXPECT_TRUE(Delete(note, ViewType::WeeklyPlanner));
    EXPECT_FALSE(Stored(note).header.mainDate.IsDated());

    TEntry entry = ReadForChange(note, ViewType::WeeklyPlanner);
    EXPECT_TRUE(DeleteEntryAllOccurrences(entry));
    EXPECT_FALSE(Exists(note));
}

using AdvanceRecurrenceTest = TSaveTest;

TEST_F(AdvanceRecurrenceTest, TakesOutOneRealOccurrenceAndTheEntryWithTheLast)
{
    const RecordId record = AddEntry(EntryType::Schedule, "x", Wednesdays(12, 26) + WithAlarm(kNoon));
    TEntry entry = ReadEntry(record);
    SetNow(March(12, kNoon));

    ASSERT_TRUE(AdvanceRecurrence(entry, March(19, kNoon)));
    // None of these is an occurrence any more: 5 lies before the series starts, 13 is a Thursday
    // and 19 has just been taken out.
    for (const int day : {5, 13, 19})
        EXPECT_FALSE(AdvanceRecurrence(entry, March(day))) << day;
    EXPECT_THAT(DaysOf(record), ElementsAre(12, 26));
    EXPECT_EQ(Stored(record).header.modified, March(12, kNoon));

    // Taking out the first occurrence moves the main date and the alarm on to the 26th, as the
    // 19th is gone already.
    ASSERT_TRUE(AdvanceRecurrence(entry, March(12)));
    EXPECT_THAT(above_.alarms, ElementsAre(Pair(record, March(26, kNoon))));
    EXPECT_EQ(entry.Header().mainDate.Day(), 26);

    ASSERT_TRUE(AdvanceRecurrence(entry, March(26)));
    EXPECT_FALSE(Exists(record));
    EXPECT_THAT(above_.alarms, IsEmpty());
}

using TouchModifiedTest = TSaveTest;

TEST_F(TouchModifiedTest, ChangesNothingButTheDateOfAnOemEntry)
{
    ASSERT_TRUE(station_.ShareWithDos());
    // The text needs a letter beyond ASCII, since plain ASCII reads the same in ANSI and OEM.
    const RecordId record = AddEntry(EntryType::Note, "caf\xE9");
    EntryBuffers expected = Stored(record);
    expected.header.modified = March(14);
    TEntry entry = ReadForChange(record);
    SetNow(March(14));

    ASSERT_TRUE(entry.TouchModified(record));

    EXPECT_EQ(Stored(record), expected);
    EXPECT_EQ(entry.Header().modified, March(14));
    EXPECT_TRUE(entry.Header().IsAnsi());
    EXPECT_THAT(above_.changed, ElementsAre(record, record));
}

}  // namespace
}  // namespace qv
