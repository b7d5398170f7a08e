/*
 * Compares the cells that ReadDayCells fills with a plain map worked out while the entries are
 * made. The fixture adds 40 entries, marks every record as found by the current search and creates
 * a pane; the tests then pass in a row of empty day cells and a line limit. The map is keyed by
 * days at minute 0, as the cells are, so a cell's day looks up its own expectation.
 */
#include "views/monthly/DayCells.h"

#include "entries/Entry.h"
#include "entries/recurrence/RepeatTable.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/SearchResult.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace qv {
namespace {

using enum EntryType;

constexpr PackedDateTime June(int day, int minute = 0)
{
    return {2031, 6, day, minute};
}

// Random entries of several kinds on the first days of June, a third of them daily series of four days.
class DayCellsOfAGrid : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // The seed is fixed and the generator's sequence is set by the standard, so each run makes
        // the same entries. A distribution class could differ between libraries, hence the plain
        // remainder. Adding or reordering draws changes the whole set.
        std::mt19937 random(23);
        const auto below = [&](int limit) {
            return static_cast<int>(random() % static_cast<unsigned>(limit));
        };
        for (int i = 0; i < 40; ++i) {
            constexpr EntryType kTypes[] = {Schedule, Task, Note, Address};
            const EntryType type = kTypes[below(4)];
            const int day = 1 + below(6);
            const bool recurs = i % 3 == 0;
            const RecordId record = AddEntry(type, "row " + std::to_string(i), [&](EntryBuffers& e) {
                e.header.mainDate = June(day, type == Schedule ? 60 * below(24) : kNoTime);
                if (recurs)
                    e.recurrence = {RecurrencePattern::Daily(), June(day), June(day + 3)};
            });
            // Start days run from 1 to 6 and a series covers four days, so the last occurrence
            // falls on the 9th and the twelve cells of the tests hold everything.
            ASSERT_NE(record, 0);
            for (int on = day; on <= (recurs ? day + 3 : day); ++on)
                expected_[June(on)].push_back(record);
        }
        // All bits are set, so the search filters nothing out. The global points at a member of
        // this fixture and is cleared in TearDown, before that member is gone.
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
        pane_ = new TViewPane(host_, 0, &window_);
    }
    void TearDown() override { gCurrentSearch = nullptr; }

    /// What each day holds, worked out from the entries as they were made.
    std::map<PackedDateTime, std::vector<RecordId>> expected_;
    SearchResult search_;
    QWidget window_;
    test::TTestHost host_{session_, window_, June(1)};
    TViewPane* pane_ = nullptr;
};

std::vector<RecordId> Sorted(std::vector<RecordId> records)
{
    std::sort(records.begin(), records.end());
    return records;
}

TEST_F(DayCellsOfAGrid, HoldEveryEntryAndEveryOccurrenceOfTheirDay)
{
    std::vector<DayCell> cells;
    for (int day = 1; day <= 12; ++day)
        cells.push_back({June(day), {}, false});
    // The limit of 100 is above the 40 entries, so no cell can fill up and none may claim to have
    // more.
    ASSERT_TRUE(ReadDayCells(host_, *pane_, cells, 100));
    std::size_t seen = 0;
    for (const DayCell& cell : cells) {
        std::vector<RecordId> records;
        for (const CellLine& line : cell.lines)
            records.push_back(line.record);
        // Both sides are sorted because only the set of records is checked here, not their order
        // in the cell.
        EXPECT_EQ(Sorted(records), Sorted(expected_[cell.day])) << cell.day;
        EXPECT_FALSE(cell.more) << cell.day;
        seen += records.size();
    }
    // Of the 40 entries 14 recur, which makes 26 + 14 * 4 = 82 lines.
    EXPECT_GT(seen, 40U);  // the series are met on four days each
}

TEST_F(DayCellsOfAGrid, AFullCellMarksMoreOnlyWhenItsOwnDayHasMore)
{
    std::vector<DayCell> cells;
    for (int day = 1; day <= 12; ++day)
        cells.push_back({June(day), {}, false});
    constexpr int kLines = 3;
    ASSERT_TRUE(ReadDayCells(host_, *pane_, cells, kLines));
    for (const DayCell& cell : cells) {
        // Exactly three entries fill a cell without marking it, even if the next day has some;
        // with four, three lines are kept and the mark is set.
        const std::size_t onDay = expected_[cell.day].size();
        EXPECT_EQ(cell.lines.size(), std::min<std::size_t>(onDay, kLines)) << cell.day;
        EXPECT_EQ(cell.more, onDay > kLines) << cell.day;
    }
}

TEST_F(DayCellsOfAGrid, AFinishedTaskStandsOnTheDayItWasFinished)
{
    const RecordId open =
        AddEntry(Task, "open", [](EntryBuffers& e) { e.header.mainDate = June(20, kNoTime); });
    const RecordId done = AddEntry(Task, "done", [](EntryBuffers& e) {
        e.header.mainDate = June(20, kNoTime);
        e.header.typeByte.Set(TypeFlag::Finished);
        e.header.task.finished = June(22, kFinishedMinute);
    });
    // These days lie after the fixture's last occurrence on the 9th, so only the two tasks can
    // appear. Both are dated the 20th, yet the finished one must leave that day, skip the 21st and
    // stand on the 22nd alone.
    std::vector<DayCell> cells = {{June(20), {}, false}, {June(21), {}, false}, {June(22), {}, false}};
    ASSERT_TRUE(ReadDayCells(host_, *pane_, cells, 5));
    ASSERT_EQ(cells[0].lines.size(), 1U);
    EXPECT_EQ(cells[0].lines[0].record, open);
    EXPECT_TRUE(cells[1].lines.empty());
    ASSERT_EQ(cells[2].lines.size(), 1U);
    EXPECT_EQ(cells[2].lines[0].record, done);
}

}  // namespace
}  // namespace qv
