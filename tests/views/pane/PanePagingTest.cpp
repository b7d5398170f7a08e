#include "entries/Entry.h"
#include "entries/recurrence/RepeatTable.h"
#include "storage/keyindex/KeyIndex.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneHost.h"
#include "views/pane/PaneTestHost.h"
#include "views/pane/ViewPane.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gmock/gmock.h>

#include <random>

// A pane pages through a crowded index of a real database, by page and by line, down to the end and back,
// and must show every row of the walk once, in order.

namespace qv {
namespace {

using enum EntryType;

constexpr PackedDateTime June(int day, int minute = 0)
{
    return {2031, 6, day, minute};
}

constexpr std::size_t kRowsOnAPage = 7;

struct Row {
    RecordId record = 0;
    IndexKey key{};
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.record << "@" << int(row.key[2]) << "." << int(row.key[3]) << "." << int(row.key[4]);
}

/// The index a pane lists, and whether it lists it from the end (as the Daily Planner's Overdue pane does).
struct PaneOrder {
    IndexKind index;
    bool descending;
};

std::ostream& operator<<(std::ostream& out, const PaneOrder& order)
{
    return out << static_cast<int>(order.index) << (order.descending ? " descending" : "");
}

class PanePaging : public TOpenDatabaseTest, public testing::WithParamInterface<PaneOrder> {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // Few days and times, so that most keys have equals, and series with an occurrence on most days.
        std::mt19937 random(11);
        const auto below = [&](int limit) {
            return static_cast<int>(random() % static_cast<unsigned>(limit));
        };
        for (int i = 0; i < 60; ++i) {
            constexpr EntryType kTypes[] = {Schedule, Task, RUrezu, Note};
            const EntryType type = kTypes[below(4)];
            const int day = 1 + below(4);
            const bool recurs = i % 3 == 0;
            const RecordId record = AddEntry(type, "row " + std::to_string(i), [&](EntryBuffers& e) {
                e.header.mainDate = June(day, type == Schedule ? 540 : kNoTime);
                if (recurs)
                    e.recurrence = {RecurrencePattern::Daily(), June(day), June(day + 3)};
            });
            ASSERT_NE(record, 0);
        }
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
        session_.repeatTable.SetAdvancing(false);

        window_.resize(400, static_cast<int>(kRowsOnAPage) * 17 + 30);
        pane_ = new TViewPane(host_, 0, &window_);
        test::LayOutListPane(*pane_, window_, GetParam().index, GetParam().descending, true);
        all_ = WalkAll();
        ASSERT_GT(all_.size(), 3U * kRowsOnAPage);
    }

    void TearDown() override { gCurrentSearch = nullptr; }

    std::vector<Row> WalkAll()
    {
        std::vector<Row> rows;
        EXPECT_TRUE(host_.BeginPaneAccess(*pane_));
        TEntry entry(session_);
        for (auto found = entry.ReadFirst(IndexKey{}, ReadMode::Header); found;
             found = entry.ReadNext(ReadMode::Header))
            rows.push_back({*found, entry.currentKey});
        host_.EndPaneAccess(*pane_);
        // A descending pane shows the same rows from the end.
        if (GetParam().descending)
            std::reverse(rows.begin(), rows.end());
        return rows;
    }

    /// The rows on the page, the one cut off at the bottom included.
    std::vector<Row> Page()
    {
        std::vector<Row> rows;
        for (const TEntryBox& box : pane_->CurrentColumn()->boxes)
            if (!box.IsEmpty())
                rows.push_back({box.record, box.key});
        return rows;
    }
    std::size_t FullBoxes()
    {
        const auto& boxes = pane_->CurrentColumn()->boxes;
        return static_cast<std::size_t>(std::count_if(
            boxes.begin(), boxes.end(), [](const TEntryBox& box) { return !box.IsContinuation(); }));
    }

    /// Where the page's rows stand in the walk; fails unless they are one unbroken stretch of it.
    std::size_t PlaceOfPage()
    {
        const std::vector<Row> page = Page();
        const auto at = std::search(all_.begin(), all_.end(), page.begin(), page.end());
        EXPECT_NE(at, all_.end()) << testing::PrintToString(page) << "\n of " << testing::PrintToString(all_);
        return static_cast<std::size_t>(at - all_.begin());
    }

    void Scroll(TViewPane::ScrollAction action) { pane_->VerticalScroll(action); }

    TEntryBitmap none_;
    SearchResult search_;
    QWidget window_;
    test::TTestHost host_{session_, window_, June(1)};
    TViewPane* pane_ = nullptr;
    std::vector<Row> all_;
};

TEST_P(PanePaging, ShowsEveryRowOnceByPageDownAndUp)
{
    pane_->Refresh(false, true);
    const std::size_t full = FullBoxes();
    ASSERT_EQ(PlaceOfPage(), 0U);
    ASSERT_TRUE(pane_->VerticalBar()->isEnabled())
        << pane_->VerticalBar()->minimum() << ".." << pane_->VerticalBar()->maximum() << " of "
        << all_.size();

    // Down: each page begins with the row after the last one that the page before showed in full.
    std::vector<bool> seen(all_.size());
    std::size_t place = 0;
    for (int pages = 0; pages < 100; ++pages) {
        for (std::size_t i = place; i < std::min(place + full, all_.size()); ++i)
            seen[i] = true;
        const std::size_t before = place;
        Scroll(TViewPane::ScrollAction::PageDown);
        place = PlaceOfPage();
        if (place == before)
            break;  // the thumb is at the end: page down does nothing
        ASSERT_EQ(place, before + full) << "page " << pages;
    }
    EXPECT_THAT(seen, testing::Each(true));
    EXPECT_EQ(Page().back(), all_.back());

    // Up: each page ends with the row that the page below began with, and the start is reached exactly.
    for (int pages = 0; pages < 100 && place > 0; ++pages) {
        const std::size_t before = place;
        Scroll(TViewPane::ScrollAction::PageUp);
        place = PlaceOfPage();
        ASSERT_LT(place, before);
        EXPECT_TRUE(place == 0 || place + full == before) << "page " << pages;
    }
    EXPECT_EQ(place, 0U);
    Scroll(TViewPane::ScrollAction::PageUp);  // at the start it does nothing
    EXPECT_EQ(PlaceOfPage(), 0U);
}

TEST_P(PanePaging, MovesOneRowByLineDownAndUp)
{
    pane_->Refresh(false, true);
    std::size_t place = PlaceOfPage();
    for (int lines = 0; lines < 200; ++lines) {
        Scroll(TViewPane::ScrollAction::LineDown);
        const std::size_t now = PlaceOfPage();
        if (now == place)
            break;
        ASSERT_EQ(now, place + 1) << "line " << lines;
        place = now;
    }
    EXPECT_EQ(Page().back(), all_.back());
    EXPECT_EQ(place + FullBoxes(), all_.size());

    while (place > 0) {
        Scroll(TViewPane::ScrollAction::LineUp);
        const std::size_t now = PlaceOfPage();
        ASSERT_EQ(now + 1, place);
        place = now;
    }
    Scroll(TViewPane::ScrollAction::LineUp);
    EXPECT_EQ(PlaceOfPage(), 0U);
}

TEST_P(PanePaging, DoubleHomeAndEndGoToTheEndsOfTheRange)
{
    pane_->Refresh(false, true);
    Scroll(TViewPane::ScrollAction::PageDown);
    Scroll(TViewPane::ScrollAction::PageDown);
    ASSERT_GT(PlaceOfPage(), 0U);

    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(pane_, &event);
    };
    press(Qt::Key_Home);
    EXPECT_GT(PlaceOfPage(), 0U);  // one Home: the top of the page
    EXPECT_EQ(pane_->CurrentBox(), &pane_->CurrentColumn()->boxes.front());
    press(Qt::Key_Home);
    EXPECT_EQ(PlaceOfPage(), 0U);

    press(Qt::Key_End);
    EXPECT_EQ(PlaceOfPage(), 0U);
    press(Qt::Key_End);
    EXPECT_EQ(Page().back(), all_.back());
    EXPECT_FALSE(pane_->CurrentBox()->IsEmpty());
    EXPECT_FALSE(pane_->CurrentBox()->IsContinuation());
}

TEST_P(PanePaging, RepaintsFromTheCacheWithoutReadingTheDatabase)
{
    pane_->Refresh(false, true);
    const int accesses = host_.accesses;
    window_.show();
    pane_->repaint();
    pane_->HorizontalScroll(TViewPane::HAction::Right);
    pane_->repaint();
    EXPECT_EQ(host_.accesses, accesses);
}

INSTANTIATE_TEST_SUITE_P(Indexes, PanePaging,
                         testing::Values(PaneOrder{IndexKind::MainDate, false},
                                         PaneOrder{IndexKind::OpenTasks, false},
                                         PaneOrder{IndexKind::DateAndKind, false},
                                         PaneOrder{IndexKind::MainDate, true}));

}  // namespace
}  // namespace qv
