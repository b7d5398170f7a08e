#include "views/monthly/MonthlyPane.h"

#include "storage/keyindex/SearchResult.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/monthly/MonthGrid.h"
#include "views/pane/PaneTestHost.h"
#include "views/rows/RowPainter.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using enum EntryType;

constexpr PackedDateTime June(int day, int minute = 0)
{
    return {2031, 6, day, minute};
}

std::vector<RecordId> Sorted(std::vector<RecordId> records)
{
    std::sort(records.begin(), records.end());
    return records;
}

/// Counts the cells whose day the pane looks up in the index.
class TCountingHost : public test::TTestHost {
public:
    using TTestHost::TTestHost;
    std::optional<RecordId> SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                        TypeMask types) override
    {
        ++seeks;
        return TTestHost::SeekForward(pane, entry, key, occurrence, types);
    }
    int seeks = 0;
};

// Random entries over the days of June, a third of them daily series of four days, and one day crowded
// with more entries than a cell can show.
class MonthlyPaneFill : public TOpenDatabaseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        std::mt19937 random(41);
        const auto below = [&](int limit) {
            return static_cast<int>(random() % static_cast<unsigned>(limit));
        };
        const auto add = [&](int i, int day, bool recurs) {
            constexpr EntryType kTypes[] = {Schedule, Task, Note};
            const EntryType type = kTypes[below(3)];
            const std::string text = "row " + std::to_string(i);
            const RecordId record = AddEntry(type, text, [&](EntryBuffers& e) {
                e.header.mainDate = June(day, type == Schedule ? 60 * below(24) : kNoTime);
                if (recurs)
                    e.recurrence = {RecurrencePattern::Daily(), June(day), June(day + 3)};
            });
            ASSERT_NE(record, 0);
            texts_[record] = text;
            for (int on = day; on <= (recurs ? day + 3 : day); ++on)
                expected_[June(on)].push_back(record);
        };
        for (int i = 0; i < 30; ++i)
            add(i, 1 + below(26), i % 3 == 0);
        for (int i = 30; i < 42; ++i)
            add(i, 12, false);
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
    }
    void TearDown() override { gCurrentSearch = nullptr; }

    /// Every cell holds the entries of its day that its lines show, with their texts, and marks whether more
    /// follow; `crowdedSeen` tells whether the crowded day was met full.
    void ExpectCellsAsStored(TMonthlyPane& pane, const TMonthGrid& grid, bool& crowdedSeen)
    {
        TTextCache& cache = pane.Cache();
        ASSERT_TRUE(cache.Open(pane.width(), pane.height(), 8, 16));
        for (int n = 0; n < grid.CellCount(); ++n) {
            const PackedDateTime day = grid.CellDate(n);
            const std::vector<TEntryBox>& boxes = pane.Columns()[static_cast<std::size_t>(n)].boxes;
            const auto lines = static_cast<std::size_t>(std::count_if(
                boxes.begin(), boxes.end(), [](const TEntryBox& box) { return !box.IsContinuation(); }));
            ASSERT_GT(lines, 0U);
            std::vector<RecordId> shown;
            for (const TEntryBox& box : boxes) {
                const auto row = ReadRowTexts(box, cache);
                ASSERT_TRUE(row.has_value()) << day;
                if (box.IsEmpty())
                    continue;
                shown.push_back(box.record);
                const std::string& text = texts_[box.record];
                EXPECT_TRUE(std::any_of(
                    row->begin(), row->end(),
                    [&](const std::string& cell) { return cell.find(text) != std::string::npos; }))
                    << day << " " << text;
            }
            const std::vector<RecordId>& onDay = expected_[day];
            if (onDay.size() <= lines) {
                EXPECT_EQ(Sorted(shown), Sorted(onDay)) << day;
                EXPECT_FALSE(pane.CellHasMore(n)) << day;
            } else {
                EXPECT_EQ(shown.size(), lines) << day;
                for (RecordId record : shown)
                    EXPECT_NE(std::find(onDay.begin(), onDay.end(), record), onDay.end()) << day;
                EXPECT_TRUE(pane.CellHasMore(n)) << day;
                crowdedSeen = crowdedSeen || CompareDates(day, June(12)) == 0;
            }
        }
        cache.Close();
    }

    /// Gives the pane its line column and the size the tests look at; the first paint takes the size, which
    /// builds the cells.
    static void ShowPane(TMonthlyPane& pane)
    {
        pane.SetLineColumn();
        pane.resize(700, 640);
        QImage image(pane.size(), QImage::Format_ARGB32);
        pane.render(&image);
    }

    std::map<PackedDateTime, std::vector<RecordId>> expected_;
    std::map<RecordId, std::string> texts_;
    SearchResult search_;
    QWidget window_;
    TCountingHost host_{session_, window_, June(1)};
};

// Every cell holds the entries and occurrences of its own day, as many as its lines show, with the text of
// each recorded for the paint; the crowded day marks that more follow.
TEST_P(MonthlyPaneFill, CellsShowTheirDaysEntriesAndTheirTexts)
{
    TMonthGrid grid(June(15));
    ASSERT_TRUE(grid.SetColumns(GetParam()));
    TMonthlyPane pane(host_, grid, &window_);
    ShowPane(pane);
    ASSERT_EQ(static_cast<int>(pane.Columns().size()), grid.CellCount());
    ASSERT_TRUE(pane.Fill());
    ASSERT_TRUE(pane.IsCacheValid());

    bool crowdedSeen = false;
    ExpectCellsAsStored(pane, grid, crowdedSeen);
    EXPECT_TRUE(crowdedSeen);

    // The paint draws the grid and the cached lines, and reads nothing.
    QImage image(pane.size(), QImage::Format_ARGB32);
    pane.render(&image);
    EXPECT_TRUE(pane.IsCacheValid());
}

// Selecting a date picks its cell and a line of it that holds an entry; a date off the grid either leaves
// no cell current or, when asked, builds the grid around it.
TEST_P(MonthlyPaneFill, SelectDatePicksTheCellAndALineWithAnEntry)
{
    TMonthGrid grid(June(15));
    ASSERT_TRUE(grid.SetColumns(GetParam()));
    TMonthlyPane pane(host_, grid, &window_);
    ShowPane(pane);
    ASSERT_TRUE(pane.Fill());

    const auto cellOf = [&](PackedDateTime day) { return grid.CellOf(day); };
    const auto filledLines = [&](PackedDateTime day) {
        const std::vector<TEntryBox>& boxes = pane.Columns()[static_cast<std::size_t>(cellOf(day))].boxes;
        return static_cast<int>(
            std::count_if(boxes.begin(), boxes.end(), [](const TEntryBox& box) { return !box.IsEmpty(); }));
    };
    // June 12 is crowded, so every line holds an entry.
    const int crowded = filledLines(June(12));
    ASSERT_GE(crowded, 2);
    struct Case {
        int line;
        int position;
    } cases[] = {{0, 0}, {1, 1}, {TMonthlyPane::kLastLine, crowded - 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(pane.SelectDate(June(12), c.line, false)) << c.line;
        EXPECT_EQ(pane.CurrentCell(), cellOf(June(12)));
        const auto [date, position] = pane.CurrentPosition();
        EXPECT_EQ(CompareDates(date, June(12)), 0);
        EXPECT_EQ(position, c.position) << c.line;
        EXPECT_EQ(pane.CurrentBox()->record != 0, true);
    }
    // A line past the entries of a thinner day falls back to its last entry.
    for (int day = 1; day <= 28; ++day) {
        if (grid.CellOf(June(day)) < 0)
            continue;
        const int lines = filledLines(June(day));
        pane.SelectDate(June(day), TMonthlyPane::kLastLine, false);
        EXPECT_EQ(pane.CurrentPosition().second, std::max(lines - 1, 0)) << day;
    }

    // Off the grid: no cell without a rebuild, the date's own cell with one.
    EXPECT_TRUE(pane.SelectDate(PackedDateTime{2031, 9, 10, 0}, 0, false));
    EXPECT_EQ(pane.CurrentCell(), -1);
    EXPECT_TRUE(pane.SelectDate(PackedDateTime{2031, 9, 10, 0}, 0, true));
    EXPECT_GE(pane.CurrentCell(), 0);
    EXPECT_EQ(CompareDates(pane.CurrentPosition().first, PackedDateTime{2031, 9, 10, 0}), 0);
    EXPECT_EQ(grid.MonthStart().Month(), 9);
}

// A week scroll keeps the five rows that stay, lines and texts, and reads only the row that comes in: the
// grid then holds what a fresh read gives, forwards over the crowded day and the series and back again.
TEST_P(MonthlyPaneFill, AWeekScrollReadsOnlyTheRowThatComesIn)
{
    TMonthGrid grid(June(15));
    ASSERT_TRUE(grid.SetColumns(GetParam()));
    TMonthlyPane pane(host_, grid, &window_);
    ShowPane(pane);
    ASSERT_TRUE(pane.Fill());
    grid.SetMonth(MonthMove::MonthsBack);  // May: June 12 comes in from below
    pane.Resize();
    ASSERT_TRUE(pane.Fill());

    const TViewPane::ScrollAction steps[] = {
        TViewPane::ScrollAction::LineDown, TViewPane::ScrollAction::LineDown,
        TViewPane::ScrollAction::LineDown, TViewPane::ScrollAction::LineUp,
        TViewPane::ScrollAction::LineUp,   TViewPane::ScrollAction::LineUp,
        TViewPane::ScrollAction::LineUp,
    };
    bool crowdedSeen = false;
    for (const auto step : steps) {
        const PackedDateTime start = grid.GridStart();
        host_.seeks = 0;
        pane.VerticalScroll(step);
        const int week = step == TViewPane::ScrollAction::LineDown ? 7 : -7;
        EXPECT_EQ(grid.GridStart(), AddDays(start, week));
        EXPECT_EQ(host_.seeks, grid.Columns()) << grid.GridStart();
        EXPECT_TRUE(pane.IsCacheValid());
        ExpectCellsAsStored(pane, grid, crowdedSeen);
    }
    EXPECT_TRUE(crowdedSeen);
}

INSTANTIATE_TEST_SUITE_P(FiveAndSevenDays, MonthlyPaneFill, ::testing::Values(7, 5));

}  // namespace
}  // namespace qv
