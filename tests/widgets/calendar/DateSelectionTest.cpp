/*
 * Tests the date dialog: how keys, buttons and clicks set its date, when that date is passed on to
 * a view, how the caption and the grid move apart, and how a date field opens the dialog and takes
 * its result. Tests that run it modally queue the user's actions on a zero timer first, because
 * the modal call returns only when the dialog has closed. The clock and the active target are
 * shared by the whole program, so the fixture resets both after each test.
 */
#include "widgets/calendar/DateSelection.h"

#include "entries/Now.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <functional>

namespace qv {
namespace {

/// A view that records where it was sent.
class TRecordingView : public TDateTarget {
public:
    void GoToDate(PackedDateTime date) override { dates.push_back(date.DateOnly()); }
    std::vector<PackedDateTime> dates;
};

class DateSelection : public testing::Test {
protected:
    // Fixes today as 12 March 2031, 9:00, which the today button has to give.
    DateSelection() { gNow = {2031, 3, 12, 9 * kMinutesPerHour}; }
    ~DateSelection() override
    {
        gNow = {};
        // A test may register a lambda that refers to its own local view, so the target must not
        // outlive that test.
        SetActiveDateTarget({});
    }

    /// Runs the dialog modally, doing `act` once it is up.
    static bool RunWith(TDateSelectionDialog& dialog, const std::function<void(TDateSelectionDialog&)>& act)
    {
        // The timer fires in the event loop that Run starts, so act finds the dialog up. It has to
        // end by closing the dialog, or Run does not return.
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        return dialog.Run();
    }

    TRecordingView view_;
};

TEST_F(DateSelection, EscLeavesTheDateAndTheViewAlone)
{
    TDateSelectionDialog dialog({2031, 5, 20}, std::nullopt, nullptr, &view_);
    EXPECT_FALSE(RunWith(dialog, [](TDateSelectionDialog& shown) {
        // The arrow moves the calendar to 21 May, but Esc discards the move: Date() still gives
        // the 20th and the view is sent nowhere.
        QTest::keyClick(&shown.Calendar(), Qt::Key_Right);
        QTest::keyClick(&shown.Calendar(), Qt::Key_Escape);
    }));
    EXPECT_EQ(dialog.Date(), PackedDateTime(2031, 5, 20));
    EXPECT_THAT(view_.dates, testing::IsEmpty());
}

TEST_F(DateSelection, ChoosingADateAlsoMovesTheViewThatWasActive)
{
    TRecordingView active;
    SetActiveDateTarget([&active] { return &active; });
    // No view is passed here, so the dialog has to find one through the active target. Down then
    // adds a week, from 20 to 27 May.
    TDateSelectionDialog dialog({2031, 5, 20}, std::nullopt);
    EXPECT_TRUE(RunWith(dialog, [](TDateSelectionDialog& shown) {
        QTest::keyClick(&shown.Calendar(), Qt::Key_Down);
        QTest::keyClick(&shown.Calendar(), Qt::Key_Return);
    }));
    EXPECT_EQ(dialog.Date(), PackedDateTime(2031, 5, 27));
    EXPECT_THAT(active.dates, testing::ElementsAre(PackedDateTime(2031, 5, 27)));
}

TEST_F(DateSelection, TodayChoosesTodayAtOnce)
{
    TDateSelectionDialog dialog({2030, 1, 2}, std::nullopt, nullptr, &view_);
    EXPECT_TRUE(RunWith(dialog, [](TDateSelectionDialog& shown) {
        // This one click ends the run; neither Enter nor OK follows.
        QTest::mouseClick(shown.findChild<TBitmapButton*>(QStringLiteral("today")), Qt::LeftButton);
    }));
    EXPECT_EQ(dialog.Date(), PackedDateTime(2031, 3, 12));
    EXPECT_THAT(view_.dates, testing::ElementsAre(PackedDateTime(2031, 3, 12)));
}

TEST_F(DateSelection, TheCaptionFollowsTheMonthButTheGridStays)
{
    TDateSelectionDialog dialog({2031, 7, 15}, std::nullopt, nullptr, &view_);
    dialog.show();
    auto* month = dialog.findChild<QLabel*>(QStringLiteral("month"));
    EXPECT_EQ(month->text(), QStringLiteral("July 2031"));
    const PackedDateTime first = dialog.Calendar().FirstShown();
    // A press on 9 August, a grey day of the next month: the caption changes, the grid does not.
    QTest::mousePress(&dialog.Calendar(), Qt::LeftButton, {},
                      dialog.Calendar().Painter().CellRect(6, 5).center());
    EXPECT_EQ(month->text(), QStringLiteral("August 2031"));
    EXPECT_EQ(dialog.Calendar().FirstShown(), first);

    // The step counts from 9 August, the pressed day, so it leads to September and not to August.
    // 1 September 2031 is a Monday, so with weeks starting on Sunday the new grid begins on 31
    // August.
    QTest::mouseClick(dialog.findChild<TBitmapButton*>(QStringLiteral("monthOn")), Qt::LeftButton);
    EXPECT_EQ(month->text(), QStringLiteral("September 2031"));
    EXPECT_EQ(dialog.Calendar().FirstShown().DateOnly(), PackedDateTime(2031, 8, 31));
    dialog.reject();
}

TEST_F(DateSelection, TabReachesTheButtonsInTheirOrderAndSpacePressesThem)
{
    TDateSelectionDialog dialog({2031, 7, 15}, std::nullopt, nullptr, &view_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The loop below sends each Tab to whichever widget has the focus, so the order holds only if
    // it starts from the calendar.
    ASSERT_EQ(QApplication::focusWidget(), &dialog.Calendar());
    std::vector<std::string> order;
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_THAT(order, testing::ElementsAre("monthBack", "weekBack", "today", "weekOn", "monthOn", "ok"));

    // Back on a month button, Space steps the month as a click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Six Tabs ended on ok, so one step back is monthOn, and 15 July becomes 15 August.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(dialog.Calendar().SelectedDate().DateOnly(), PackedDateTime(2031, 8, 15));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("month"))->text(), QStringLiteral("August 2031"));
    dialog.reject();
}

TEST(PickerPosition, OpensBesideTheFieldAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 150);
    // The left edge is the field's plus 5, held between 5 and 1000 - 200 - 5 = 795. The top is the
    // field's lower edge, 300 + 20 = 320, unless the picker would run off the screen: 700 + 20 +
    // 150 = 870 is beyond 800, so it opens at 700 - 150 = 550.
    const struct {
        QRect field;
        QPoint expected;
    } cases[] = {
        {{100, 300, 120, 20}, {105, 320}},  // under the field, 5 in from its left
        {{-20, 300, 120, 20}, {5, 320}},    // at least 5 from the screen's left
        {{900, 300, 80, 20}, {795, 320}},   // ending 5 inside the right edge
        {{100, 700, 120, 20}, {105, 550}},  // above the field near the bottom
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(PickerPosition(field, size, screen), expected) << field.x() << "," << field.y();
}

TEST_F(DateSelection, ADateFieldOpensItsPickerAndTakesTheChoice)
{
    QWidget window;
    auto* field = new TDateEdit(&window);
    ConnectPicker(*field);
    field->SetDate({2031, 5, 20});
    window.show();
    field->setFocus();

    // Queued before the key is sent, since the key click blocks while the dialog is open.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TDateSelectionDialog*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(&dialog->Calendar(), Qt::Key_Right);
        QTest::keyClick(&dialog->Calendar(), Qt::Key_Return);
    });
    QTest::keyClick(field, Qt::Key_Down);
    // Starts from another date, so the comparison shows that GetDate wrote the field's date into
    // it.
    PackedDateTime read{2031, 1, 1};
    ASSERT_TRUE(field->GetDate(read));
    EXPECT_EQ(read, PackedDateTime(2031, 5, 21));

    // Cancelled, the field keeps what it showed.
    const QString before = field->text();
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // Cancelling shows twice: the call returns false and the text is unchanged.
    EXPECT_FALSE(OpenFieldPicker(*field));
    EXPECT_EQ(field->text(), before);
}

}  // namespace
}  // namespace qv
