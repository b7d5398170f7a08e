/*
 * Drives SaveEntry, often through AddEntry and ChangeEntry, then reads the record back to compare
 * its text, word lists, series and character set with what the edit calls for. Effects above the
 * entry layer, such as alarms, notices, mail and rescue files, are read from above_, and the
 * messages shown from user_. Failure tests arrange a fault or a held lock first, then check the
 * result, ErrorCode and what stayed as it was. Teardown checks consistency too, so a test that
 * damages an index on purpose has to mend it before it ends.
 */
#include "SaveFixture.h"
#include "entries/words/WordList.h"
#include "platform/Faults.h"
#include "storage/settings/Profile.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/ChildProcess.h"
#include "support/FileSetCheck.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

// Compared whole, so it must match the prompt character for character, line break included.
constexpr char kRescueOffer[] = "Failed to save entry.\nWould you like to save the entry's text to a file?";

class SaveEntryTest : public TSaveTest {
protected:
    // Builds the entry in memory without saving it, for tests that call SaveEntry themselves or
    // look at the buffers afterwards.
    TEntry NewEntry(EntryType type, std::string_view text)
    {
        TEntry entry(session_);
        entry.InitNew(type);
        entry.buffers.text = text;
        return entry;
    }

    /// The old list and the new one.
    std::string ListsOf(RecordId record)
    {
        const EntryHeader header = Stored(record).header;
        return Words(header.oldWordList) + "/" + Words(header.newWordList);
    }
};

TEST_F(SaveEntryTest, StampsAChangeAndTellsViewsAndWorkstations)
{
    const RecordId record = AddEntry(EntryType::Task, "Order paper");
    SetNow(March(13, kNoon));
    ASSERT_TRUE(ChangeEntry(record, WithText("Order ink")));

    const EntryBuffers stored = Stored(record);
    EXPECT_EQ(stored.text, "Order ink");
    EXPECT_EQ(stored.header.originRecord, record);
    EXPECT_EQ(stored.header.created, kTestNow);
    EXPECT_EQ(stored.header.modified, March(13, kNoon));

    const EntryNotice notice{.kind = NoticeKind::EntryChanged,
                             .record = static_cast<ShortId>(record),
                             .database = session_.header.databaseId,
                             .system = session_.systemFile.SystemId()};
    // One notice comes from adding the entry and one from changing it; they are equal because a
    // notice carries no time or text.
    EXPECT_THAT(above_.notices, ElementsAre(notice, notice));
    EXPECT_THAT(above_.changed, ElementsAre(record, record));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(SaveEntryTest, LeavesTheIndexerTheWordsToTakeOutAndToPutIn)
{
    // An old list appears only if the index already holds words that must come out; before
    // indexing, "b a" to "c" needs just the new list. "a b /" ends in a list that exists but is
    // empty, which is not the same as "(none)". Saving the same words again after indexing makes
    // no lists at all.
    const struct {
        const char* before;
        bool indexed;
        const char* after;
        const char* lists;
    } cases[] = {
        {"b a", false, "c", "(none)/c "},     {"b a", true, "c", "a b /c "},
        {"b a", false, "?", "(none)/(none)"}, {"b a", true, "?", "a b /"},
        {"?", true, "c", "(none)/c "},        {"b a", true, "b a", "(none)/(none)"},
    };
    for (const auto& [before, indexed, after, lists] : cases) {
        const RecordId record = AddEntry(EntryType::Note, before);
        if (indexed)
            MarkIndexed(record);
        ASSERT_TRUE(ChangeEntry(record, WithText(after)));
        EXPECT_EQ(ListsOf(record), lists) << before << " to " << after;
    }
}

TEST_F(SaveEntryTest, StartsAHalfIndexedEntryAgainAndDropsItsEarlierList)
{
    const RecordId record = AddEntry(EntryType::Note, "first");
    MarkIndexed(record);
    ASSERT_TRUE(ChangeEntry(record, WithText("second")));
    // At this point the lists are "first /second ". This header is kept as a copy, so that the
    // number of the list "second" is still known after the next save.
    EntryHeader half = Stored(record).header;
    half.flagByte.Set(EntryFlag::IndexerProgress);
    half.reserved24 = half.reserved26 = 6;
    ASSERT_TRUE(WriteStoredHeader(session_.engine, record, half));

    ASSERT_TRUE(ChangeEntry(record, WithText("...")));

    const EntryHeader header = Stored(record).header;
    // The index may still hold "first", so that list survives, while "second" gives way to an
    // empty list.
    EXPECT_EQ(ListsOf(record), "first /");
    // Reads as "(deleted)" only if the record is gone and its number was not given to the new
    // empty list.
    EXPECT_EQ(Words(half.newWordList), "(deleted)");
    EXPECT_FALSE(header.flagByte.Has(EntryFlag::IndexerProgress));
    EXPECT_EQ(header.reserved24 + header.reserved26, 0);
}

TEST_F(SaveEntryTest, DoesNotTakeTheMarkOfAnEntryWithoutListsForAList)
{
    const RecordId record = AddEntry(EntryType::Note, "first");
    MarkIndexed(record);
    EntryBuffers marked = Stored(record);
    // The mark stands in the field of a list number without naming a list, so a save that followed
    // it would read or delete a record that is no list of this entry.
    marked.header.newWordList = NoListsMark(session_.engine);
    ASSERT_TRUE(WriteStoredEntry(session_.engine, record, marked));

    ASSERT_TRUE(ChangeEntry(record, WithText("second")));

    EXPECT_EQ(ListsOf(record), "(none)/second ");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(SaveEntryTest, OffersOnlyTheRescueWhenTheEntryHasLostItsModifiedKey)
{
    const RecordId record = AddEntry(EntryType::Note, "first");
    // The database holds one entry, so the first item is its Modified key.
    const IndexItem item = ListIndex(session_.keyIndex, IndexKind::Modified)[0];
    ASSERT_TRUE(session_.keyIndex.Delete(IndexKind::Modified, item.key, record));

    EXPECT_FALSE(ChangeEntry(record, WithText("second")));

    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(kRescueOffer));
    // Puts the key back under its old value, which teardown's consistency check needs. It fits
    // only because the failed save left the stored entry as it was.
    EXPECT_EQ(session_.keyIndex.Insert(IndexKind::Modified, item.key, record), record);
}

TEST_F(SaveEntryTest, GoesByTheStoredEntryAndNotByTheCallersCopy)
{
    const RecordId record = AddEntry(EntryType::Note, "first");
    // Read before the date change and the indexing, so its header still names a new list that
    // MarkIndexed then deletes.
    TEntry stale = ReadEntry(record);
    stale.SaveOriginal();
    TEntry copy = stale;
    ASSERT_TRUE(ChangeEntry(record, On(March(20))));
    MarkIndexed(record);

    stale.buffers.text = "second";
    ASSERT_EQ(SaveEntry(stale), record);
    // The stale header would call "first" not yet indexed; the old list shows that the stored
    // header decided.
    EXPECT_EQ(ListsOf(record), "first /second ");

    copy.FreeOriginal();
    // Without an origin and an old copy, the save makes a new entry. The old list planted in its
    // header belongs to the first entry and must not be taken over, or two entries would share one
    // list.
    copy.Header().originRecord = 0;
    copy.Header().oldWordList = Stored(record).header.oldWordList;
    EXPECT_EQ(ListsOf(SaveEntry(copy).value()), "(none)/first ");
    EXPECT_EQ(ListsOf(record), "first /second ");
}

TEST_F(SaveEntryTest, RefusesWhatWouldLoseDataBeforeItChangesAnything)
{
    const RecordId reused = AddEntry(EntryType::Note, "gone");
    TEntry gone = ReadEntry(reused);
    ASSERT_TRUE(RemoveEntry(reused));
    // Moves the clock, so that the new entry, which gets the same record number, differs from the
    // removed one in its time of creation.
    SetNow(March(13));
    ASSERT_EQ(AddEntry(EntryType::Note, "one line\nand another"), reused);
    const TFileSetImage files(session_.engine.path);

    TEntry partial(session_);
    // A list-line read does not bring in the whole entry, so saving it would cut the stored one
    // short.
    ASSERT_TRUE(partial.Read(reused, ReadMode::ListLine, LockType::Modify));
    partial.SaveOriginal();
    gone.SaveOriginal();
    TEntry tooLong = NewEntry(EntryType::Note, std::string(kMaxTextLength + 1, 'x'));

    // The pairs hold references, so SaveEntry works on the entries themselves and not on copies.
    const std::pair<TEntry&, Error> cases[] = {
        {partial, Error::InternalCorruption}, {gone, Error::RecordDeleted}, {tooLong, Error::RecordTooBig}};
    for (const auto& [entry, error] : cases) {
        EXPECT_FALSE(SaveEntry(entry));
        EXPECT_EQ(ErrorCode, error);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Error: "), kRescueOffer));
        EXPECT_TRUE(files.IsUnchanged());
    }
}

TEST_F(SaveEntryTest, ConvertsOnlyTheStoredImageForDos)
{
    ASSERT_TRUE(station_.ShareWithDos());
    TProfile settings = TProfile::OpenProgramProfile();
    settings.SetSection("XMAIL");
    ASSERT_TRUE(settings.WriteString("BOB", "bob@example.org"));

    TEntry entry = NewEntry(EntryType::Message, "caf\xE9");
    SentTo({kBob})(entry.buffers);
    const RecordId record = SaveEntry(entry).value();
    // An e with acute accent is E9 in the Windows set and 82 in the DOS set. Just the record is
    // converted; the caller's buffers and the outgoing mail keep E9.
    EXPECT_EQ(Stored(record).text, "caf\x82");
    EXPECT_FALSE(Stored(record).header.IsAnsi());
    EXPECT_EQ(entry.buffers.text, "caf\xE9");
    EXPECT_TRUE(entry.Header().IsAnsi());
    EXPECT_THAT(above_.mails, ElementsAre(Pair("bob@example.org", HasSubstr("caf\xE9"))));

    // Now the buffers hold the DOS bytes as stored, and saving must not convert them a second
    // time.
    entry.convertOem = false;
    ASSERT_TRUE(entry.Read(record, ReadMode::Full, LockType::Modify));
    entry.SaveOriginal();
    ASSERT_TRUE(SaveEntry(entry));
    EXPECT_EQ(Stored(record).text, "caf\x82");
}

TEST_F(SaveEntryTest, KeepsOemCharactersThatAnsiLacksInStringsLeftAlone)
{
    ASSERT_TRUE(station_.ShareWithDos());
    // Clearing the flag declares the bytes to be DOS characters already, so they are stored as
    // they are.
    const auto fromDos = [](EntryBuffers& entry) { entry.header.flagByte.Clear(EntryFlag::AnsiText); };
    const RecordId record = AddEntry(EntryType::Address, "\xC9\xCD\xBB", Named("\xE3\xE4", "Al") + fromDos);

    ASSERT_TRUE(ChangeEntry(record, [](EntryBuffers& entry) { entry.address.first = "Zo\xEB"; }));

    // Text and last name hold characters such as box-drawing lines, which a trip through ANSI
    // would lose, so untouched strings must keep their stored bytes. The edited first name is
    // converted, EB to 89.
    const EntryBuffers stored = Stored(record);
    EXPECT_EQ(stored.text + stored.address.last + stored.address.first, "\xC9\xCD\xBB\xE3\xE4Zo\x89");
}

TEST_F(SaveEntryTest, MovesAnAddressBetweenCharacterSetsWithItsKeysAndWords)
{
    const RecordId record = AddEntry(EntryType::Address, "", Named("M\xFCller", "Jo"));
    for (const bool dos : {true, false}) {
        // Pretends the words are indexed, so that the save must list them for removal in the
        // former character set as well as for adding in the new one.
        MarkIndexed(record);
        ASSERT_TRUE(station_.ShareWithDos(dos));
        // An empty edit is enough to move the entry to the character set now in force.
        ASSERT_TRUE(ChangeEntry(record, {}));
        EXPECT_EQ(Stored(record).address.last, dos ? "M\x81ller" : "M\xFCller");
        EXPECT_EQ(ListsOf(record), dos ? "jo m\xFCller /jo m\x81ller " : "jo m\x81ller /jo m\xFCller ");
        EXPECT_TRUE(CheckConsistency(session_));
    }
}

TEST_F(SaveEntryTest, KeepsExclusionsUntilTheSeriesItselfChanges)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Choir", Wednesdays(3, 28));
    ASSERT_TRUE(session_.repeatTable.ExcludeOccurrence(ReadEntry(record).SeriesOf(), March(12)));

    // A new main date and text leave the series alone, so the excluded 12th stays out. The next
    // change replaces the series, and the 12th returns.
    ASSERT_TRUE(ChangeEntry(record, On(March(19, kNoon)) + WithText("Band")));
    EXPECT_THAT(DaysOf(record), ElementsAre(5, 19, 26));
    EXPECT_TRUE(CheckConsistency(session_));

    ASSERT_TRUE(ChangeEntry(record, Wednesdays(5, 20)));
    EXPECT_THAT(DaysOf(record), ElementsAre(5, 12, 19));

    ASSERT_TRUE(ChangeEntry(record, [](EntryBuffers& entry) { entry.recurrence = {}; }));
    EXPECT_EQ(Stored(record).header.hasRepeatKey, 0);
    EXPECT_EQ(session_.repeatTable.Count(), 0);
}

TEST_F(SaveEntryTest, ListsAMultidayEntryOnEachOfItsDays)
{
    const RecordId record = AddEntry(EntryType::Schedule, "Fair", [](EntryBuffers& entry) {
        entry.header.schedule.end = 4;
        entry.recurrence = {.first = March(14), .last = March(16)};
    });
    EXPECT_THAT(DaysOf(record), ElementsAre(14, 15, 16));
}

TEST_F(SaveEntryTest, PutsANewRepeatKeyWhereTheActiveViewLooks)
{
    // The series falls on 5, 12, 19 and 26 March, today is the 12th and the view shows the 17th.
    // So 12 is today's occurrence, 5 the first of all, and 19 the next one from the view's date.
    const struct {
        std::optional<ViewType> view;
        EntryType type;
        int day;
    } cases[] = {
        {std::nullopt, EntryType::Task, 12},
        {ViewType::TaskList, EntryType::Task, 5},
        {ViewType::DailyPlanner, EntryType::Note, 5},
        {ViewType::DailyPlanner, EntryType::Schedule, 19},
        {ViewType::WeeklyPlanner, EntryType::Task, 19},
    };
    for (const auto& [view, type, day] : cases) {
        // A view once set stays set for later passes, so the case without one has to come first.
        if (view)
            above_.view = {*view, March(17)};
        EXPECT_EQ(ReadEntry(AddEntry(type, "x", Wednesdays(5, 26))).Header().mainDate.Day(), day);
    }
}

TEST_F(SaveEntryTest, KeepsOnlyAlarmsThatAreYetToRing)
{
    const int now = kTestNow.Minute();
    // Every pass starts from an alarm on the 13th at noon. An alarm due in the current minute
    // still counts as yet to ring, and one a minute earlier does not; a past date or no time also
    // removes the posted alarm.
    const struct {
        EntryEdit edit;
        std::optional<PackedDateTime> rings;
    } cases[] = {
        {On(March(14)), March(14, kNoon)},
        {On(March(12)) + WithAlarm(now), March(12, now)},
        {On(March(12)) + WithAlarm(now - 1), std::nullopt},
        {On(March(11)), std::nullopt},
        {WithAlarm(kNoTime), std::nullopt},
        {Wednesdays(12, 12), March(12, kNoon)},
        {Wednesdays(5, 11), std::nullopt},
    };
    for (const auto& [edit, rings] : cases) {
        const RecordId record = AddEntry(EntryType::Task, "Call", On(March(13)) + WithAlarm(kNoon));
        ASSERT_EQ(above_.alarms[record], March(13, kNoon));
        ASSERT_TRUE(ChangeEntry(record, edit));
        // Tests contains first, because operator[] would add a default alarm for an entry that has
        // none.
        EXPECT_EQ(above_.alarms.contains(record) ? std::optional(above_.alarms[record]) : std::nullopt, rings)
            << "entry " << record;
    }
}

TEST_F(SaveEntryTest, FailsWhenItsAlarmsCannotBePosted)
{
    const RecordId record = AddEntry(EntryType::Task, "Call", On(March(13)) + WithAlarm(kNoon));
    // Fails a single post, so a later one that restores the old alarm can succeed.
    above_.mailboxesFail = true;

    EXPECT_FALSE(ChangeEntry(record, On(March(14))));

    EXPECT_EQ(Stored(record).header.mainDate, March(13));
    EXPECT_THAT(above_.alarms, ElementsAre(Pair(record, March(13, kNoon))));
}

TEST_F(SaveEntryTest, RescuesAnAddressIntoTheFirstFileThatWorks)
{
    TEntry entry = NewEntry(EntryType::Address, "Met in May\n");
    // The empty seventh field must still give a blank line in the file, while empty phone numbers
    // give none. Fields end in CR LF, but the entry's text is written with its own line ends.
    entry.buffers.address = {"Lee", "Kim", "Ms", "Acme", "Chief", "1 Way", "", "Ely", "CB", "7", "UK", "k@l"};
    entry.buffers.address.phones[2].number = "555:Home";
    user_.answers = {Answer::Cancel, Answer::Yes};
    // The first path lies in a missing directory and fails, the second works, and the third must
    // remain unasked for.
    above_.rescueFiles = {Path("missing/rescue"), Path("rescue"), Path("unused")};

    InjectWriteFault(1, WriteFault::FailOnce);
    EXPECT_FALSE(SaveEntry(entry));

    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_EQ(AsText(ReadFile(Path("rescue"))),
              "Lee\r\nKim\r\nMs\r\nAcme\r\nChief\r\n1 Way\r\n\r\nEly\r\nCB\r\n7\r\n"
              "UK\r\nk@l\r\n555:Home\r\nMet in May\n");
    EXPECT_EQ(above_.rescueFiles.size(), 1);
}

TEST_F(SaveEntryTest, OffersTheRescueForLackOfLocksOnlyWhenSomethingWasTyped)
{
    const RecordId record = AddEntry(EntryType::Note, "x");
    for (const Change change : {ChangedDate, ChangedText}) {
        TEntry entry = ReadForChange(record);
        entry.changeFlags = change;
        // Comes after ReadForChange, which needs a lock of its own, and is lifted again before the
        // next pass.
        SetLocksExhausted(true);
        EXPECT_FALSE(SaveEntry(entry));
        SetLocksExhausted(false);
        // Calling back() relies on at least one message being shown in both cases; only the last
        // one differs.
        EXPECT_EQ(user_.TakeTexts().back() == kRescueOffer, change == ChangedText);
    }
}

TEST_F(SaveEntryTest, FlushesEachFileOnceAndFailsWhenThatDoes)
{
    TEntry entry = NewEntry(EntryType::Note, "x");
    SetFlushing(Flushing::Failing);
    EXPECT_FALSE(SaveEntry(entry));
    EXPECT_EQ(ErrorCode, Error::WriteFailed);
    EXPECT_EQ(user_.TakeTexts().back(), kRescueOffer);

    SetFlushing(Flushing::Real);
    // Writes out what the failed try left pending, so that the count below covers the second save
    // alone.
    ASSERT_TRUE(gFileTable.CommitAll());
    const long flushes = CountFileActivity().flushes;
    EXPECT_TRUE(SaveEntry(entry));
    EXPECT_EQ(ReadAllStoredEntries(session_.engine).size(), 1) << "the second try made another entry";

    constexpr int kMappersAndStores = 6;  // all but those of the word index
    // Above zero proves that the save reaches the disk; the upper bound catches a flush for each
    // write in place of one per file.
    EXPECT_THAT(CountFileActivity().flushes - flushes,
                testing::AllOf(testing::Gt(0), testing::Le(kMappersAndStores)));
}

TEST_F(SaveEntryTest, MakesNoWordListWhileTheIndexerMayClearThem)
{
    // The child holds the indexer's lock from its signal until the parent answers, so the save
    // below is sure to meet it.
    TChildProcess indexer([&](const TProcessLink& parent) {
        if (!station_.OpenAs("BOB") ||
            !LockRecord(session_.engine, Mapper::Misc, misc::kIndexerLock, LockType::Write))
            return false;
        parent.Signal();
        return parent.AwaitSignal();
    });
    ASSERT_TRUE(indexer.AwaitSignal());

    // Makes the save give up at once, as the child frees its lock only after the save has
    // returned.
    gLockMode = LockMode::FailAtOnce;
    EXPECT_EQ(AddEntry(EntryType::Note, "words"), 0);
    EXPECT_EQ(ErrorCode, Error::LockFailed);
    indexer.Signal();
    EXPECT_TRUE(indexer.Succeeds());
    EXPECT_EQ(CountQueuedEntries(session_.engine), 0);
}

}  // namespace
}  // namespace qv
