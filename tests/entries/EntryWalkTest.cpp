/*
 * Walks an index in both directions and checks which rows come up, in what order, and where a walk
 * can resume. Plain entries and the occurrences of series, which the session's repeat table keeps
 * track of, are merged into one sequence by entry_. A test therefore calls StartAt to select the
 * index and place the table, then ReadFirst or ReadLast, then ReadNext or ReadPrev until nothing
 * is found. A walk moves the table, so it is placed anew before the next one.
 */
#include "entries/Entry.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "support/ChildProcess.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

namespace qv {
namespace {

using enum EntryType;
using testing::ElementsAre;

constexpr PackedDateTime March(int day, int minute = 0)
{
    return {2031, 3, day, minute};
}

/// "Gym" recurs from the 10th to the 12th at ten, "Chore" on the 13th and 14th. Two plain entries tie with
/// Gym on the 11th.
class EntryWalk : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        const auto at = [](PackedDateTime date) { return [=](auto& e) { e.header.mainDate = date; }; };
        gym_ = AddEntry(Schedule, "Gym", [](auto& e) {
            e.header.mainDate = March(10, 600);
            e.recurrence = {RecurrencePattern::Daily(), March(10), March(12)};
        });
        AddEntry(Task, "Chore", [](auto& e) {
            e.recurrence = {RecurrencePattern::Daily(), March(13), March(14)};
        });
        AddEntry(Schedule, "Late", at(March(20, 600)));
        AddEntry(Schedule, "TieA", at(March(11, 600)));
        tieB_ = AddEntry(Schedule, "TieB", at(March(11, 600)));
        AddEntry(Schedule, "Untimed", at(March(11, kNoTime)));
        AddEntry(Note, "Early", at(March(1)));
        // Lets every entry through at first; a test hides one by taking it out of this set.
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
    }

    /// Puts the series on their occurrences at the date, as a view does before it fills a page.
    void StartAt(PackedDateTime date, Direction direction, IndexKind index = IndexKind::MainDate)
    {
        TRepeatTable& table = session_.repeatTable;
        ASSERT_TRUE(session_.keyIndex.Select(index));
        table.SetAdvancing(true);
        ASSERT_TRUE(table.RefreshRepeatTable(date, direction == Direction::Forward ? Placement::OnOrAfter
                                                                                   : Placement::OnOrBefore));
    }

    std::string Row() const
    {
        // For a series the header read by the walk has the date of the occurrence, so one record
        // gives "Gym 10", "Gym 11" and "Gym 12".
        return entry_.buffers.text + ' ' + std::to_string(entry_.Header().mainDate.Day());
    }

    std::vector<std::string> Forward(const IndexKey& from, TypeMask types = kAllTypes, bool exact = false)
    {
        std::vector<std::string> rows;
        for (auto found = entry_.ReadFirst(from, ReadMode::ListLine, exact, types); found;
             found = entry_.ReadNext(ReadMode::ListLine, types))
            rows.push_back(Row());
        return rows;
    }

    std::vector<std::string> Backward(const IndexKey& from, bool exact = false)
    {
        std::vector<std::string> rows;
        for (auto found = entry_.ReadLast(from, ReadMode::ListLine, exact); found;
             found = entry_.ReadPrev(ReadMode::ListLine))
            rows.push_back(Row());
        return rows;
    }

    // Walks from the 1st until the row turns up and leaves entry_ on it, so a caller can also use
    // entry_.recordId. The table has moved by then and needs another StartAt. If no row matches,
    // the walk runs off the end and the key is the empty one.
    IndexKey KeyOf(std::string_view row)
    {
        StartAt(March(1), Direction::Forward);
        for (auto found = entry_.ReadFirst({}, ReadMode::ListLine); found && Row() != row;)
            found = entry_.ReadNext(ReadMode::ListLine);
        return entry_.currentKey;
    }

    SearchResult search_;
    TEntry entry_{session_};
    RecordId gym_ = 0;
    RecordId tieB_ = 0;
};

TEST_F(EntryWalk, MergesOccurrencesBehindEqualKeysInBothDirections)
{
    // TieA, TieB and the second Gym all fall on the 11th at ten. Plain entries come first, in the
    // order in which they were added, and the occurrence follows them. The way back has to be the
    // exact reverse.
    std::vector<std::string> expected{"Early 1", "Gym 10", "Untimed 11", "TieA 11",  "TieB 11",
                                      "Gym 11",  "Gym 12", "Chore 13",   "Chore 14", "Late 20"};
    StartAt(March(1), Direction::Forward);
    EXPECT_EQ(Forward({}), expected);
    EXPECT_EQ(ErrorCode, Error::None);
    EXPECT_EQ(entry_.currentKey, IndexKey{});

    std::ranges::reverse(expected);
    StartAt(March(31), Direction::Backward);
    EXPECT_EQ(Backward(MakeRawDateKey(MaxDate)), expected);
}

TEST_F(EntryWalk, ResumesExactlyAtTheKeyOfARow)
{
    const IndexKey gym = KeyOf("Gym 11");
    const IndexKey tieA = KeyOf("TieA 11");

    StartAt(March(11), Direction::Forward);
    // Seeking exactly leads to the occurrence itself, past the two plain entries that share its
    // date and time.
    EXPECT_THAT(Forward(gym, kAllTypes, true),
                ElementsAre("Gym 11", "Gym 12", "Chore 13", "Chore 14", "Late 20"));

    StartAt(March(11), Direction::Backward);
    EXPECT_THAT(Backward(gym, true),
                ElementsAre("Gym 11", "TieB 11", "TieA 11", "Untimed 11", "Gym 10", "Early 1"));
    StartAt(March(11), Direction::Backward);
    // TieB has the same date and time, yet the walk back begins with TieA, so a plain entry's key
    // tells it from its equals.
    EXPECT_EQ(Backward(tieA).front(), "TieA 11");
}

TEST_F(EntryWalk, GoesOnWithTheNextKeyWhenTheSoughtOccurrenceIsGone)
{
    const IndexKey chore = KeyOf("Chore 14");
    // KeyOf has left entry_ on "Chore 14", so this removes the whole series, the 13th included.
    ASSERT_TRUE(RemoveEntry(entry_.recordId));
    StartAt(March(14), Direction::Forward);
    // The exact search finds nothing but still leaves a place in the index, from which ReadNext
    // goes on.
    EXPECT_FALSE(entry_.ReadFirst(chore, ReadMode::ListLine, true));
    ASSERT_TRUE(entry_.ReadNext(ReadMode::ListLine));
    EXPECT_EQ(Row(), "Late 20");
}

TEST_F(EntryWalk, ListsARecurringTaskBehindTheDaysRecurringMeetingsInBothDirections)
{
    AddEntry(Task, "Bins", [](auto& e) {
        e.recurrence = {RecurrencePattern::Daily(), March(11), March(11)};
    });
    StartAt(March(11), Direction::Forward);
    auto rows = Forward(MakeDayKey(March(11)));
    // Only the rows of the 11th matter here; those of later days are cut off.
    rows.resize(5);
    EXPECT_THAT(rows, ElementsAre("Untimed 11", "TieA 11", "TieB 11", "Gym 11", "Bins 11"));

    const IndexKey bins = KeyOf("Bins 11");
    StartAt(March(11), Direction::Backward);
    EXPECT_THAT(Backward(bins, true),
                ElementsAre("Bins 11", "Gym 11", "TieB 11", "TieA 11", "Untimed 11", "Gym 10", "Early 1"));
}

TEST_F(EntryWalk, KeepsItsPlaceWhileAnotherWorkstationChangesTheSeries)
{
    // The walk stands on "Gym 10" when another process makes the change, and only the rows read
    // after that are returned. Each call starts with StartAt, so it also sees what the previous
    // change left behind.
    const auto walkOnAfter = [&](const std::function<bool()>& change) {
        StartAt(March(1), Direction::Forward, IndexKind::ScheduleDate);
        EXPECT_EQ(entry_.ReadFirst({}, ReadMode::ListLine), gym_);
        EXPECT_TRUE(TChildProcess([&] { return station_.OpenAs("Public") && change(); }).Succeeds());
        std::vector<std::string> rows;
        while (entry_.ReadNext(ReadMode::ListLine))
            rows.push_back(Row());
        return rows;
    };
    const auto addSeries = [] {
        return 0 != AddEntry(Schedule, "New", [](auto& e) {
                   e.header.mainDate = March(12, 60);
                   e.recurrence = {RecurrencePattern::Daily(), March(12), March(13)};
               });
    };
    AddEntry(Schedule, "Swim", [](auto& e) {
        e.header.mainDate = March(15, 600);
        e.recurrence = {RecurrencePattern::Daily(), March(15), March(15)};
    });
    // The new series is not taken up by the walk under way, although its days still lie ahead.
    // "Swim" comes after it in time and must be neither lost nor repeated.
    EXPECT_THAT(walkOnAfter(addSeries),
                ElementsAre("Untimed 11", "TieA 11", "TieB 11", "Gym 11", "Gym 12", "Swim 15", "Late 20"));

    const auto makePlain = [&] {
        return ChangeEntry(gym_, [](auto& e) {
            e.recurrence = {};
            e.header.mainDate = March(25, 600);
        });
    };
    // Now "New" is listed, as the table was placed after it had been added. "Gym" stops being a
    // series during the walk: its occurrences on the 11th and 12th vanish, and it comes up once as
    // a plain entry on the 25th.
    EXPECT_THAT(walkOnAfter(makePlain), ElementsAre("Untimed 11", "TieA 11", "TieB 11", "New 12", "New 13",
                                                    "Swim 15", "Late 20", "Gym 25"));
}

TEST_F(EntryWalk, PassesOverOtherTypesHiddenEntriesAndDamagedOnes)
{
    StartAt(March(1), Direction::Forward);
    EXPECT_THAT(Forward({}, MaskOf(Task) | MaskOf(Note)), ElementsAre("Early 1", "Chore 13", "Chore 14"));

    // TieB loses its record through the engine and not through RemoveEntry, and the walk has to go
    // on past it. Taking one number out of the search hides every occurrence of Gym.
    ASSERT_TRUE(DeleteRecord(session_.engine, Mapper::Entry, tieB_));
    search_.result.Remove(gym_);
    StartAt(March(11), Direction::Forward);
    EXPECT_THAT(Forward(MakeDayKey(March(11))),
                ElementsAre("Untimed 11", "TieA 11", "Chore 13", "Chore 14", "Late 20"));
}

TEST_F(EntryWalk, ListsEachIndexsOwnKindOfOccurrence)
{
    // The Schedule entries give 3 occurrences of Gym and 4 plain rows, 7 in all. DateAndKind has
    // the note, the untimed entry and Chore twice. Modified also gives 7, but for another reason:
    // there each of the seven entries counts once, series included.
    const struct {
        IndexKind index;
        std::size_t rows;
    } cases[] = {
        {IndexKind::ScheduleDate, 7}, {IndexKind::OpenTasks, 2}, {IndexKind::DateAndKind, 4},
        {IndexKind::NoteDay, 1},      {IndexKind::Modified, 7},  {IndexKind::Person, 0},
    };
    for (const auto& [index, rows] : cases) {
        StartAt(March(1), Direction::Forward, index);
        EXPECT_EQ(Forward({}).size(), rows) << static_cast<int>(index);
    }
}

}  // namespace
}  // namespace qv
