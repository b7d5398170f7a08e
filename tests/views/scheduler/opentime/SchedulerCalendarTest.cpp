/*
 * Drives the calendar pane with changed dates and real mouse clicks, then checks what reaches its
 * surroundings. The stub host records the dates and Find Time requests it receives, and the stub
 * view records the commands, so those lists show where an action went. The fixture shows the
 * windows and lays the calendar out before a test body runs, because the button geometry, the
 * clicks and the painted header all depend on that.
 */
#include "views/scheduler/opentime/SchedulerCalendar.h"

#include "support/OpenDatabase.h"
#include "views/ViewWindow.h"
#include "views/scheduler/SchedulerView.h"
#include "widgets/pictures/BitmapButton.h"

#include <QImage>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

// The Scheduler's calendar: its two buttons and the date it hands to the view.

namespace qv {
namespace {

constexpr PackedDateTime kDay(1994, 3, 7);

class TCommandView : public TViewWindow {
public:
    TCommandView() : TViewWindow(ViewType::Scheduler, QStringLiteral("Scheduler")) {}
    HelpContext GetHelpContext() const override { return HelpContext{1}; }
    void RunCommand(CommandId command) override { commands.push_back(command); }
    std::vector<CommandId> commands;
};

class TDateHost : public TOpenTimeHost {
public:
    const TBusyMaps& Maps() const override { return maps_; }
    PackedDateTime FirstDay() const override { return {}; }
    int DayOffset() const override { return 0; }
    RangeSelection& Selection() override { return selection_; }
    AssigneeSet ChosenAssignees() const override { return {}; }
    void IncludePerson(int, bool) override {}
    void NewScheduleFromRange(int) override {}
    void ShowZoom(bool, int) override {}
    void SetViewDate(PackedDateTime date) override { dates.push_back(date); }
    void Scroll(RefreshMode) override {}
    void SetFirstDay(PackedDateTime) override {}
    void CmFindAvailableTime() override { ++findTimes; }

    std::vector<PackedDateTime> dates;
    int findTimes = 0;

private:
    TBusyMaps maps_;
    RangeSelection selection_;
};

class SchedulerCalendar : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        desktop_.resize(700, 500);
        desktop_.show();
        view_ = new TCommandView;
        // The subwindow that QMdiArea makes takes over the view, so the fixture keeps a plain
        // pointer and never deletes it.
        desktop_.addSubWindow(view_);
        view_->resize(600, 450);
        view_->show();
        calendar_ = new TSchedulerCalendar(*view_, host_, gDatabase, kDay, view_);
        width_ = calendar_->MeasureLayout(QRect(0, 0, 150, 400));
        calendar_->show();
    }

    QMdiArea desktop_;
    TCommandView* view_ = nullptr;
    TDateHost host_;
    TSchedulerCalendar* calendar_ = nullptr;
    int width_ = 0;
};

TEST_F(SchedulerCalendar, ItsButtonsFindTimeAndChooseAttendees)
{
    TBitmapButton& findTime = calendar_->FindTimeButton();
    TBitmapButton& attendees = calendar_->AttendeesButton();
    // Leaves a margin of 12 on both sides and splits the rest into six squares, three to a button.
    // A width of 150 would give a side of 21 and two buttons of 63 by 21.
    const int side = (width_ - 24) / 6;
    EXPECT_EQ(findTime.geometry(),
              QRect(12, calendar_->HeaderHeight() + calendar_->CalendarHeight() + side + 25, 3 * side, side));
    // QRect::right() is the last pixel inside the rectangle, so adding 1 means the buttons touch
    // without a gap.
    EXPECT_EQ(attendees.geometry().left(), findTime.geometry().right() + 1);
    EXPECT_EQ(findTime.focusPolicy() & Qt::TabFocus, 0);
    QTest::mouseClick(&findTime, Qt::LeftButton);
    EXPECT_EQ(host_.findTimes, 1);
    QTest::mouseClick(&attendees, Qt::LeftButton);
    EXPECT_EQ(view_->commands, std::vector<CommandId>{CommandId::SearchByAssignee});
}

TEST_F(SchedulerCalendar, TheViewFollowsTheLastDatePickedOnceItSettles)
{
    calendar_->SetDate(AddDays(kDay, 1));
    calendar_->SetDate(AddDays(kDay, 2));
    EXPECT_TRUE(host_.dates.empty());
    // The wait also runs the event loop, without which no timer could fire. The extra 100 ms is
    // slack for a late timer, and the single date expected afterwards shows that the first pick
    // was dropped, not just delayed.
    QTest::qWait(TCalPane::kSettleMilliseconds + 100);
    EXPECT_EQ(host_.dates, std::vector<PackedDateTime>{AddDays(kDay, 2)});
}

TEST_F(SchedulerCalendar, TheDayNumberIsYellowWhileTheCalendarHasTheKeys)
{
    // The view has no current pane: the keys go to the calendar.
    const QImage header =
        calendar_->grab(QRect(0, 0, calendar_->width(), calendar_->HeaderHeight())).toImage();
    bool yellow = false;
    for (int y = 0; y < header.height() && !yellow; ++y)
        for (int x = 0; x < header.width() && !yellow; ++x)
            yellow = header.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace qv
