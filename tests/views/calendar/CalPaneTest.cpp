#include "views/calendar/CalPane.h"

#include "entries/Entry.h"
#include "entries/Now.h"
#include "storage/Error.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "views/pane/EntryBox.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/pictures/BitmapButton.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <gmock/gmock.h>

#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A pane whose view only writes down the dates it is sent to, and when.
class TRecordingPane : public TCalPane {
public:
    using TCalPane::TCalPane;

    void ColourTheDay(QColor colour) { SetDayColour(colour); }

    std::vector<PackedDateTime> settled;
    std::vector<qint64> settledAt;
    QElapsedTimer clock;
    int headerPaints = 0;

protected:
    void DateSettled() override
    {
        settled.push_back(Date());
        settledAt.push_back(clock.elapsed());
    }
    void PaintHeader(QPainter& painter) override
    {
        ++headerPaints;
        TCalPane::PaintHeader(painter);
    }
};

template <typename Database>
class TCalPaneTest : public Database {
protected:
    void SetUp() override
    {
        Database::SetUp();
        SetNow(kTestNow);
    }

    /// A pane on the 12th, laid out in a window of its own.
    void Open(QWidget& window, TRecordingPane*& pane)
    {
        window.resize(400, 600);
        pane = new TRecordingPane(this->session_, March(12), &window);
        pane->MeasureLayout(QRect(0, 0, 400, 600));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pane->clock.start();
    }

    /// The middle of a cell of the pane's calendar, on the screen.
    static QPoint CellOnScreen(const TCalPane& pane, int column, int row)
    {
        TCalendarControl& calendar = pane.Calendar();
        return calendar.mapToGlobal(calendar.Painter().CellRect(column, row).center());
    }

    /// The row of the grid in which the selected date lies.
    static int SelectedRow(const TCalPane& pane)
    {
        const TCalendarControl& calendar = pane.Calendar();
        return (GetDayNumber(calendar.SelectedDate()) - GetDayNumber(calendar.FirstShown())) / kDaysPerWeek;
    }

    static DragInfo Drag(RecordId record, EntryType type, QPoint globalPoint)
    {
        DragInfo drag;
        drag.globalPoint = globalPoint;
        drag.box.record = record;
        drag.box.SetType(type);
        return drag;
    }
};

using CalPane = TCalPaneTest<TOpenDatabaseTest>;
using CalPaneOfBob = TCalPaneTest<TNetworkDatabaseTest>;

TEST_F(CalPane, MovesItsViewOnceAQuarterSecondAfterTheLastChange)
{
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    TCalendarControl& calendar = pane->Calendar();
    auto* weekOn = pane->findChild<TBitmapButton*>(QStringLiteral("weekOn"));
    ASSERT_NE(weekOn, nullptr);

    // The week button, as if held: each step comes sooner than the quarter second, so the view waits.
    // March 2031 starts on a Saturday, so the 12th lies in row 2 and the grid holds still until row 5.
    const PackedDateTime firstShown = calendar.FirstShown();
    const struct {
        PackedDateTime date;
        int row;
        int weeksScrolled;
    } steps[] = {
        {{2031, 3, 19}, 3, 0}, {{2031, 3, 26}, 4, 0}, {{2031, 4, 2}, 5, 0},
        {{2031, 4, 9}, 5, 1},  {{2031, 4, 16}, 5, 2},
    };
    for (const auto& [date, row, weeksScrolled] : steps) {
        weekOn->click();
        EXPECT_EQ(pane->Date(), date);
        EXPECT_EQ(SelectedRow(*pane), row) << date.Day();
        PackedDateTime first = firstShown;
        DateAdd(first, weeksScrolled * kDaysPerWeek, DateUnit::Days);
        EXPECT_EQ(calendar.FirstShown(), first) << date.Day();
        QTest::qWait(120);
        EXPECT_THAT(pane->settled, IsEmpty()) << date.Day();
    }

    // Keys on the calendar count as changes too.
    QTest::keyClick(&calendar, Qt::Key_Right);
    const qint64 lastChange = pane->clock.elapsed();
    QTRY_COMPARE(pane->settled.size(), 1U);
    EXPECT_EQ(pane->settled[0], PackedDateTime(2031, 4, 17));
    // Qt's ordinary timers may fire up to 5% early.
    EXPECT_GE(pane->settledAt[0] - lastChange, TCalPane::kSettleMilliseconds * 95 / 100);
    QTest::qWait(TCalPane::kSettleMilliseconds + 50);
    EXPECT_EQ(pane->settled.size(), 1U);
}

TEST_F(CalPane, TheButtonsStepByMonthWeekAndToToday)
{
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    const struct {
        const char* button;
        PackedDateTime expected;
    } steps[] = {
        {"monthOn", {2031, 4, 12}},  {"monthOn", {2031, 5, 12}}, {"weekBack", {2031, 5, 5}},
        {"monthBack", {2031, 4, 5}}, {"today", {2031, 3, 12}},
    };
    for (const auto& [button, expected] : steps) {
        pane->findChild<TBitmapButton*>(QLatin1String(button))->click();
        EXPECT_EQ(pane->Date(), expected) << button;
        EXPECT_EQ(pane->Calendar().SelectedDate().DateOnly(), expected) << button;
    }
    QTRY_COMPARE(pane->settled.size(), 1U);
    EXPECT_EQ(pane->settled[0], PackedDateTime(2031, 3, 12));
}

TEST_F(CalPane, AGreyDayOfTheNextMonthBringsItsMonthIntoTheGrid)
{
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    TCalendarControl& calendar = pane->Calendar();
    // Row 5 of March 2031 runs from 30 March to 5 April; 2 April sits in column 3.
    const QPoint april2 = calendar.mapFromGlobal(CellOnScreen(*pane, 3, 5));
    ASSERT_EQ(calendar.DateAtPoint(april2), PackedDateTime(2031, 4, 2));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, april2);
    EXPECT_EQ(pane->Date(), PackedDateTime(2031, 4, 2));
    // April 2031 starts on a Tuesday: the grid now opens on Sunday 30 March.
    EXPECT_EQ(calendar.FirstShown().DateOnly(), PackedDateTime(2031, 3, 30));
}

TEST_F(CalPane, TheHeaderFollowsTheDateAtOnceInTheDayColour)
{
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    const QColor red(200, 0, 0);
    pane->ColourTheDay(red);
    const QRect header(6, 4, pane->PaneWidth() - 12, pane->HeaderHeight());
    const auto redColumns = [&] {
        const QImage image = pane->grab(header).toImage();
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == red) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    // The day number stands at the right of the strip, in its colour; the names beside it are black.
    const auto [left, right] = redColumns();
    ASSERT_GE(right, 0);
    EXPECT_GT(left, header.width() / 2);
    EXPECT_GE(right, header.width() - 12);

    // A key repaints the header before the view hears of it.
    QTest::qWait(20);
    const int before = pane->headerPaints;
    QTest::keyClick(&pane->Calendar(), Qt::Key_Right);
    QTRY_VERIFY(pane->headerPaints > before);
    EXPECT_THAT(pane->settled, IsEmpty());
    EXPECT_EQ(pane->Date(), PackedDateTime(2031, 3, 13));
}

TEST_F(CalPane, KeysTheCalendarLeavesGoOnToTheWindowOnce)
{
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Tab})
        QTest::keyClick(&pane->Calendar(), key);
    QTest::keyClick(pane, Qt::Key_Right);
    EXPECT_EQ(pane->Date(), PackedDateTime(2031, 3, 13));
}

TEST_F(CalPane, ADropMovesAnEntryToTheDayButRefusesMessagesAndPlacesBesideTheGrid)
{
    const RecordId task = AddEntry(EntryType::Task, "report", On(March(5)));
    const RecordId meeting = AddEntry(EntryType::Schedule, "meeting", On(March(5, 10 * kMinutesPerHour)));
    ASSERT_TRUE(task && meeting);
    ASSERT_TRUE([&] {
        TEntry entry(session_, ViewType::None);
        if (!entry.Read(task, ReadMode::Full, LockType::Modify))
            return false;
        entry.SaveOriginal();
        return entry.Finish();
    }());
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    const QPoint march13 = CellOnScreen(*pane, 4, 2);  // tomorrow

    DragInfo drag = Drag(meeting, EntryType::Message, march13);
    EXPECT_EQ(pane->QueryDrop(drag), DropAnswer::Refuse);
    drag = Drag(meeting, EntryType::Schedule, pane->mapToGlobal(QPoint(2, 2)));
    EXPECT_EQ(pane->QueryDrop(drag), DropAnswer::Pass);
    EXPECT_FALSE(pane->DropEntry(drag));

    drag = Drag(meeting, EntryType::Schedule, march13);
    EXPECT_EQ(pane->QueryDrop(drag), DropAnswer::Accept);
    EXPECT_EQ(drag.cursor, DragInfo::Cursor::Move);
    ASSERT_TRUE(pane->DropEntry(drag));
    EXPECT_EQ(ReadEntry(meeting).Header().mainDate, March(13, 10 * kMinutesPerHour));

    // A finished task due last week lands on tomorrow and is open again.
    drag = Drag(task, EntryType::Task, march13);
    ASSERT_EQ(pane->QueryDrop(drag), DropAnswer::Accept);
    ASSERT_TRUE(pane->DropEntry(drag));
    const TEntry moved = ReadEntry(task);
    EXPECT_EQ(moved.Header().mainDate.DateOnly(), March(13));
    EXPECT_FALSE(moved.Header().IsFinished());
}

TEST_F(CalPaneOfBob, RefusesToMoveAnEntryThatBobMayOnlyView)
{
    const auto viewable = [](EntryBuffers& entry) { entry.header.rights.Set(Right::EveryoneViews); };
    const RecordId task = AddEntry(EntryType::Task, "Ann's report", On(March(5)) + viewable);
    ASSERT_NE(task, 0);
    ASSERT_TRUE(station_.OpenAs("BOB"));
    QWidget window;
    TRecordingPane* pane = nullptr;
    Open(window, pane);
    DragInfo drag = Drag(task, EntryType::Task, CellOnScreen(*pane, 4, 2));
    EXPECT_FALSE(pane->DropEntry(drag));
    ErrorCode = Error::None;
    EXPECT_EQ(ReadEntry(task).Header().mainDate.DateOnly(), March(5));
}

}  // namespace
}  // namespace qv
