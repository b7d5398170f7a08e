/*
 * Numbers the rows of an index in two ways and demands the same answer from both. SetUp fills a
 * database with random entries and puts part of them in the current search. For one index after
 * another, the test walks the entries, notes the item and key of the rows it passes, and then asks
 * the key index for the nth row and for the place of a key. The walk has to come first, because
 * its rows are the yardstick for the lookups.
 */
#include "entries/Entry.h"
#include "storage/Scoped.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <random>

namespace qv {
namespace {

using enum EntryType;

/// Two crowded days, on which entries and occurrences tie, run across leaves, and come in another order in
/// the repeat table than in most indexes.
class WalkPositions : public TOpenDatabaseTest {
protected:
    static constexpr PackedDateTime kFirstDay{2031, 3, 10};
    static constexpr int kEntries = 1000;

    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        for (int number = 0; number < kEntries; ++number) {
            const EntryType type =
                Pick({Schedule, Schedule, Schedule, Schedule, Schedule, Task, Note, Address});
            const RecordId record =
                AddEntry(type, "Row", [&](auto& entry) { Fill(entry, number % 12 == 0); });
            ASSERT_NE(record, 0);
            // Numbers 4, 9, 14 and so on stay out of the search, 200 of the 1000, so the indexes
            // hold keys that must not be counted as visible.
            if (number % 5 != 4)
                search_.result.Add(record);
        }
        gCurrentSearch = &search_;
    }

    template <class T>
    T Pick(std::initializer_list<T> choices)
    {
        // A repeated choice is likelier: with Schedule in five of eight places, about five entries
        // in eight get that type.
        return choices.begin()[random_() % choices.size()];
    }

    void Fill(EntryBuffers& entry, bool recurs)
    {
        EntryHeader& header = entry.header;
        const PackedDateTime day{2031, 3, Pick({10, 11})};
        header.mainDate = header.Type() == Schedule ? day.WithMinute(Pick<int>({540, 600, kNoTime})) : day;
        header.advanceNotice = {Pick({0, 1, 1, 1, 1, 2}), DateUnit::Days};
        if (header.Type() == Task)
            header.task.priority = Pick<std::uint8_t>({'A', 'B'});
        if (header.Type() == Address)
            entry.address.last = Pick({"Abel", "Moss", "Zorn"});
        if (recurs)
            entry.recurrence = {RecurrencePattern::Daily(), day, {2031, 3, 20}};
    }

    /// Each series once, where its key stands: that is what the scroll bar counts.
    std::vector<IndexItem> Walk()
    {
        std::vector<IndexItem> rows;
        TEntry entry(session_);
        for (auto found = entry.ReadFirst({}, ReadMode::PositionOnly); found;
             found = entry.ReadNext(ReadMode::PositionOnly))
            rows.push_back({*found, entry.currentKey});
        return rows;
    }

    void ExpectPositionsOf(const std::vector<IndexItem>& rows)
    {
        int n = 0;
        for (const IndexItem& row : rows) {
            // The trace message itself raises n, so it has to stay ahead of the two checks. The
            // first row is number 1.
            SCOPED_TRACE(testing::Message() << "row " << ++n << ", entry " << row.entry);
            ASSERT_TRUE(keys_.GetNth(n).value().item == row);
            ASSERT_EQ(keys_.Position(row.key).value().count, n);
        }
    }

    TKeyIndex& keys_ = session_.keyIndex;
    SearchResult search_;
    // Without a seed argument the generator starts from its fixed default, so the same choices are
    // drawn in each run.
    std::minstd_rand random_;
};

TEST_F(WalkPositions, AreThoseOfTheRowsThatAWalkLists)
{
    using enum IndexKind;
    session_.repeatTable.SetAdvancing(false);
    ASSERT_TRUE(session_.repeatTable.RefreshRepeatTable(kFirstDay));

    for (const IndexKind index :
         {MainDate, ScheduleDate, AdvanceNotice, NoteDay, DayAndPerson, OpenTasks, DateAndKind, Modified}) {
        SCOPED_TRACE(testing::Message() << "index " << static_cast<int>(index));
        // Gives search_ its own value just to have it put back at the end of the pass, so that
        // rows dropped below are there again for the next index.
        const TScopedValue everyRow(search_, search_);
        ASSERT_TRUE(keys_.SwitchIndex(keys_.CurrentIndex(), index));
        const auto rows = Walk();
        ASSERT_GT(rows.size(), 50U);
        EXPECT_EQ(keys_.VisibleCount(), std::ssize(rows));
        ExpectPositionsOf(rows);

        // With 90 rows the range runs from rows[30] to rows[45]. Base and visible count together
        // must make 46, the place of rows[45] counted from one.
        ASSERT_TRUE(keys_.CountRange(rows[rows.size() / 3].key, rows[rows.size() / 2].key));
        EXPECT_EQ(keys_.RangeBase() + keys_.VisibleCount(), std::ssize(rows) / 2 + 1);
        keys_.SetRangeBase(0);

        // Drops rows 0, 2, 4 and so on. Of 7 rows 4 go and 3 stay, which is the rounded-down half
        // expected of the second walk.
        for (std::size_t row = 0; row < rows.size(); row += 2)
            keys_.DropVisible(rows[row].entry);
        const auto rest = Walk();
        EXPECT_EQ(rest.size(), rows.size() / 2);
        ExpectPositionsOf(rest);
    }
}

}  // namespace
}  // namespace qv
