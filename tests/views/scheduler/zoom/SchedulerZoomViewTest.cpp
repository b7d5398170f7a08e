/*
 * Drives a live zoom window in an MDI area over a test database and checks the rows it lists, the
 * clicks and drops it takes and the text of its cells. The fixture template puts an owner view on
 * the desktop and installs a search that leaves nothing out. Open then builds the zoom and fills
 * its pane once, so a test adds its entries first and calls Rows or DragOnto, which read the
 * filled pane, afterwards. A stub host takes the Scheduler's place: it supplies busy maps gathered
 * in its constructor and records the range that the zoom hands over for a new entry.
 */
#include "views/scheduler/zoom/SchedulerZoomView.h"

#include "entries/Entry.h"
#include "platform/Faults.h"
#include "storage/Error.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/storfmgr/RecordLocks.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Pixels.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "views/scheduler/opentime/BusyListSource.h"
#include "views/scheduler/zoom/SchedulerZoomPane.h"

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

// A plain Scheduler-type view that is there to be passed to the zoom's constructor as its owner.
class TOwnerView : public TViewWindow {
public:
    TOwnerView() : TViewWindow(ViewType::Scheduler, QStringLiteral("Scheduler")) {}
    HelpContext GetHelpContext() const override { return HelpContext{1}; }
};

// Stands in for the Scheduler behind the zoom. The maps cover two days from kDay with one person
// row, Shared 3. Of the calls that would act on a Scheduler, NewScheduleFromRange alone leaves a
// trace, so a test can tell whether the zoom asked for a new entry and with which range; the
// others do nothing.
class TMapsHost : public TOpenTimeHost {
public:
    TMapsHost()
    {
        maps_.SetFirstDay(kDay);
        maps_.Reset(2, {kShared3});
        // 12:00-12:15 is taken by an entry that the zoom does not list.
        test::TListSource source({{kDay, {720, 15, false}, {kShared3}}});
        // The maps count in quarter-hours: minute 720 with a length of 15 fills slot 720 / 15 =
        // 48, while slot 49 stays free. The zoom's row at 12:00 spans both and counts as busy
        // because one of them is taken.
        EXPECT_TRUE(maps_.Gather(RefreshMode::AllRows, 2, source));
    }
    const TBusyMaps& Maps() const override { return maps_; }
    PackedDateTime FirstDay() const override { return kDay; }
    int DayOffset() const override { return 0; }
    // A reference, so the zoom can write the range of a new entry into it before it calls
    // NewScheduleFromRange.
    RangeSelection& Selection() override { return selection_; }
    AssigneeSet ChosenAssignees() const override { return {}; }
    void IncludePerson(int, bool) override {}
    // Keeps a copy of the selection as it stands during the call; by the time a test looks,
    // selection_ has been put back.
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

// The same set-up serves two database fixtures. The tests named for Ann need the network one,
// whose station_ lets them change between BOB and ANN.
template <class Database>
class TZoomTest : public Database {
protected:
    void SetUp() override
    {
        Database::SetUp();
        desktop_.resize(800, 600);
        desktop_.show();
        // addSubWindow gives the view to the MDI area, which deletes it along with its other
        // children, so owner_ is a plain pointer that nothing here deletes.
        owner_ = new TOwnerView;
        desktop_.addSubWindow(owner_);
        owner_->resize(700, 500);
        owner_->show();
        // The complement of an empty bitmap: the search lets the added entries through, and a row
        // that is absent is absent for another reason.
        search_.result = ~TEntryBitmap{};
        gCurrentSearch = &search_;
    }
    // The global points at a member of the fixture, so it is cleared before that member goes; a
    // later reader would otherwise follow a dangling pointer.
    void TearDown() override { gCurrentSearch = nullptr; }

    // Adds an appointment on kDay, with `minute` counted from midnight, and returns its record
    // number, or 0 if it could not be added.
    static RecordId Appointment(int minute, int length, std::string_view text)
    {
        return AddEntry(EntryType::Schedule, text, [&](EntryBuffers& e) {
            e.header.mainDate = kDay.WithMinute(minute);
            // EndAfter takes a length, not a time of day: a start at 620 with a length of 30 ends
            // at 650, which is 10:50.
            e.header.schedule.end = ScheduleFields::EndAfter(static_cast<std::uint16_t>(length));
        });
    }

    // Opens the zoom on kDay for one person, or for everyone if `person` is empty. The date and
    // the geometry are set before LayoutPanes, so that the pane has its size when it is filled.
    TSchedulerZoomView& Open(int startMinute, std::optional<ZoomPerson> person = std::nullopt)
    {
        zoom_ = new TSchedulerZoomView(*owner_, host_, person, startMinute);
        zoom_->ShowZoomDay(kDay);
        zoom_->setGeometry(10, 10, 260, 400);
        zoom_->show();
        zoom_->LayoutPanes();
        TViewPane& pane = *zoom_->Panes().front().pane;
        pane.ResetSelection();
        // Filled here directly instead of on some later paint, so that CurrentColumn has its boxes
        // as soon as the caller gets the view.
        EXPECT_TRUE(pane.Fill());
        return *zoom_;
    }

    /// A drag of the entry onto the zoom's row at `minute`.
    DragInfo DragOnto(int minute, RecordId record, EntryType type)
    {
        TViewPane& pane = *zoom_->Panes().front().pane;
        // The target must be an empty row: a minute at which an entry starts does not match. If
        // nothing matches, globalPoint keeps its null default and the check below names the
        // missing row.
        DragInfo drag;
        for (const TEntryBox& box : pane.CurrentColumn()->boxes)
            if (box.IsEmpty() && box.timeOfDay == minute)
                drag.globalPoint = pane.mapToGlobal(box.rect.center());
        EXPECT_NE(drag.globalPoint, QPoint()) << "no row at " << minute;
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }

    /// The pane's rows: "e<minute>" for an entry, "<minute>" for a free empty row, "<minute>*" for a busy
    /// one.
    std::vector<std::string> Rows()
    {
        // An empty box without a time is no half-hour and is left out. The star is read from the
        // box's state, so it tells of empty rows and not of entries.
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
    // From 11:30 to 12:30, and yet it takes the row of 690 alone. The star at 720 comes from the
    // host's maps, which know nothing of the entries added here.
    ASSERT_NE(Appointment(690, 60, "lunch talk"), 0);
    Open(10 * 60 + 20);
    const std::vector<std::string> rows = Rows();
    // An entry takes the row of the half-hour it starts in; 12:00 is taken by time the zoom does not list.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6),
              (std::vector<std::string>{"e620", "630", "660", "e690", "720*", "750"}));
}

TEST_F(SchedulerZoom, ABusyEmptyHalfHourShowsABarAndTakesNoNewEntry)
{
    Open(11 * 60);
    TViewPane& pane = *zoom_->Panes().front().pane;
    // The minute must belong to an empty row; otherwise the test is marked as failed and the null
    // rectangle lets the lambda return.
    const auto rowAt = [&](int minute) {
        for (const TEntryBox& box : pane.CurrentColumn()->boxes)
            if (box.IsEmpty() && box.timeOfDay == minute)
                return box.rect;
        ADD_FAILURE() << "no row at " << minute;
        return QRect();
    };
    // Grabbing renders the pane into a pixmap, so what is checked is the paint itself and not the
    // state of the boxes. A null result from InkIn means that nothing is drawn inside the bar's
    // place.
    const QImage image = pane.grab().toImage();
    // 12:00 is taken by time that the zoom does not list; 12:30 is free.
    EXPECT_FALSE(InkIn(image, TSchedulerZoomPane::BusyBar(rowAt(720))).isNull());
    EXPECT_TRUE(InkIn(image, TSchedulerZoomPane::BusyBar(rowAt(750))).isNull());

    // The busy row must swallow the double click: the host hears nothing. The same click on the
    // free row below it then shows that clicks do arrive.
    QTest::mouseDClick(&pane, Qt::LeftButton, Qt::NoModifier, rowAt(720).center());
    EXPECT_TRUE(host_.made.empty());
    QTest::mouseDClick(&pane, Qt::LeftButton, Qt::NoModifier, rowAt(750).center());
    ASSERT_EQ(host_.made.size(), 1u);
    // The outer `first` is the selection of the recorded pair, the inner one its first slot: 750 /
    // 15 = 50.
    EXPECT_EQ(host_.made.front().first.first, 50);
}

TEST_F(SchedulerZoom, ANewEntryTakesTheHalfHourOfItsRow)
{
    Open(14 * 60);
    zoom_->NewEntry(*zoom_->Panes().front().pane, 14 * 60 + 30);
    ASSERT_EQ(host_.made.size(), 1u);
    // Without a person the range belongs to the pane of used time, where a row is a day; kDay is
    // the first day of the maps, hence row 0.
    EXPECT_EQ(host_.made.front().first.pane, scheduler::kUsedTime);
    EXPECT_EQ(host_.made.front().first.row, 0);
    // 14:30 is minute 870, and 870 / 15 = 58; the half-hour takes slots 58 and 59.
    EXPECT_EQ(host_.made.front().first.first, 58);
    EXPECT_EQ(host_.made.front().first.last, 59);
    // The range is lent to the host for the length of the call. The Scheduler's own selection must
    // be without a range again afterwards, or the user would find slots marked that he never
    // chose.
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
        // Without the right for everyone to view it, and with no assignee, the entry has nothing
        // that would open it to Ann.
        e.header.rights.Clear(Right::EveryoneViews);
        e.whoCat.items.assignees = {};
    });
    ASSERT_NE(hidden, 0);
    // The zoom lists what the member now logged in may view, so Ann has to be back before Open
    // fills the pane.
    ASSERT_TRUE(station_.OpenAs("ANN"));
    ASSERT_NE(Appointment(660, 30, "Ann's"), 0);
    Open(10 * 60);
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    // Ann's entry at 10:00 is there once; Bob's private one at the same time is not.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"e600", "630", "e660"}));
}

TEST_F(SchedulerZoom, ShowsTheStartAndEndOfEachAppointment)
{
    const RecordId review = Appointment(620, 30, "review");
    Open(10 * 60);
    const TEntry entry = ReadEntry(review);
    // 620 is 10:20, and 620 + 30 = 650 is 10:50. The end shown is a time of day although the entry
    // was given a length.
    EXPECT_EQ(zoom_->OwnCellText(entry, field::kBeginTime), "10:20");
    EXPECT_EQ(zoom_->OwnCellText(entry, field::kEndTime), "10:50");
}

// A drop on a half-hour of Shared 3's zoom: what it may change, and what a move does to the alarm.
TEST_F(SchedulerZoomOfAnn, DropsChangeOnlyWhatAnnMayModifyAndShiftOnlyATimedAlarm)
{
    ASSERT_TRUE(station_.OpenAs("BOB"));
    const RecordId bobs = AddEntry(EntryType::Schedule, "Bob's call", [](EntryBuffers& e) {
        e.header.mainDate = kDay.WithMinute(9 * 60);
        e.header.schedule.end = ScheduleFields::EndAfter(30);
        // Everyone may view the call, but nothing here grants Ann the right to modify it; the
        // first case below rests on that.
        e.header.rights.Set(Right::EveryoneViews);
    });
    ASSERT_TRUE(station_.OpenAs("ANN"));
    // Takes the day of the alarm from mainDate, so it must be applied after mainDate has been set.
    const auto alarmAt = [](int minute) {
        return [=](EntryBuffers& e) { e.header.alarm = e.header.mainDate.WithMinute(minute); };
    };
    const RecordId timed = AddEntry(EntryType::Schedule, "review", [&](EntryBuffers& e) {
        e.header.mainDate = kDay.WithMinute(9 * 60);
        e.header.schedule.end = ScheduleFields::EndAfter(30);
        alarmAt(8 * 60 + 45)(e);
    });
    const RecordId untimed = AddEntry(EntryType::Schedule, "errand", [&](EntryBuffers& e) {
        e.header.mainDate = kDay.WithMinute(kNoTime);
        alarmAt(8 * 60)(e);
    });
    // The product is zero as soon as one of the three could not be added.
    ASSERT_NE(bobs * timed * untimed, 0u);
    Open(14 * 60, ZoomPerson{kShared3.kind, kShared3.item});

    // The timed entry goes from 540 to 870, a shift of 330 minutes; its alarm goes with it from
    // 525 to 855, which is 14:15.
    const struct {
        RecordId record;
        bool done;
        int start;  ///< afterwards
        // A value of -1 means that the alarm is not compared.
        int alarm;
    } cases[] = {
        // Ann may only view Bob's call: nothing moves, and no lock stays behind.
        {bobs, false, 9 * 60, -1},
        {timed, true, 14 * 60 + 30, 14 * 60 + 15},
        // No start time, so no alarm time to move with it: it stays at 8:00, not at midnight.
        {untimed, true, 14 * 60 + 30, 8 * 60},
    };
    for (const auto& [record, done, start, alarm] : cases) {
        DragInfo drag = DragOnto(14 * 60 + 30, record, EntryType::Schedule);
        EXPECT_EQ(zoom_->DropEntry(drag), done) << record;
        // A refused drop may leave its error behind; it is cleared so that it cannot colour the
        // read below or the next case.
        ErrorCode = Error::None;
        const TEntry stored = ReadEntry(record);
        EXPECT_EQ(stored.Header().mainDate.Minute(), start) << record;
        if (alarm >= 0) {
            EXPECT_EQ(stored.Header().alarm.Minute(), alarm) << record;
        }
        if (done) {
            // Dropping on one person's zoom also gives the entry to that person, here Shared 3.
            EXPECT_TRUE(stored.buffers.whoCat.items.assignees.sharedNames.Has(kShared3.item)) << record;
        }
        // Checked for refused drops as well as for those that went through: a lock left on the
        // record would keep others from changing it.
        EXPECT_EQ(GetRecordLockState(stored.Session().engine, Mapper::Entry, record), LockType::None);
    }
}

TEST_F(SchedulerZoomOfAnn, ACopyingDropThatCannotSaveItsMeetingFails)
{
    const RecordId task =
        AddEntry(EntryType::Task, "report", [](EntryBuffers& e) { e.header.mainDate = kDay; });
    ASSERT_NE(task, 0u);
    Open(14 * 60);
    DragInfo drag = DragOnto(14 * 60, task, EntryType::Task);
    // Set after the task is stored and the drag is built, so that the first write to meet the
    // fault is one of the drop's own.
    InjectWriteFault(1, WriteFault::DiskFull);
    EXPECT_FALSE(zoom_->DropEntry(drag));
    EXPECT_TRUE(ClearWriteFault());  // the save of the meeting met the full disk
    ErrorCode = Error::None;
    // With the disk back, the same drop gives a half-hour meeting.
    EXPECT_TRUE(zoom_->DropEntry(drag));
}

// Personal names belong to each member: Ann's personal name 3 has no time in Bob's entries, so her zoom of
// that name leaves them out, though Bob's entry names a personal name 3 of his own.
TEST_F(SchedulerZoomOfAnn, APersonalNamesZoomListsOnlyTheMembersOwnEntries)
{
    // Builds the same entry for either member. Everyone may view it, so if Bob's is missing from
    // the zoom, rights are not the reason; and the assignees are emptied first, so that personal
    // name 3 is the one assignee.
    const auto forPersonal3 = [](int minute) {
        return [=](EntryBuffers& e) {
            e.header.mainDate = kDay.WithMinute(minute);
            e.header.schedule.end = ScheduleFields::EndAfter(30);
            e.header.rights.Set(Right::EveryoneViews);
            e.whoCat.items.assignees = {};
            e.whoCat.items.assignees.personalNames.Add(3);
        };
    };
    ASSERT_TRUE(station_.OpenAs("BOB"));
    ASSERT_NE(AddEntry(EntryType::Schedule, "Bob's", forPersonal3(600)), 0u);
    ASSERT_TRUE(station_.OpenAs("ANN"));
    ASSERT_NE(AddEntry(EntryType::Schedule, "Ann's", forPersonal3(660)), 0u);
    Open(10 * 60, ZoomPerson{WhoCatKind::PersonalAssigneeNames, 3});
    // Bob's entry starts at 600, yet that row comes out empty. It has no star either, because the
    // host's maps hold a row for Shared 3 and none for Personal 3.
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
              (std::vector<std::string>{"600", "630", "e660"}));
}

}  // namespace
}  // namespace qv
