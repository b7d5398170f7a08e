// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"
#include "views/calendar/CalPane.h"
#include "views/pane/IndexScrollBar.h"
#include "views/scheduler/SchedulerDesktop.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/opentime/SchedulerCalendar.h"
#include "widgets/calendar/CalendarControl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

// The calendar and the panes inside a real Scheduler: where the keyboard goes after a click in the calendar,
// and what the panes' bars follow.

namespace qv {
namespace {

/// The pixels of a region that stand out from a light background at all, the edges of letters included.
QRect VisibleIn(const QImage& image, const QRect& region)
{
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

class OpenTimeInView : public TViewDesktopTest<TOpenDatabaseTest> {
protected:
    OpenTimeInView() : TViewDesktopTest<TOpenDatabaseTest>({1000, 760}) {}

    TSchedulerView* Open()
    {
        TSchedulerView* view = ShowScheduler(desktop_);
        view->activateWindow();
        return view;
    }

    static TSchedulerCalendar* CalendarOf(TSchedulerView& view)
    {
        return view.findChild<TSchedulerCalendar*>();
    }

    /// A point of the calendar's grid that shows `date`.
    static std::optional<QPoint> PointOf(const TCalendarControl& grid, PackedDateTime date)
    {
        for (int y = 0; y < grid.height(); y += 2)
            for (int x = 0; x < grid.width(); x += 2)
                if (const auto at = grid.DateAtPoint({x, y}); at && at->DateOnly() == date.DateOnly())
                    return QPoint(x, y);
        return std::nullopt;
    }
};

TEST_F(OpenTimeInView, AClickInTheCalendarGivesItTheKeysAndMovesTheViewOnceSettled)
{
    TSchedulerView* view = Open();
    TSchedulerCalendar* calendar = CalendarOf(*view);
    ASSERT_NE(calendar, nullptr);
    // The keyboard starts in the Used Time pane.
    view->Pane(scheduler::kUsedTime)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(view->CurrentPane(), view->Pane(scheduler::kUsedTime));

    const PackedDateTime today = view->CurrentDate().DateOnly();
    const PackedDateTime picked = AddDays(today, 2);
    TCalendarControl& grid = calendar->Calendar();
    const std::optional<QPoint> at = PointOf(grid, picked);
    ASSERT_TRUE(at);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, *at);
    QApplication::processEvents();

    // The view has no current pane now: its keys belong to the calendar, whose day number turns yellow.
    EXPECT_EQ(view->CurrentPane(), nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(view->isAncestorOf(focus));
    EXPECT_EQ(qobject_cast<TViewPane*>(focus), nullptr);
    QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(calendar->Date().DateOnly(), AddDays(picked, 1));

    QTest::qWait(TCalPane::kSettleMilliseconds + 150);
    EXPECT_EQ(view->CurrentDate().DateOnly(), AddDays(picked, 1));
    EXPECT_EQ(view->CurrentPane(), nullptr);

    // Tab goes back to a pane.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(view->CurrentPane(), nullptr);
}

// The calendar's answer to a day the view moved to is not taken for a pick; a day the user picks before that
// answer came is shown.
TEST_F(OpenTimeInView, ADatePickedInTheCalendarRightAfterTheViewMovedItIsShown)
{
    TSchedulerView* view = Open();
    TSchedulerCalendar* calendar = CalendarOf(*view);
    ASSERT_NE(calendar, nullptr);
    TViewPane* days = view->Pane(scheduler::kUsedTime);
    days->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const PackedDateTime today = view->CurrentDate().DateOnly();
    QTest::keyClick(days, Qt::Key_Down);
    QTest::keyClick(days, Qt::Key_Space);  // the row's day becomes the view's
    ASSERT_EQ(view->CurrentDate().DateOnly(), AddDays(today, 1));
    ASSERT_EQ(calendar->Date().DateOnly(), AddDays(today, 1));

    const PackedDateTime picked = AddDays(today, 40);
    calendar->SetDate(picked);
    QTest::qWait(TCalPane::kSettleMilliseconds * 2);
    EXPECT_EQ(view->CurrentDate().DateOnly(), picked);
    EXPECT_EQ(view->FirstDay(), picked);
}

TEST_F(OpenTimeInView, TheBarsFollowThePeopleAndTheFirstDay)
{
    TSchedulerView* view = Open();
    auto& who = view->Search()->criteria.whoCat.assignees;
    who.isExplicit = true;
    who.selection = {};
    for (int n = 10; n < 40; ++n) {
        gDatabase.lists[WhoCatKind::SharedAssigneeNames].Add(n, "P" + std::to_string(n));
        who.selection.sharedNames.Add(n);
    }
    view->LayoutPanes();
    ASSERT_EQ(view->Maps().PersonCount(), 30);
    auto* people = dynamic_cast<TAttendeeTimePane*>(view->Pane(scheduler::kAttendees));
    auto* days = dynamic_cast<TUsedTimePane*>(view->Pane(scheduler::kUsedTime));
    ASSERT_TRUE(people && days);
    people->repaint();
    ASSERT_LT(people->Rows().PageRows(), 30);
    EXPECT_TRUE(people->VerticalBar()->isEnabled());
    EXPECT_EQ(people->VerticalBar()->maximum(), 29);

    // A date far off, as the calendar picks it, moves the first day: the day bar's thumb goes with it.
    const PackedDateTime today = GetPackedNow().DateOnly();
    view->SetViewDate(AddDays(today, 60));
    days->repaint();
    EXPECT_EQ(view->FirstDay(), AddDays(today, 60));
    EXPECT_EQ(days->VerticalBar()->value(), 61);
}

TEST_F(OpenTimeInView, NeighbouringHourNamesStayApartInTheViewFontAndInALargeOne)
{
    struct TKeepFont {
        ScreenFont kept = gUserProfile.fonts.other;
        ~TKeepFont() { gUserProfile.fonts.other = kept; }
    } keep;
    TSchedulerView* view = Open();
    for (const int pixels : {0, 20}) {
        SCOPED_TRACE(pixels);
        if (pixels > 0) {
            gUserProfile.fonts.other.height = -pixels;
            view->ResetFont();
        }
        auto* days = dynamic_cast<TUsedTimePane*>(view->Pane(scheduler::kUsedTime));
        ASSERT_NE(days, nullptr);
        const QImage image = days->grab().toImage();
        const OpenTimeMetrics& metrics = days->Metrics();
        const QRect box = days->RowRect(0);
        const int strip = metrics.HeaderHeight();
        const int right = days->width() - days->VerticalBar()->width() - 2;
        // Each name's ink, from one hour line to the next, inside the strip's frame.
        std::vector<QRect> names;
        for (int hour = days->FirstHour(); hour < kLastHour; ++hour) {
            const int left = metrics.HourLineX(box, days->FirstHour(), hour);
            const int next = metrics.HourLineX(box, days->FirstHour(), hour + 1);
            if (next >= right)
                break;
            names.push_back(VisibleIn(image, QRect(left, 1, next - left, strip - 2)));
            ASSERT_FALSE(names.back().isEmpty()) << hour;
        }
        // Clearly apart: more than a blank of the view font between the letters of neighbours.
        ASSERT_GE(names.size(), 4U);
        const int blank = QFontMetrics(view->ViewFont()).horizontalAdvance(u' ');
        for (std::size_t n = 1; n < names.size(); ++n)
            EXPECT_GT(names[n].left() - names[n - 1].right() - 1, blank) << n;
    }
}

}  // namespace
}  // namespace qv
