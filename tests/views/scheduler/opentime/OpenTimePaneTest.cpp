/*
 * Sends mouse, key and scroll events straight to the two panes and checks what they ask of their
 * host. The fake scheduler holds real busy maps, which the panes draw and hit-test from, and
 * records the requests, some of which also change the maps so that later events see the result.
 * The fixture opens the panes at 8:00, which makes slot 32 the first one shown, and many expected
 * values rest on that. Painting is checked by grabbing a pane and measuring or sampling its
 * pixels.
 */
#include "views/scheduler/opentime/OpenTimePane.h"

#include "entries/format/DateText.h"
#include "storage/userdef/Preferences.h"
#include "support/OpenDatabase.h"
#include "support/windows/Pixels.h"
#include "views/pane/IndexScrollBar.h"
#include "views/pane/PaneTestHost.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/BusyListSource.h"
#include "widgets/QtText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

// The Scheduler's panes under the mouse: what a drag, a press on a bar and a press on a label ask of the
// view.

namespace qv {
namespace {

constexpr PackedDateTime kFirstDay(1994, 3, 7);
// Both people have the number 3 and differ only in kind, so an entry of one that showed up in the
// other's row would be noticed.
constexpr PersonRow kShared3{WhoCatKind::SharedAssigneeNames, 3};
constexpr PersonRow kPersonal3{WhoCatKind::PersonalAssigneeNames, 3};

/// The Scheduler as far as its panes see it: maps of three days and two people, and a record of requests.
class TFakeScheduler : public TOpenTimeHost {
public:
    TFakeScheduler()
    {
        // The first day and the people have to be set before Gather, which fills the maps for
        // three days from this one. The hour from 10:00 becomes slots 40 to 43 of row 0.
        maps_.SetFirstDay(kFirstDay);
        maps_.Reset(3, {kShared3, kPersonal3});
        // 10:00-11:00 for shared name 3 on the first day.
        test::TListSource source({{kFirstDay.WithMinute(600), {600, 60, false}, {kShared3}}});
        EXPECT_TRUE(maps_.Gather(RefreshMode::AllRows, 3, source));
    }

    const TBusyMaps& Maps() const override { return maps_; }
    PackedDateTime FirstDay() const override { return maps_.FirstDay(); }
    int DayOffset() const override { return 0; }
    RangeSelection& Selection() override { return selection_; }
    AssigneeSet ChosenAssignees() const override { return {}; }
    // The maps change along with the record, so the excluded person's row is refused and left
    // unpainted afterwards, as the tests expect.
    void IncludePerson(int person, bool included) override
    {
        maps_.Include(person, included);
        included_.push_back({person, included});
    }
    // Stores the selection as it is at the moment of the call. The pane clears the shared
    // selection after the release, so a later look would find it empty.
    void NewScheduleFromRange(int firstRow) override { made.push_back({selection_, firstRow}); }
    // Requests to close the zoom are left out, so the size of zooms counts openings alone.
    void ShowZoom(bool open, int firstRow) override
    {
        if (open)
            zooms.push_back({selection_, firstRow});
    }
    void SetViewDate(PackedDateTime date) override { viewDates.push_back(date); }
    void Scroll(RefreshMode) override {}
    // FirstDay() reads from the maps, so the day has to be stored there as well for the pane to
    // see its own request carried out.
    void SetFirstDay(PackedDateTime day) override
    {
        firstDays.push_back(day);
        maps_.SetFirstDay(day);
    }
    void CmFindAvailableTime() override {}

    struct Request {
        RangeSelection selection;
        int firstRow;
    };
    std::vector<Request> made;
    std::vector<Request> zooms;
    std::vector<PackedDateTime> viewDates;
    std::vector<PackedDateTime> firstDays;
    std::vector<std::pair<int, bool>> included_;

    // Open to the tests, which put other people or other entries into it after construction.
    TBusyMaps maps_;

private:
    RangeSelection selection_;
};

void Press(QWidget& widget, int key)
{
    // Sent directly to the widget, so the key is handled before this returns and needs no keyboard
    // focus.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    // Qt names the button that caused an event apart from the buttons held after it: a move has no
    // causing button, and a release of the last button has none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget.mapToGlobal(QPointF(point)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

class OpenTimePanes : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // The panes take their first hour from this, in minutes, so it has to be set before Make
        // creates one.
        gPreferences.businessDayStart = 8 * 60;
        window_.resize(700, 300);
        window_.show();
    }
    // The preferences are global, so the 8:00 start would otherwise carry over into later tests.
    void TearDown() override { gPreferences.businessDayStart = 0; }

    template <typename Pane>
    Pane& Make()
    {
        // The window owns the pane as its parent, so nothing deletes it here. A second pane covers
        // the first at the same place, which does no harm, as events go to a given widget and not
        // to a screen position.
        auto* pane = new Pane(host_, scheduler_, &window_);
        pane->SetOptions(0);
        pane->setGeometry(0, 0, 700, 300);
        // Qt holds back the resize event of a hidden widget until it is shown, so the layout is
        // asked for directly.
        pane->Resize();
        pane->show();
        return *pane;
    }

    /// The middle of a slot of a row, or the point `fromBottom` pixels above the row's bottom.
    static QPoint At(const TOpenTimePane& pane, int row, int slot, int fromBottom = -1)
    {
        const QRect box = pane.RowRect(row);
        const QRect cell = pane.Metrics().SlotRect(box, pane.FirstHour(), slot);
        // By default the point lies 2 pixels below the row's top, above a person's bar, so that
        // even a busy slot can start a new entry. A fromBottom of 1 puts it inside the bar.
        const int y = fromBottom < 0 ? box.top() + 2 : box.top() + box.height() - 1 - fromBottom;
        return {cell.center().x(), y};
    }

    static void Drag(TOpenTimePane& pane, QPoint from, QPoint to)
    {
        // The pointer arrives before the button goes down, as it does with a real mouse.
        SendMouse(pane, QEvent::MouseMove, from, Qt::NoButton);
        SendMouse(pane, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(pane, QEvent::MouseMove, to, Qt::LeftButton);
        SendMouse(pane, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    QWidget window_;
    // Built from window_, which therefore has to be declared before it.
    test::TTestHost host_{gDatabase, window_, kFirstDay};
    TFakeScheduler scheduler_;
};

TEST_F(OpenTimePanes, ADragOverFreeTimeLeavesOutTheSlotUnderThePointer)
{
    TAttendeeTimePane& pane = Make<TAttendeeTimePane>();
    // The slots below have to be in view, and row 1 has to exist, for the points to mean what they
    // say.
    ASSERT_EQ(pane.FirstHour(), 8);
    ASSERT_GE(pane.Rows().rows, 2);
    const struct {
        int from;
        int to;
        int first;
        // Slot 48 is 12:00. Dragging on to 52 gives 48 to 51, the hour until 13:00; dragging back
        // to 44 gives 45 to 48, with the anchor still in.
        int last;
    } cases[] = {{48, 52, 48, 51}, {48, 44, 45, 48}, {60, 61, 60, 60}};
    for (const auto& [from, to, first, last] : cases) {
        scheduler_.made.clear();
        Drag(pane, At(pane, 1, from), At(pane, 1, to));
        ASSERT_EQ(scheduler_.made.size(), 1u) << from << " to " << to;
        const RangeSelection& made = scheduler_.made.front().selection;
        EXPECT_EQ(made.pane, scheduler::kAttendees);
        EXPECT_EQ(made.row, 1);
        EXPECT_EQ(made.first, first) << from << " to " << to;
        EXPECT_EQ(made.last, last) << from << " to " << to;
        EXPECT_TRUE(scheduler_.Selection().IsEmpty());  // cleared after the release
    }
    // Dragged out over the label, the new entry begins at the first hour shown, not at midnight.
    scheduler_.made.clear();
    // The label lies left of the time area, where there is no slot. The range then runs from 32,
    // the first slot at 8:00, up to and including the anchor.
    Drag(pane, At(pane, 1, 40), pane.Metrics().LabelColumn(pane.RowRect(1)).center());
    ASSERT_EQ(scheduler_.made.size(), 1u);
    EXPECT_EQ(scheduler_.made.front().selection.first, 4 * 8);
    EXPECT_EQ(scheduler_.made.front().selection.last, 40);
    // Back on the anchor, or off the row, nothing is made.
    scheduler_.made.clear();
    Drag(pane, At(pane, 1, 48), At(pane, 1, 48));
    Drag(pane, At(pane, 1, 48), At(pane, 1, 52) + QPoint(0, 200));
    EXPECT_TRUE(scheduler_.made.empty());
}

TEST_F(OpenTimePanes, APressInsideABusyBarZoomsOnTheWholeHour)
{
    TAttendeeTimePane& pane = Make<TAttendeeTimePane>();
    // Slot 41 is 10:15, one pixel above the bottom and so inside the bar. The move to 42 has no
    // effect on the range: the zoom takes the hour from slot 40 to 43.
    Drag(pane, At(pane, 0, 41, 1), At(pane, 0, 42, 1));
    ASSERT_EQ(scheduler_.zooms.size(), 1u);
    EXPECT_EQ(scheduler_.zooms.front().selection.first, 40);
    EXPECT_EQ(scheduler_.zooms.front().selection.last, 43);
    EXPECT_TRUE(scheduler_.made.empty());
    // Above the bar the same busy slot makes an entry instead.
    Drag(pane, At(pane, 0, 41), At(pane, 0, 43));
    EXPECT_EQ(scheduler_.zooms.size(), 1u);
    EXPECT_EQ(scheduler_.made.size(), 1u);
}

TEST_F(OpenTimePanes, TheLabelsChooseWhomAndWhichDay)
{
    // The maps hold two people, so row 1 is the second of them and row 2 is empty.
    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    const QPoint label = people.Metrics().LabelColumn(people.RowRect(1)).center();
    SendMouse(people, QEvent::MouseButtonPress, label, Qt::LeftButton);
    SendMouse(people, QEvent::MouseButtonRelease, label, Qt::NoButton);
    ASSERT_EQ(scheduler_.included_.size(), 1u);
    EXPECT_EQ(scheduler_.included_.front(), std::make_pair(1, false));
    // An excluded person's row takes no drag.
    Drag(people, At(people, 1, 48), At(people, 1, 52));
    EXPECT_TRUE(scheduler_.made.empty());
    // A row that shows nobody takes no press.
    const QPoint empty = people.Metrics().LabelColumn(people.RowRect(2)).center();
    SendMouse(people, QEvent::MouseButtonPress, empty, Qt::LeftButton);
    EXPECT_EQ(scheduler_.included_.size(), 1u);

    TUsedTimePane& days = Make<TUsedTimePane>();
    const QPoint day = days.Metrics().LabelColumn(days.RowRect(2)).center();
    // A press is enough to choose a day; no release is sent.
    SendMouse(days, QEvent::MouseButtonPress, day, Qt::LeftButton);
    ASSERT_EQ(scheduler_.viewDates.size(), 1u);
    EXPECT_EQ(scheduler_.viewDates.front(), AddDays(kFirstDay, 2));
}

TEST_F(OpenTimePanes, KeysMoveTheRowsAndOpenTheZoom)
{
    TUsedTimePane& days = Make<TUsedTimePane>();
    Press(days, Qt::Key_Down);
    // Space acts on the row that Down reached, so the view gets the day after the first.
    Press(days, Qt::Key_Space);
    ASSERT_EQ(scheduler_.viewDates.size(), 1u);
    EXPECT_EQ(scheduler_.viewDates.back(), AddDays(kFirstDay, 1));
    Press(days, Qt::Key_Return);
    ASSERT_EQ(scheduler_.zooms.size(), 1u);
    EXPECT_EQ(scheduler_.zooms.back().selection.row, 1);
    // The keyboard has no slot to point at, so the zoom starts at the first hour shown, slot 32.
    EXPECT_EQ(scheduler_.zooms.back().selection.first, 4 * 8);
    EXPECT_TRUE(scheduler_.Selection().IsEmpty());
    // Home once goes to the top row; twice, today becomes the first day.
    Press(days, Qt::Key_Home);
    EXPECT_TRUE(scheduler_.firstDays.empty());
    Press(days, Qt::Key_Home);
    ASSERT_EQ(scheduler_.firstDays.size(), 1u);
    EXPECT_EQ(scheduler_.firstDays.back(), GetPackedNow().DateOnly());

    // The day bar's thumb dropped at 31 makes the first day today + 30, and stays there.
    days.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 31);
    // The bar counts from today and not from the first day shown, with today at position 1, so 31
    // is 30 days on.
    EXPECT_EQ(scheduler_.firstDays.back(), AddDays(GetPackedNow().DateOnly(), 30));
    EXPECT_EQ(days.VerticalBar()->value(), 31);

    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    Press(people, Qt::Key_End);
    Press(people, Qt::Key_End);
    // The end of the list is the last person standing at the top, here index 1 of two, not a page
    // filled to the bottom.
    EXPECT_EQ(people.FirstPerson(), 1);
    Press(people, Qt::Key_Home);
    Press(people, Qt::Key_Home);
    EXPECT_EQ(people.FirstPerson(), 0);
    Press(people, Qt::Key_Right);
    EXPECT_EQ(people.FirstHour(), 9);
}

TEST_F(OpenTimePanes, TheAttendeeBarScrollsThePeopleWhenTheyDoNotAllFit)
{
    TUsedTimePane& days = Make<TUsedTimePane>();
    EXPECT_TRUE(days.VerticalBar()->isEnabled());
    // The day bar's tip names the date at the thumb.
    days.VerticalScroll(TViewPane::ScrollAction::ThumbTrack, 31);
    ASSERT_TRUE(days.VerticalBar()->HasTip());
    EXPECT_EQ(days.VerticalBar()->TipText(), FromAnsi(FormatDate(AddDays(GetPackedNow(), 30))));
    days.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 31);
    EXPECT_FALSE(days.VerticalBar()->HasTip());

    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    // More than two rows have to fit, or the bar would rightly be enabled for two people.
    ASSERT_GT(people.Rows().PageRows(), 2);
    EXPECT_FALSE(people.VerticalBar()->isEnabled());  // both people fit

    std::vector<PersonRow> many;
    for (int n = 10; n < 40; ++n) {
        // The tip takes its text from this list, so the people need names there as well as rows in
        // the maps. Index 5 is number 15, hence P15.
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(n, "P" + std::to_string(n));
        many.push_back({WhoCatKind::SharedAssigneeNames, n});
    }
    scheduler_.maps_.Reset(3, many);
    // The maps were changed behind the pane's back, so it has to lay itself out again before the
    // bar shows the new count.
    people.Resize();
    TIndexScrollBar& bar = *people.VerticalBar();
    EXPECT_TRUE(bar.isEnabled());
    EXPECT_EQ(bar.minimum(), 0);
    // The bar runs over the index of the top person, so 30 people give 0 to 29, and even the last
    // can stand at the top.
    EXPECT_EQ(bar.maximum(), 29);
    EXPECT_EQ(bar.pageStep(), people.Rows().PageRows());
    // Dragging the thumb names the person at it; letting go shows that person at the top.
    people.VerticalScroll(TViewPane::ScrollAction::ThumbTrack, 5);
    ASSERT_TRUE(bar.HasTip());
    EXPECT_EQ(bar.TipText(), QStringLiteral("P15"));
    people.VerticalScroll(TViewPane::ScrollAction::ThumbPosition, 5);
    EXPECT_FALSE(bar.HasTip());
    EXPECT_EQ(people.FirstPerson(), 5);
    EXPECT_EQ(bar.value(), 5);
}

TEST_F(OpenTimePanes, TheBarBelowTheRowsScrollsTheHours)
{
    TUsedTimePane& days = Make<TUsedTimePane>();
    QScrollBar& bar = *days.HorizontalBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 23);
    EXPECT_EQ(bar.value(), 8);
    // The rows stop above it.
    EXPECT_LE(days.RowRect(days.Rows().rows - 1).top(), bar.geometry().top());

    const int page = bar.pageStep();
    ASSERT_GE(page, 1);
    const struct {
        QAbstractSlider::SliderAction action;
        int firstHour;
    } steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 9},
        {QAbstractSlider::SliderPageStepAdd, std::min(9 + page, 23)},
        {QAbstractSlider::SliderToMinimum, 0},
        {QAbstractSlider::SliderSingleStepSub, 0},
        {QAbstractSlider::SliderToMaximum, 23},
    };
    // The steps build on each other: 8 goes to 9, then a page on, then to 0, where a step back
    // changes nothing, and last to 23. Pane and bar have to agree after each.
    for (const auto& [action, firstHour] : steps) {
        bar.triggerAction(action);
        EXPECT_EQ(days.FirstHour(), firstHour) << action;
        EXPECT_EQ(bar.value(), firstHour) << action;
    }
}

TEST_F(OpenTimePanes, WithNobodyChosenThePanesReadNoMapAndMakeNothing)
{
    // Emptied before the panes are made, so their first layout and painting already find nobody.
    // The grabs force a paint both before and after the input.
    scheduler_.maps_.Reset(3, {});
    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    TUsedTimePane& days = Make<TUsedTimePane>();
    for (TOpenTimePane* pane : {static_cast<TOpenTimePane*>(&people), static_cast<TOpenTimePane*>(&days)}) {
        (void)pane->grab();
        Drag(*pane, At(*pane, 0, 40), At(*pane, 0, 44));
        // Past the day's last quarter-hour, with the pane scrolled to its last hour.
        pane->HorizontalScrollTo(ScrollStep::Bottom);
        // With hour 23 first, three hours to the right of slot 95 lies past the day's end. No
        // selection may start there, even though the drag ends on a real slot.
        Drag(*pane, At(*pane, 0, 95) + QPoint(3 * pane->Metrics().hourWidth, 0), At(*pane, 0, 92));
        for (const int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_End, Qt::Key_End, Qt::Key_Down})
            Press(*pane, key);
        (void)pane->grab();
    }
    EXPECT_TRUE(scheduler_.included_.empty());
    EXPECT_EQ(people.FirstPerson(), 0);
    EXPECT_FALSE(people.VerticalBar()->isEnabled());
    // The Used Time rows still stand for days, so they still ask for a meeting or a zoom, within the day.
    for (const auto& asked : {scheduler_.made, scheduler_.zooms})
        for (const auto& request : asked) {
            EXPECT_EQ(request.selection.pane, scheduler::kUsedTime);
            // Slot 95 is the last of the day; a drag past the end must not leave a range that
            // reaches slot 96.
            EXPECT_LE(request.selection.last, kLastSlot);
        }
}

TEST_F(OpenTimePanes, BarsShowWhoIsBusyAndLeaveOutExcludedPeople)
{
    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    TUsedTimePane& days = Make<TUsedTimePane>();
    days.move(0, 0);
    // Gives the height of the bar in one slot, or 0 without ink. A QRect's bottom() is its last
    // row of pixels, hence the added 1. The pane is painted anew at each call, so changes to the
    // maps show up.
    const auto barIn = [](TOpenTimePane& pane, int row, int slot) {
        const QRect cell = pane.Metrics().SlotRect(pane.RowRect(row), pane.FirstHour(), slot);
        const QRect ink = InkIn(pane.grab().toImage(), cell);
        return ink.isNull() ? 0 : cell.bottom() + 1 - ink.top();
    };
    const int rowHeight = people.Metrics().rowHeight;
    EXPECT_EQ(barIn(people, 0, 41), PersonBarHeight(rowHeight));
    // Slot 44 is 11:00, the first one after the entry.
    EXPECT_EQ(barIn(people, 0, 44), 0);
    EXPECT_EQ(barIn(people, 1, 41), 0);
    // One of the two people busy: half the row less 2 pixels.
    EXPECT_EQ(barIn(days, 0, 41), (rowHeight - 2) / 2);
    EXPECT_EQ(barIn(days, 1, 41), 0);

    // The only busy person is left out, so the shared bar has to vanish too, though the other
    // person still counts.
    scheduler_.IncludePerson(0, false);
    EXPECT_EQ(barIn(people, 0, 41), 0);
    EXPECT_EQ(barIn(days, 0, 41), 0);
}

// A quarter-hour for which a person is booked twice draws that person's bar in red; the rest stays black.
TEST_F(OpenTimePanes, TimeBookedTwiceShowsItsBarInRed)
{
    // The second entry covers slot 42 alone, 10:30 to 10:45. The first is the one gathered at
    // construction; gathering all rows starts afresh, for otherwise slots 40 and 41 would count as
    // booked twice and turn red.
    test::TListSource twice({{kFirstDay.WithMinute(600), {600, 60, false}, {kShared3}},
                             {kFirstDay.WithMinute(630), {630, 15, false}, {kShared3}}});
    ASSERT_TRUE(scheduler_.maps_.Gather(RefreshMode::AllRows, 3, twice));
    TAttendeeTimePane& people = Make<TAttendeeTimePane>();
    const QImage image = people.grab().toImage();
    const auto barColour = [&](int slot) {
        const QRect cell = people.Metrics().SlotRect(people.RowRect(0), people.FirstHour(), slot);
        // Two pixels above the cell's last row and halfway across is well inside the bar, away
        // from its edges.
        return QColor(image.pixel(cell.center().x(), cell.bottom() - 2));
    };
    EXPECT_EQ(barColour(42), QColor(255, 0, 0));
    EXPECT_EQ(barColour(41), QColor(Qt::black));
    EXPECT_EQ(barColour(40), QColor(Qt::black));
}

}  // namespace
}  // namespace qv
