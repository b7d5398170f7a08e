/*
 * Reads the series of a repeat table in the order of an index, forward and backward, and checks
 * where each key stands afterwards. A refresh places the keys around a date; reading then returns
 * the next row, and a separate step consumes it. In advancing mode that step moves the series on
 * to its next occurrence, and otherwise a series is listed once. The positions belong to one table
 * object: they outlast changes from another workstation and can be saved and restored for several
 * views.
 */
#include "RepeatTableFixture.h"
#include "entries/recurrence/RepeatBuckets.h"
#include "storage/keyindex/KeyEncoders.h"

namespace qv {
namespace {

using enum Direction;
using testing::ElementsAre;

/// A day's number and an entry.
using Row = std::pair<int, RecordId>;
using Rows = std::vector<Row>;

Row RowOf(const IndexItem& item)
{
    // Counting from day 0 makes the row of Day(n) carry the number n.
    return {GetDayNumber(GetKeyDate(item.key)) - GetDayNumber(Day(0)), item.entry};
}

class RepeatWalk : public TRepeatTableTest {
protected:
    std::optional<IndexItem> Read(Direction direction, IndexKind index = IndexKind::MainDate)
    {
        return direction == Forward ? table_.NextRepeatKey(index) : table_.PrevRepeatKey(index);
    }

    /// Reads and consumes occurrences.
    Rows Walk(Direction direction, std::size_t most = 999)
    {
        // Reading alone does not move the cursor; without the step the same row would come again.
        // The limit ends the walk through a series that has no end.
        Rows rows;
        while (rows.size() < most) {
            const auto item = Read(direction);
            if (!item)
                break;
            rows.push_back(RowOf(*item));
            table_.RepeatCursorStep();
        }
        return rows;
    }

    /// Where the keys stand.
    Rows Positions()
    {
        Rows rows;
        for (int i = 0; const auto series = table_.GetSeriesAt(i); ++i)
            rows.push_back(RowOf({series->key.entry, MakeDayKey(series->key.current)}));
        return rows;
    }

    /// Three series, entry n in slot n - 1, and all their occurrences in order.
    Rows AddThreeSeries()
    {
        // The Mondays are 1, 8, 15, 22 and 29. The exclusion takes days 10 to 18 from the daily
        // series and leaves 9 and 19, so 5 + 6 + 2 = 13 rows remain. On day 8 all three meet and
        // follow one another by entry.
        Add(KeyFor(1, kEveryMonday), Day(1), Day(29));
        const SeriesId daily = Add(KeyFor(2, kEveryDay), Day(6), Day(20));
        Add(KeyFor(3, kEveryDay), Day(8), Day(9));
        EXPECT_TRUE(table_.AddExclusionRange(daily, {Day(9), Day(19)}));
        return {{1, 1}, {6, 2},  {7, 2},  {8, 1},  {8, 2},  {8, 3}, {9, 2},
                {9, 3}, {15, 1}, {19, 2}, {20, 2}, {22, 1}, {29, 1}};
    }
};

TEST(RepeatKey, SortsByDateTypePriorityLongerNoticeAndEntry)
{
    const auto key = [](RecordId entry, EntryType type, int priority, int notice, int day = 1) {
        RepeatKey made = KeyFor(entry, kEveryDay, type);
        made.current = Day(day).WithMinute(made.current.Minute());
        made.pattern.SetPriority(static_cast<std::uint8_t>(priority));
        made.advance = {notice, DateUnit::Days};
        return made;
    };
    using enum EntryType;
    // The expected order is nearly the reverse of the slots, so hardly a key is right by chance.
    // The Task with priority 1 comes before those with 9, a notice of 64 days before 63 and 63
    // before none, and entry 5 before 256. Slot 6 is empty and must not show up in the order.
    RepeatTableRecord table{.slots = {key(1, Schedule, 255, 0, 2), key(2, Note, 0, 0), key(3, Task, 9, 8192),
                                      key(256, Task, 9, 0), key(5, Task, 9, 0), key(6, Task, 9, 63),
                                      RepeatKey{}, key(7, Task, 9, 64), key(8, Task, 1, 0),
                                      key(9, Schedule, 255, 0)}};
    table.SortRepeatTable();
    EXPECT_THAT(table.order, ElementsAre(9, 8, 7, 5, 4, 3, 2, 1, 0));
}

TEST(RepeatKey, BuildsTheKeyOfEachIndexThatListsIt)
{
    using enum IndexKind;
    // Cases without a key are those where the index does not list such an entry: a Schedule entry
    // with a time is missing from DateAndKind, and one without notice from AdvanceNotice. The
    // entry 0x0102 ends a key high byte first, so that comparing bytes sorts by number;
    // DayAndPerson ends with the order number instead and has the name in capitals.
    const struct {
        EntryType type;
        int minute, notice;
        IndexKind index;
        std::optional<IndexKey> expected;
    } cases[] = {
        {EntryType::Schedule, 4, 1, MainDate, {{0x7D, 0x11, 0x08, 5, 0, 7, 0xFF, 0xFB, 1, 2}}},
        {EntryType::Schedule, 4, 1, ScheduleDate, {{0x7D, 0x11, 0x08, 5, 0, 0xFF, 0xFB, 1, 2}}},
        {EntryType::Schedule, kNoTime, 0, DateAndKind, {{0x7D, 0x11, 0x08, 0, 0, 7, 0xFF, 0xFF, 1, 2}}},
        {EntryType::Task, 0, 1, AdvanceNotice, {{0x7D, 0x11, 0x08, 0, 0x7D, 0x0C, 0xF8, 0, 1, 2}}},
        {EntryType::RUrezu, 0, 0, OpenTasks, {{0xFF, 0x7D, 0x11, 0x0F, 7, 0xFF, 0xFF, 1, 2}}},
        {EntryType::Task, 0, 0, DateAndKind, {{0x7D, 0x11, 0x08, 7, 1, 7, 0xFF, 0xFF, 1, 2}}},
        {EntryType::Note, 0, 0, NoteDay, {{0x7D, 0x11, 0x08, 0, 0xFF, 0xFF, 1, 2}}},
        {EntryType::Address, 0, 0, DayAndPerson, {{0x7D, 0x11, 0x08, 0, 'A', 'B', 0, 0, 0, 3, 4}}},
        {EntryType::Schedule, 4, 0, DateAndKind},
        {EntryType::Schedule, 4, 0, AdvanceNotice},
        {EntryType::Task, 0, 0, ScheduleDate},
        {EntryType::Task, 0, 0, NoteDay},
        {EntryType::Note, 0, 0, OpenTasks},
        {EntryType::Note, 0, 0, DayAndPerson},
        {EntryType::Address, 0, 0, Person},
    };
    for (const auto& [type, minute, notice, index, expected] : cases) {
        RepeatKey key = KeyFor(0x0102, kEveryDay, type, minute);
        key.pattern.SetPriority(7);
        key.advance = {notice, DateUnit::Days};
        key.orderNumber = 0x0304;
        key.name.AssignCut("Ab");
        EXPECT_EQ(RepeatKeyMatchesKind(key, index) ? std::optional(BuildSortKeyForRepeat(key, index))
                                                   : std::nullopt,
                  expected);
    }
}

TEST_F(RepeatWalk, ARefreshMovesTheSearchedKeysOfTheChosenTypes)
{
    Add(KeyFor(1, kEveryMonday), Day(1), Day(29));
    Add(KeyFor(2, kEveryMonday, EntryType::Task), Day(8));
    Add(KeyFor(3, kEveryDay), Day(1), Day(3));
    Add(KeyFor(4, kEveryDay), Day(2));
    search_.result.Remove(4);

    ASSERT_TRUE(table_.RefreshRepeatTable(Day(17)));
    // The Mondays go on to day 22. Entry 3 has no day that late and stands on its last, day 3,
    // while entry 4 is not in the search and keeps its place. The next call moves just the Task
    // entry that stands on 22, to 29.
    EXPECT_EQ(Positions(), (Rows{{2, 4}, {3, 3}, {22, 1}, {22, 2}}));
    ASSERT_TRUE(table_.RefreshRepeatKeysOnDate(Day(22), Forward, MaskOf(EntryType::Task)));
    EXPECT_EQ(Positions(), (Rows{{2, 4}, {3, 3}, {22, 1}, {29, 2}}));
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(17), Placement::OnOrBefore));
    EXPECT_EQ(Positions(), (Rows{{2, 4}, {3, 3}, {15, 1}, {15, 2}}));
    // OnTheDate puts the searched keys on day 17 itself, whether or not they occur then.
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(17), Placement::OnTheDate));
    EXPECT_EQ(Positions(), (Rows{{2, 4}, {17, 1}, {17, 3}, {17, 2}}));
    // With overdue entries listed, the Task stays at its first occurrence, day 8, while the
    // Schedule entry goes on to 22.
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(17), Placement::OnOrAfter, Overdue::Listed));
    EXPECT_EQ(Positions(), (Rows{{2, 4}, {3, 3}, {8, 2}, {22, 1}}));
    table_.MoveRepeatKey(0, Day(1));
    EXPECT_EQ(Positions(), (Rows{{1, 1}, {2, 4}, {3, 3}, {8, 2}}));

    // Without a search a refresh succeeds and moves nothing. ResetRepeatTable below does not ask
    // the search: it places entry 4 as well, by gNow.
    gCurrentSearch = nullptr;
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(50)));
    EXPECT_EQ(Positions(), (Rows{{1, 1}, {2, 4}, {3, 3}, {8, 2}}));
    gNow = Day(10);
    ASSERT_TRUE(table_.ResetRepeatTable());
    EXPECT_EQ(Positions(), (Rows{{3, 3}, {10, 4}, {15, 1}, {15, 2}}));
}

TEST_F(RepeatWalk, ListsEachSeriesOnceAndTurnsRoundOutsideAdvancingMode)
{
    AddThreeSeries();
    Add(KeyFor(4, kEveryDay), Day(7));
    search_.result.Remove(4);
    table_.RewindRepeatCursor(Forward);
    EXPECT_EQ(Walk(Forward), (Rows{{1, 1}, {6, 2}, {8, 3}}));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    EXPECT_EQ(Walk(Backward), (Rows{{8, 3}, {6, 2}, {1, 1}}));
    EXPECT_EQ(Walk(Forward, 2), (Rows{{1, 1}, {6, 2}}));
    // The fixup takes back the last step, so the row consumed last, {6, 2}, is read once more.
    table_.RepeatCursorFixup();
    EXPECT_EQ(Walk(Forward, 1), (Rows{{6, 2}}));
    EXPECT_EQ(Walk(Backward, 1), (Rows{{1, 1}}));
    table_.RepeatCursorFixup();
    EXPECT_FALSE(Read(Backward, IndexKind::Modified));
    table_.RewindRepeatCursor(Backward);
    EXPECT_EQ(Walk(Backward, 1), (Rows{{8, 3}}));
}

TEST_F(RepeatWalk, ListsEveryOccurrenceInAdvancingMode)
{
    const Rows all = AddThreeSeries();
    table_.SetAdvancing(true);
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(1)));
    EXPECT_EQ(Walk(Forward), all);

    // To walk backward each key must first stand on its last occurrence, and the cursor at the far
    // end.
    ASSERT_TRUE(table_.RefreshRepeatTable(MaxDate, Placement::OnOrBefore));
    table_.RewindRepeatCursor(Backward);
    EXPECT_EQ(Walk(Backward), Rows(all.rbegin(), all.rend()));
}

TEST_F(RepeatWalk, TurnsRoundAtAnyPageWithoutLosingAnOccurrence)
{
    const Rows all = AddThreeSeries();
    table_.SetAdvancing(true);
    // The series that lie wholly on the other side are listed too; a merged walk passes over them.
    const auto walkFrom = [&](Direction direction, Row edge) {
        const IndexKey key = MakeDayKey(Day(edge.first));
        table_.SetRepeatDirection({IndexKind::MainDate, key, key, direction});
        Rows rows = Walk(direction);
        std::erase_if(rows, [&](Row row) { return direction == Forward ? row < edge : row > edge; });
        return rows;
    };
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(1)));
    for (auto edge = all.begin(); edge != all.end(); ++edge) {
        SCOPED_TRACE(edge - all.begin());
        // The reverse iterator made from edge + 1 points at edge, so the row at the edge belongs
        // to both walks. The table is not refreshed between the turns: each walk starts from the
        // positions that the one before it left behind.
        EXPECT_EQ(walkFrom(Backward, *edge), Rows(std::reverse_iterator(edge + 1), all.rend()));
        EXPECT_EQ(walkFrom(Forward, *edge), Rows(edge, all.end()));
    }
}

TEST_F(RepeatWalk, GivesBackTheOccurrenceThatWasConsumedLast)
{
    AddThreeSeries();
    table_.SetAdvancing(true);
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(1)));
    ASSERT_EQ(Walk(Forward, 1), (Rows{{1, 1}}));
    // Consuming {1, 1} moved slot 0 on to day 8. Forward names the walk that is taken back, so the
    // key returns to day 1 and is read again.
    table_.AdvanceRepeatKeyBySlot(0, Forward);
    EXPECT_EQ(Walk(Forward, 2), (Rows{{1, 1}, {6, 2}}));
}

TEST_F(RepeatWalk, GoesOnWhereItWasWhenAnotherWorkstationChangesTheTable)
{
    AddThreeSeries();
    table_.SetAdvancing(true);
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(7)));
    ASSERT_EQ(Walk(Forward, 2), (Rows{{7, 2}, {8, 1}}));

    TRepeatTable other(database_, header_);
    // The other table moves its own keys to day 500, which must not show here. Its exclusion does:
    // entry 1 was waiting on day 15 and goes on to 22. The added series arrives with its key on
    // day 500 but joins this walk at day 21, and day 52 is 21 February.
    ASSERT_TRUE(other.RefreshRepeatTable(Day(500)) && other.ExcludeOccurrence({0, 1}, Day(15)));
    RepeatKey added = KeyFor(4, {RecurrenceKind::Monthly, 0, 21});
    added.current = Day(500);
    ASSERT_TRUE(other.AddRepeatKey(added, Day(1), Day(60)));

    ASSERT_TRUE(table_.LoadRepeatTable());
    EXPECT_EQ(Walk(Forward),
              (Rows{{8, 2}, {8, 3}, {9, 2}, {9, 3}, {19, 2}, {20, 2}, {21, 4}, {22, 1}, {29, 1}, {52, 4}}));
}

TEST_F(RepeatWalk, PutsAnotherWorkstationsSeriesWhereTheLastRefreshWouldHave)
{
    const SeriesId daily = Add(KeyFor(1, kEveryDay), Day(1));
    const SeriesId late = Add(KeyFor(2, kEveryDay), Day(20));
    // Two steps have to be repeated for what changes later: place on day 9, then move off day 9.
    // Entry 2, which now starts on day 1, therefore lands on 10, the daily series goes past its
    // new exclusion to 11, and the Monday series comes in on 15.
    ASSERT_TRUE(table_.RefreshRepeatTable(Day(9)) && table_.RefreshRepeatKeysOnDate(Day(9)));
    table_.RewindRepeatCursor(Backward);

    TRepeatTable other(database_, header_);
    ASSERT_TRUE(other.ExcludeOccurrence(daily, Day(10)) && other.SetFirstOccurrence(late, Day(1)) &&
                other.AddRepeatKey(KeyFor(3, kEveryMonday), Day(1), {}));
    ASSERT_TRUE(table_.LoadRepeatTable());
    EXPECT_EQ(Positions(), (Rows{{10, 2}, {11, 1}, {15, 3}}));
}

TEST_F(RepeatWalk, BringsEachViewsPositionsBackUntilTheTableChanges)
{
    AddThreeSeries();
    SavedTableState first;
    SavedTableState second;
    const auto restore = [&](int stamp, SavedTableState& state, int day) {
        return table_.RestoreRepeatTableState(stamp, nullptr, state, Day(day), Overdue::Skipped);
    };
    EXPECT_FALSE(restore(0, first, 1));
    EXPECT_EQ(ErrorCode, Error::Internal);

    EXPECT_EQ(restore(1, first, 1), Restored::Recomputed);
    table_.SetAdvancing(true);
    Walk(Forward, 4);
    table_.SaveRepeatTableState(first);
    EXPECT_EQ(restore(2, second, 20), Restored::Recomputed);
    table_.SetAdvancing(false);
    EXPECT_EQ(restore(1, first, 1), Restored::AsSaved);
    // Entry 2 turns up twice in these rows, so restoring has also brought back advancing mode,
    // which was switched off just before. Restoring the view that is already current keeps its
    // progress, and the next walk goes on at {9, 3}.
    EXPECT_EQ(Walk(Forward, 3), (Rows{{8, 2}, {8, 3}, {9, 2}}));
    EXPECT_EQ(restore(1, first, 1), Restored::AsSaved);
    EXPECT_EQ(Walk(Forward, 1), (Rows{{9, 3}}));

    const PanePage page{.paging = Backward};
    ASSERT_TRUE(table_.RestoreRepeatTableState(1, &page, first, Day(1), Overdue::Skipped));
    EXPECT_EQ(table_.Cursor().order, Backward);

    // A change of the stored table makes the saved positions of the second view useless. Computed
    // again from day 20, entry 1 skips the excluded day 22 and stands on 29.
    ASSERT_TRUE(TRepeatTable(database_, header_).ExcludeOccurrence({0, 1}, Day(22)));
    EXPECT_EQ(restore(2, second, 20), Restored::Recomputed);
    EXPECT_EQ(Positions(), (Rows{{9, 3}, {20, 2}, {29, 1}}));
}

TEST_F(RepeatWalk, CountsOccurrencesByLeafForTheScrollBar)
{
    for (const int day : {2, 4, 10, 12, 13, 25})
        Add(KeyFor(day, kEveryDay), Day(day));
    Add(KeyFor(50, kEveryDay, EntryType::Note), Day(11));
    search_.result.Remove(12);

    constexpr IndexKind kIndex = IndexKind::ScheduleDate;
    // The leaves begin at days 10, 15 and 20, with leaf 7 before them. Five entries count, as the
    // Note is not in this index and 12 is not in the search: 2 and 4 fall to leaf 7, 10 and 13 to
    // leaf 3, and 25 to leaf 5. Without leaves all five go to bucket 0.
    const LeafDirectory leaves{
        7, {{MakeDayKey(Day(10)), 3}, {MakeDayKey(Day(15)), 9}, {MakeDayKey(Day(20)), 5}}};
    TRepeatBuckets buckets(table_.Record());
    EXPECT_EQ(buckets.CountRepeatBuckets(kIndex, {}), 5);
    EXPECT_EQ(buckets.CountInBucket(0), 5);
    EXPECT_EQ(buckets.CountRepeatBuckets(kIndex, leaves), 5);
    for (const auto& [bucket, count] : {std::pair<Bucket, int>{0, 0}, {7, 2}, {3, 2}, {9, 0}, {5, 1}})
        EXPECT_EQ(buckets.CountInBucket(bucket), count);
    for (const auto& [day, before] : {std::pair{1, 0}, {3, 1}, {10, 2}, {11, 3}, {18, 4}, {30, 5}})
        EXPECT_EQ(buckets.CountRepeatKeysBefore(MakeDayKey(Day(day))), before) << day;

    const auto items = buckets.ListBucket(3);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(RowOf(items[1].item), Row(13, 13));
    // The full key of a row counts that row too: 2, 4, 10 and 13.
    EXPECT_EQ(buckets.CountRepeatKeysBefore(items[1].item.key), 4);

    buckets.SetCountBeforeRange(3);
    EXPECT_FALSE(buckets.LocateRepeatKey(77));
    // Locating entry 10 takes it out of the search result and out of its bucket, which drops from
    // 2 to 1, so the row is not counted twice. The 2 rows before bucket 3 are not affected.
    EXPECT_TRUE(buckets.LocateRepeatKey(10));
    EXPECT_FALSE(search_.result.Has(10));
    EXPECT_EQ(buckets.CountInBucket(3), 1);
    EXPECT_EQ(buckets.CountBeforeRange(), 2);
    EXPECT_EQ(buckets.CountRepeatKeysBefore(items[1].item.key), 3);
}

}  // namespace
}  // namespace qv
