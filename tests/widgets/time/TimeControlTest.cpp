/*
 * Checks time picking in three layers: the arithmetic of a twelve-hour scale, the control that
 * draws it and takes mouse and keys, and the dialog around that control. Times are minutes from
 * midnight, 0 to 1440, and the scale shows 720 of them from a first minute that falls on a whole
 * hour. The control's tests lay out the same scale themselves to turn a time into a pixel, then
 * send events there and read the value, the first minute and the accepted signal.
 */
#include "widgets/time/TimeControl.h"

#include "storage/PackedDate.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/time/TimeScale.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace qv {
namespace {

// Gives minutes from midnight: At(10, 3) is 603 and At(21, 40) is 1300.
constexpr int At(int hour, int minute)
{
    return hour * 60 + minute;
}

TEST(TimeScale, RoundsToItsSteps)
{
    // Results are held to 0 through 1440: 1500 is already a multiple of 15 but comes back as 1440,
    // and -5 becomes 0. A minute already on a step stays there when rounding up.
    const struct {
        int minute;
        StepRounding rounding;
        int step;
        int expected;
    } cases[] = {
        {At(10, 3), StepRounding::Nearest, 15, At(10, 15)},  // 3 past a quarter goes on to the next
        {At(10, 2), StepRounding::Nearest, 15, At(10, 0)},
        {At(10, 8), StepRounding::Nearest, 5, At(10, 10)},
        {At(10, 0), StepRounding::Up, 15, At(10, 0)},
        {At(10, 2), StepRounding::Up, 5, At(10, 5)},
        {At(10, 12), StepRounding::Down, 5, At(10, 10)},
        {1439, StepRounding::Up, 15, 1440},
        {1500, StepRounding::Up, 15, 1440},
        {-5, StepRounding::Up, 5, 0},
    };
    for (const auto& [minute, rounding, step, expected] : cases)
        EXPECT_EQ(RoundToStep(minute, rounding, step), expected) << minute << " step " << step;
}

TEST(TimeScale, ScrollsByWholeHoursWithinTheDay)
{
    // The first minute goes down to a whole hour, 450 to 420, and no further than 720, because the
    // twelve hours shown must end by 1440.
    const struct {
        int first;
        int expected;
    } firsts[] = {{800, 720}, {-90, 0}, {725, 720}, {450, 420}};
    for (const auto& [first, expected] : firsts)
        EXPECT_EQ(ClampScaleFirst(first), expected) << first;

    // From 420 the scale ends at 1140. To show 1200 it must start at 480; 1190 would need 470,
    // which goes up to the same hour. 1140 lies on the right edge and counts as visible, so
    // nothing moves.
    EXPECT_EQ(ScrollScaleTo(420, 1200), 480);
    EXPECT_EQ(ScrollScaleTo(420, 1190), 480);
    EXPECT_EQ(ScrollScaleTo(420, 300), 300);
    EXPECT_EQ(ScrollScaleTo(420, 1140), 420);
}

TEST(TimeScale, LabelsTheHours)
{
    // The second argument counts hours from the first minute: 420 is hour 7, and 6 more make 13,
    // or "1p". Midnight is "12a" at the start of the day and "12m" at its end.
    EXPECT_EQ(HourLabel(0, 0), "12a");
    EXPECT_EQ(HourLabel(0, 11), "11a");
    EXPECT_EQ(HourLabel(0, 12), "12p");
    EXPECT_EQ(HourLabel(420, 6), "1p");
    EXPECT_EQ(HourLabel(720, 12), "12m");

    // 12 hours of 60 pixels fit in 745 when the widest label takes 20 (made odd: 21), centred.
    const ScaleTicks ticks = LayOutScale(745, 20);
    // 745 less 21 leaves 724, which holds twelve hours of 60 pixels. The 25 pixels beyond 720 are
    // halved to put the first tick at 12.
    EXPECT_EQ(ticks.hourWidth, 60);
    EXPECT_EQ(ticks.x[0], 12);
    EXPECT_EQ(ticks.x[12], 732);
}

/// A time control whose hours are 60 pixels wide, so that a pixel is a minute.
class TimeControl : public testing::Test {
protected:
    TimeControl() : control_(At(9, 0), 420)
    {
        const int label = control_.fontMetrics().horizontalAdvance(QStringLiteral("12m"));
        // The two spare pixels leave room for the label width being made odd, yet are too few to
        // widen the hours to 61.
        control_.setFixedSize(720 + label + 2, 40);
        control_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&control_));
        ticks_ = LayOutScale(control_.width(), label);
    }

    // With the scale starting at 420, 10:03 lies 183 pixels right of the first tick. This holds
    // only while an hour is 60 pixels wide, which the click test asserts first.
    QPoint PointOf(int minute, int y = 20) const { return {ticks_.x[0] + minute - control_.First(), y}; }

    TTimeControl control_;
    ScaleTicks ticks_;
};

TEST_F(TimeControl, KeepsItsStartWithinTheDay)
{
    // 800 would run past midnight, so the scale starts at 720; a start of -90 becomes 0.
    EXPECT_EQ(TTimeControl(1500, 800).Value(), 1440);
    EXPECT_EQ(TTimeControl(1500, 800).First(), 720);
    EXPECT_EQ(TTimeControl(-3, -90).First(), 0);
}

TEST_F(TimeControl, AClickGoesToTheQuarterAndADragToFiveMinutes)
{
    ASSERT_EQ(ticks_.hourWidth, 60);
    QSignalSpy accepted(&control_, &TTimeControl::valueAccepted);
    // A click rounds to a quarter and is accepted on release: 10:03 gives 10:15, 10:02 gives
    // 10:00.
    QTest::mouseClick(&control_, Qt::LeftButton, {}, PointOf(At(10, 3)));
    EXPECT_EQ(control_.Value(), At(10, 15));
    EXPECT_THAT(accepted, testing::SizeIs(1));
    QTest::mouseClick(&control_, Qt::LeftButton, {}, PointOf(At(10, 2)));
    EXPECT_EQ(control_.Value(), At(10, 0));

    QTest::mousePress(&control_, Qt::LeftButton, {}, PointOf(At(11, 0)));
    // A drag is a move with no button of its own but the left one held, so the event is built by
    // hand. 10:08 becomes 10:10, where a click's rounding would give 10:15.
    QMouseEvent move(QEvent::MouseMove, PointOf(At(10, 8)), control_.mapToGlobal(PointOf(At(10, 8))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control_, &move);
    EXPECT_EQ(control_.Value(), At(10, 10));
    // Released below the scale, the time is not taken.
    QTest::mouseRelease(&control_, Qt::LeftButton, {}, PointOf(At(10, 10), 60));
    // Still the two signals from the clicks, the last carrying 10:00, although the control goes on
    // showing 10:10.
    EXPECT_THAT(accepted, testing::SizeIs(2));
    EXPECT_EQ(accepted.at(1).at(0).toInt(), At(10, 0));

    // Left of the first hour nothing happens.
    QTest::mouseClick(&control_, Qt::LeftButton, {}, {ticks_.x[0] - 3, 20});
    EXPECT_EQ(control_.Value(), At(10, 10));
}

TEST_F(TimeControl, ArrowsStepFiveMinutes)
{
    // An arrow goes to the next multiple of five in its direction, so 10:07 gives 10:05 or 10:10.
    // At 0 and 1440 the outward arrow does nothing.
    const struct {
        int from;
        Qt::Key key;
        int expected;
    } cases[] = {
        {At(10, 7), Qt::Key_Left, At(10, 5)},
        {At(10, 7), Qt::Key_Right, At(10, 10)},
        {At(10, 5), Qt::Key_Right, At(10, 10)},
        {0, Qt::Key_Left, 0},
        {1440, Qt::Key_Right, 1440},
    };
    for (const auto& [from, key, expected] : cases) {
        control_.SetValue(from);
        QTest::keyClick(&control_, key);
        EXPECT_EQ(control_.Value(), expected) << from;
    }
    // Setting a value also scrolls it into view: 1200 is past the scale's end at 1140, so the
    // start moves to 480.
    control_.SetFirst(420);
    control_.SetValue(1200);
    EXPECT_EQ(control_.First(), 480);
}

TEST(TimePicker, OpensOnSevenToSevenAndShowsTheTimeOutsideIt)
{
    // 21:40 lies beyond the opening scale of 420 to 1140. The dialog doesn't scroll to it, but its
    // label still shows the time.
    TTimePickerDialog picker(At(21, 40), std::nullopt);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTRY_COMPARE(picker.findChild<QLabel*>(QStringLiteral("time"))->text(), QStringLiteral("9:40pm"));
    EXPECT_EQ(picker.Control().First(), 420);
    QTest::mouseClick(picker.findChild<TBitmapButton*>(QStringLiteral("later")), Qt::LeftButton);
    EXPECT_EQ(picker.Control().First(), 480);
    picker.reject();

    // Without a time, the dialog starts from 1440, the end of the day.
    EXPECT_EQ(TTimePickerDialog(kNoTime, std::nullopt).Minutes(), 1440);
}

TEST(TimePicker, TabGoesRoundTheScaleItsButtonsAndTheDialogsButtons)
{
    TTimePickerDialog picker(At(9, 0), std::nullopt);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ASSERT_EQ(QApplication::focusWidget(), &picker.Control());
    std::vector<std::string> order;
    // Six presses visit six stops and end on the scale, where the focus began, so the ring is
    // closed.
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_THAT(order, testing::ElementsAre("later", "ok", "cancel", "help", "earlier", "timeScale"));

    // Space on "earlier" scrolls the scale an hour back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Shift+Tab has moved the focus from the scale back to "earlier". The start goes from 420 to
    // 360.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(picker.Control().First(), 360);
    picker.reject();
}

TEST(TimePicker, EnterTakesTheTimeAndEscLeavesIt)
{
    TTimePickerDialog picker(At(9, 0), std::nullopt);
    // Run doesn't return until the dialog closes, so the keys are queued beforehand and delivered
    // from inside it. The arrow moves 9:00 to 9:05 before Enter accepts.
    QTimer::singleShot(0, &picker, [&] {
        QTest::keyClick(&picker.Control(), Qt::Key_Right);
        QTest::keyClick(&picker.Control(), Qt::Key_Return);
    });
    EXPECT_TRUE(picker.Run());
    EXPECT_EQ(picker.Minutes(), At(9, 5));

    TTimePickerDialog cancelled(At(9, 0), std::nullopt);
    QTimer::singleShot(0, &cancelled, [&] { QTest::keyClick(&cancelled.Control(), Qt::Key_Escape); });
    EXPECT_FALSE(cancelled.Run());
}

}  // namespace
}  // namespace qv
