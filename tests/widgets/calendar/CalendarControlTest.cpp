#include "widgets/calendar/CalendarControl.h"

#include "entries/Now.h"
#include "storage/userdef/Preferences.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

class CalendarControl : public testing::Test {
protected:
    CalendarControl()
    {
        gNow = {2031, 3, 12, 9 * kMinutesPerHour};
        calendar_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&calendar_));
    }
    ~CalendarControl() override
    {
        gPreferences = {};
        gNow = {};
    }

    /// The centre of a cell of the grid.
    QPoint CellCentre(int column, int row) { return calendar_.Painter().CellRect(column, row).center(); }

    TCalendarControl calendar_;
};

TEST(MonthPainter, MeasuresTheGridFromTheFont)
{
    // A font 13 high (ascent 10, descent 3, 2 of internal leading), 5 wide on average: a cell is 4 average
    // characters wide and 2 + 3 + 10 - 2 high, with a third of it above and below the six rows.
    const TextMetrics font{.height = 13,
                           .ascent = 10,
                           .descent = 3,
                           .internalLeading = 2,
                           .averageWidth = 5,
                           .digitPairWidth = 12};
    TMonthPainter screen;
    EXPECT_EQ(screen.Layout(font, {0, 0}), 4);
    EXPECT_EQ(screen.CellWidth(), 20);
    EXPECT_EQ(screen.CellHeight(), 13);
    EXPECT_EQ(screen.MarkHeight(), 12);
    EXPECT_EQ(screen.Outer().ToRect(), QRect(0, 0, 145, 99));
    EXPECT_EQ(screen.Grid().ToRect(), QRect(5, 17, 138, 78));

    // On a page of 300 dots per inch the least gap is 508 / 300 tenths of a millimetre.
    TPrintMonthPainter paper;
    paper.Layout({.height = 40, .ascent = 30, .descent = 10, .averageWidth = 15}, {100, 200},
                 TMonthPainter::Units::TenthsOfMillimetre, 300);
    EXPECT_EQ(paper.CellHeight(), 1 + 10 + 30);
    EXPECT_EQ(paper.MarkHeight(), 41);
    EXPECT_EQ(paper.Grid().top, 200 + 41 + 13);
}

TEST(MonthPainter, PaperDropsTheDaysOfOtherMonths)
{
    EXPECT_EQ(TDayColors().DayTextColor(false), QColor(128, 128, 128));
    EXPECT_EQ(TPrintDayColors().DayTextColor(false), QColor(Qt::white));
    EXPECT_EQ(TPrintDayColors().DayTextColor(true), QColor(Qt::black));
}

TEST_F(CalendarControl, AlignsTheGridOnTheWeekOfTheFirst)
{
    calendar_.SetDate({1993, 3, 17});
    EXPECT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(1993, 2, 28));
    EXPECT_EQ(DayHeaderName(0), QStringLiteral("Su"));

    gDisplayOptions.Set(DisplayOption::WeekStartsMonday, true);
    calendar_.SetDate({1993, 3, 17});
    EXPECT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(1993, 3, 1));
    EXPECT_EQ(DayHeaderName(0), QStringLiteral("Mo"));
    EXPECT_EQ(DayHeaderName(6), QStringLiteral("Su"));
    EXPECT_EQ(calendar_.DateAtPoint(CellCentre(0, 0)), PackedDateTime(1993, 3, 1));

    // A report's grid starts where the control's does: 1 April 2031 is a Tuesday.
    EXPECT_EQ(GridStart({2031, 4, 20}), PackedDateTime(2031, 3, 31));
    gDisplayOptions.Set(DisplayOption::WeekStartsMonday, false);
    EXPECT_EQ(GridStart({2031, 4, 20}), PackedDateTime(2031, 3, 30));
}

TEST_F(CalendarControl, KeysMoveTheSelectedDateAndEveryKeyReportsIt)
{
    const struct {
        PackedDateTime from;
        int key;
        PackedDateTime expected;
    } cases[] = {
        {{2031, 1, 31}, Qt::Key_PageDown, {2031, 2, 28}}, {{2032, 1, 31}, Qt::Key_PageDown, {2032, 2, 29}},
        {{2031, 3, 31}, Qt::Key_PageUp, {2031, 2, 28}},   {{1900, 2, 10}, Qt::Key_End, {1900, 2, 28}},
        {{2000, 2, 10}, Qt::Key_End, {2000, 2, 29}},      {{2031, 7, 4}, Qt::Key_Home, {2031, 3, 12}},
        {{2031, 7, 1}, Qt::Key_Left, {2031, 6, 30}},      {{2031, 7, 31}, Qt::Key_Right, {2031, 8, 1}},
        {{2031, 7, 4}, Qt::Key_Up, {2031, 6, 27}},        {{2031, 7, 28}, Qt::Key_Down, {2031, 8, 4}},
        {{2031, 7, 4}, Qt::Key_A, {2031, 7, 4}},          {{2031, 7, 4}, Qt::Key_Shift, {2031, 7, 4}},
        {{1753, 1, 1}, Qt::Key_Left, {1753, 1, 1}},
    };
    for (const auto& [from, key, expected] : cases) {
        calendar_.SetDate(from);
        QSignalSpy changed(&calendar_, &TCalendarControl::dateChanged);
        QTest::keyClick(&calendar_, static_cast<Qt::Key>(key));
        EXPECT_EQ(calendar_.SelectedDate().DateOnly(), expected) << from << " key " << key;
        EXPECT_EQ(changed.count(), 1) << from << " key " << key;
    }
}

TEST_F(CalendarControl, ArrowsAtTheEdgeScrollTheGridByARow)
{
    // July 2031 starts on a Tuesday: the grid runs from 29 June to 9 August, Saturday 9 August last.
    calendar_.SetDate({2031, 7, 15});
    ASSERT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(2031, 6, 29));
    calendar_.SetDate({2031, 8, 9}, QRect());
    QTest::keyClick(&calendar_, Qt::Key_Right);
    EXPECT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(2031, 7, 6));
    EXPECT_EQ(calendar_.DateAtPoint(CellCentre(0, 5)), PackedDateTime(2031, 8, 10));

    calendar_.SetDate({2031, 7, 6}, QRect());
    QTest::keyClick(&calendar_, Qt::Key_Up);
    EXPECT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(2031, 6, 29));
    EXPECT_EQ(calendar_.SelectedDate().DateOnly(), PackedDateTime(2031, 6, 29));

    // A move within the grid leaves it where it is.
    QTest::keyClick(&calendar_, Qt::Key_Down);
    EXPECT_EQ(calendar_.FirstShown().DateOnly(), PackedDateTime(2031, 6, 29));
}

TEST_F(CalendarControl, AClickSelectsADayOfTheNextMonthWhereItIsDrawn)
{
    calendar_.SetDate({2031, 7, 15});
    const PackedDateTime first = calendar_.FirstShown();
    QSignalSpy chosen(&calendar_, &TCalendarControl::dateChosen);
    QTest::mouseClick(&calendar_, Qt::LeftButton, {}, CellCentre(6, 5));
    EXPECT_EQ(calendar_.SelectedDate().DateOnly(), PackedDateTime(2031, 8, 9));
    EXPECT_EQ(calendar_.FirstShown(), first);
    EXPECT_EQ(chosen.count(), 1);

    // A press on one day and a release on another chooses nothing.
    QTest::mousePress(&calendar_, Qt::LeftButton, {}, CellCentre(1, 1));
    QTest::mouseRelease(&calendar_, Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(calendar_.SelectedDate().DateOnly(), PackedDateTime(2031, 7, 7));
}

TEST_F(CalendarControl, EnterChoosesAsItIsReleasedAndEscReports)
{
    QSignalSpy chosen(&calendar_, &TCalendarControl::dateChosen);
    QSignalSpy changed(&calendar_, &TCalendarControl::dateChanged);
    QSignalSpy escaped(&calendar_, &TCalendarControl::escaped);
    QTest::keyPress(&calendar_, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    QTest::keyRelease(&calendar_, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1);
    QTest::keyClick(&calendar_, Qt::Key_Escape);
    EXPECT_EQ(escaped.count(), 1);
}

TEST_F(CalendarControl, TheLastMonthShowsNoDaysBeyondTheLastDate)
{
    calendar_.SetDate({2099, 12, 20});
    // 31 December 2099 is a Thursday: the two days after it are blank, and the rows after are not there.
    EXPECT_EQ(calendar_.DateAtPoint(CellCentre(4, 4)), PackedDateTime(2099, 12, 31));
    EXPECT_EQ(calendar_.DateAtPoint(CellCentre(5, 4)), std::nullopt);
    EXPECT_EQ(calendar_.DateAtPoint(CellCentre(0, 5)), std::nullopt);
    QTest::keyClick(&calendar_, Qt::Key_PageDown);
    EXPECT_EQ(calendar_.SelectedDate().DateOnly(), PackedDateTime(2099, 12, 31));
    calendar_.repaint();  // paints the blank cells without leaving the valid dates
}

}  // namespace
}  // namespace qv
