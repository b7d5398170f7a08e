#include "views/scheduler/zoom/SchedulerZoomView.h"

#include "entries/Entry.h"
#include "storage/keyindex/SearchResult.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "views/scheduler/opentime/BusyListSource.h"

#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The Scheduler's zoom window over a real database: the day's entries between empty half-hours that carry
// the Scheduler's busy marks.

namespace qv {
namespace {

constexpr PackedDateTime kDay(1994, 3, 7);
constexpr PersonRow kShared3{WhoCatKind::SharedAssigneeNames, 3};

class TOwnerView : public TViewWindow {
public:
    TOwnerView() : TViewWindow(ViewType::Scheduler, QStringLiteral("Scheduler")) {}
    HelpContext GetHelpContext() const override { return HelpContext{1}; }
};

class TMapsHost : public TOpenTimeHost {
public:
    TMapsHost()
    {
        maps_.SetFirstDay(kDay);
        maps_.Reset(2, {kShared3});
        // 12:00-12:15 is taken by an entry that the zoom does not list.
        test::TListSource source({{kDay, {720, 15, false}, {kShared3}}});
        EXPECT_TRUE(maps_.Gather(RefreshMode::AllRows, 2, source));
    }
    const TBusyMaps& Maps() const override { return maps_; }
    PackedDateTime FirstDay() const override { return kDay; }
    int DayOffset() const override { return 0; }
    RangeSelection& Selection() override { return selection_; }
    AssigneeSet ChosenAssignees() const override { return {}; }
    void IncludePerson(int, bool) override {}
    void NewScheduleFromRange(int firstRow) override { made.push_back({selection_, firstRow}); }
    void ShowZoom(bool, int) override {}
    void SetViewDate(PackedDateTime) override {}
    void Scroll(RefreshMode) override {}
    void SetFirstDay(PackedDateTime) override {}
    void CmFindAvailableTime() override {}

    std::vector<std::pair<RangeSelection, int>> made;

private:
    TBusyMaps maps_;
    RangeSelection selection_;
};

template <class Database>
class TZoomTest : public Database {
protected:
    void SetUp() override
    {
        Database::SetUp();
        desktop_.resize(800, 600);
        desktop_.show();
        owner_ = new TOwnerView;
        desktop_.addSubWindow(owner_);
        owner_->resize(700, 500);
        owner_->show();
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
    }
    void TearDown() override { gCurrentSearch = nullptr; }

    static RecordId Appointment(int minute, int length, std::string_view text)
    {
        return AddEntry(EntryType::Schedule, text, [&](EntryBuffers& e) {
            e.header.mainDate = kDay.WithMinute(minute);
            e.header.schedule.end = ScheduleFields::EndAfter(static_cast<std::uint16_t>(length));
        });
    }

    TSchedulerZoomView& Open(int startMinute)
    {
        zoom_ = new TSchedulerZoomView(*owner_, host_, std::nullopt, startMinute);
        zoom_->ShowZoomDay(kDay);
        zoom_->setGeometry(10, 10, 260, 400);
        zoom_->show();
        zoom_->LayoutPanes();
        TViewPane& pane = *zoom_->Panes().front().pane;
        pane.ResetSelection();
        EXPECT_TRUE(pane.Fill());
        return *zoom_;
    }

    /// The pane's rows: "e<minute>" for an entry, "<minute>" for a free empty row, "<minute>*" for a busy
    /// one.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (const TEntryBox& box : zoom_->Panes().front().pane->CurrentColumn()->boxes) {
            if (!box.IsEmpty())
                rows.push_back("e" + std::to_string(box.timeOfDay));
            else if (box.timeOfDay != TEntryBox::kNoTime)
                rows.push_back(std::to_string(box.timeOfDay) +
                               ((box.state & TEntryBox::kFreeSlot) != 0 ? "" : "*"));
        }
        return rows;
    }

    QMdiArea desktop_;
    SearchResult search_;
    TOwnerView* owner_ = nullptr;
    TMapsHost host_;
    TSchedulerZoomView* zoom_ = nullptr;
};

using SchedulerZoom = TZoomTest<TOpenDatabaseTest>;
using SchedulerZoomOfAnn = TZoomTest<TNetworkDatabaseTest>;

TEST_F(SchedulerZoom, ListsTheDayInHalfHoursFromItsFirstHour)
{
    ASSERT_NE(Appointment(620, 30, "review"), 0);
    ASSERT_NE(Appointment(690, 60, "lunch talk"), 0);
    Open(10 * 60 + 20);
    const std::vector<std::string> rows = Rows();
    // An entry takes the row of the half-hour it starts in; 12:00 is taken by time the zoom does not list.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6),
              (std::vector<std::string>{"e620", "630", "660", "e690", "720*", "750"}));
}

TEST_F(SchedulerZoom, ANewEntryTakesTheHalfHourOfItsRow)
{
    Open(14 * 60);
    zoom_->NewEntry(*zoom_->Panes().front().pane, 14 * 60 + 30);
    ASSERT_EQ(host_.made.size(), 1u);
    EXPECT_EQ(host_.made.front().first.pane, scheduler::kUsedTime);
    EXPECT_EQ(host_.made.front().first.row, 0);
    EXPECT_EQ(host_.made.front().first.first, 58);
    EXPECT_EQ(host_.made.front().first.last, 59);
    EXPECT_EQ(host_.Selection().first, -1);
}

TEST_F(SchedulerZoomOfAnn, ListsNoEntryThatAnnMayNotView)
{
    ASSERT_NE(Appointment(600, 30, "Ann's first"), 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId hidden = AddEntry(EntryType::Schedule, "Bob's private", [](EntryBuffers& e) {
        e.header.mainDate = kDay.WithMinute(600);
        e.header.schedule.end = ScheduleFields::EndAfter(30);
        e.header.SetOwner(kBob);
        e.header.rights.Clear(Right::EveryoneViews);
        e.whoCat.items.assignees = {};
    });
    ASSERT_NE(hidden, 0);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    ASSERT_NE(Appointment(660, 30, "Ann's"), 0);
    Open(10 * 60);
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    // Ann's entry at 10:00 is there once; Bob's private one at the same time is not.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"e600", "630", "e660"}));
}

}  // namespace
}  // namespace qv
