/*
 * Works a TRecurrenceDialog with keys and clicks and checks the RecurrenceInfo that it turns them
 * into. Open builds the dialog from an entry type and a starting info, with no stored entry behind
 * it; a test picks an interval, fills in the panel which that interval brings up, and presses OK
 * or reads Result. The clock is held at kToday, so defaults drawn from the present day are known.
 * Opening a list or moving the focus may finish only in the event loop, which is where the tests
 * wait with qWaitFor.
 */
#include "editing/ui/recurrence/RecurrenceDialog.h"

#include "entries/Now.h"
#include "storage/Scoped.h"
#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/controls/SpinEdit.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <functional>

namespace qv {
namespace {

using testing::IsEmpty;
using Kind = RecurrenceKind;

// Nine in the morning, 540 minutes into the day; tests that care only for the day compare through
// DateOnly.
constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};

class RecurrenceDialogTest : public TSandbox {
protected:
    std::unique_ptr<TRecurrenceDialog> Open(EntryType type, RecurrenceInfo info)
    {
        auto dialog = std::make_unique<TRecurrenceDialog>(RecurrenceEdit{type, info}, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    static void PressOk(QDialog& dialog) { OkButton(dialog)->click(); }

    /// Chooses an interval with the keyboard, as the user would, and leaves the list with Tab.
    static void ChooseInterval(QWidget& dialog, RecurrenceInterval interval)
    {
        auto* list = Find<QComboBox>(dialog, "interval");
        list->setFocus();
        // Home goes to the first item and each Down moves one on, so the enumerators must stand in
        // the order of the list and start at 0. Tab is needed at the end, as the panels change
        // only when the list is left.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < static_cast<int>(interval); ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Tab);
    }

    // Replaces gNow while the fixture lives. As a member it is in place before a test body opens
    // its dialog.
    TScopedValue<PackedDateTime> now_{gNow, kToday};
};

TEST_F(RecurrenceDialogTest, ANewSeriesIsDailyFromTodayWithoutEnd)
{
    const auto dialog = Open(EntryType::Schedule, {});
    EXPECT_THAT(test::CheckDialog(dialog.get()), IsEmpty());
    EXPECT_EQ(Find<QComboBox>(*dialog, "interval")->currentText(), "Daily");
    EXPECT_EQ(Find<TDateEdit>(*dialog, "end")->text(), "None");
    EXPECT_NE(Find<TDateEdit>(*dialog, "start")->text(), "None");

    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const RecurrenceInfo& result = dialog->Result();
    // A daily series is kept as a weekly one on all seven days: 0x7F has the seven low bits set,
    // one for each day.
    EXPECT_EQ(result.pattern.Kind(), Kind::Weekly);
    EXPECT_EQ(result.pattern.Value(), 0x7F);
    EXPECT_EQ(result.first.DateOnly(), kToday.DateOnly());
    // An end shown as "None" comes back as MaxDate.
    EXPECT_EQ(result.last, MaxDate);
}

TEST_F(RecurrenceDialogTest, EveryIntervalsPanelsLookRight)
{
    const auto dialog = Open(EntryType::Schedule, {});
    for (int i = kIntervalCount - 1; i >= 0; --i) {
        const auto interval = static_cast<RecurrenceInterval>(i);
        ChooseInterval(*dialog, interval);
        QApplication::setActiveWindow(dialog.get());  // a weekday panel opens its list
        EXPECT_THAT(test::CheckDialog(dialog.get()), IsEmpty()) << IntervalName(interval);
    }
}

TEST_F(RecurrenceDialogTest, PanelsChangeOnlyWhenTheListIsLeft)
{
    const auto dialog = Open(EntryType::Schedule, {});
    auto* list = Find<QComboBox>(*dialog, "interval");
    auto* day = Find<TSpinEdit>(*dialog, "day");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);  // Monthly/Date, passing Weekly and Bi-Weekly
    // The list already stands on Monthly/Date here, yet its panel waits until Tab leaves the list.
    EXPECT_FALSE(day->isVisible());
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(day->isVisible());
    // Focus may arrive only after further events, so it is waited for rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return day->Edit()->hasFocus(); }));

    Retype(day->Edit(), "Last");
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().pattern.Kind(), Kind::Monthly);
    // The word "Last" is stored as the value 99.
    EXPECT_EQ(dialog->Result().pattern.Value(), 99);
}

TEST_F(RecurrenceDialogTest, AChoiceFromTheOpenListTakesEffectAtOnce)
{
    const auto dialog = Open(EntryType::Schedule, {});
    auto* list = Find<QComboBox>(*dialog, "interval");
    list->setFocus();
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
    // While the list is open the keys go to its view, not to the combo box.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);  // Weekly
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find(*dialog, "SundayCheck")->isVisible(); }));
    QApplication::setActiveWindow(dialog.get());  // the closed list gives the activation back
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find(*dialog, "SundayCheck")->hasFocus(); }));

    // A weekday interval opens its occurrence list; the choice there leads on to the weekday.
    ChooseInterval(*dialog, RecurrenceInterval::MonthlyWeekday);
    auto* occurrence = Find<QComboBox>(*dialog, "occurrence");
    ASSERT_TRUE(QTest::qWaitFor([&] { return occurrence->view()->isVisible(); }));
    QTest::keyClick(occurrence->view(), Qt::Key_End);
    QTest::keyClick(occurrence->view(), Qt::Key_Return);
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find(*dialog, "SundayRadio")->hasFocus(); }));
    // Right moves the choice from Sunday to Monday. Selectors count the days from 1 for Sunday, so
    // Monday gives 2.
    QTest::keyClick(Find(*dialog, "SundayRadio"), Qt::Key_Right);
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().pattern.Kind(), Kind::Monthly);
    EXPECT_EQ(dialog->Result().pattern.Selector(), 2) << "Monday";
    EXPECT_EQ(dialog->Result().pattern.Value(), 99) << "the last";
}

TEST_F(RecurrenceDialogTest, SwitchingToWeeklyChecksTheStoredValueAsDays)
{
    // The 15 of the fifteenth is read as day bits after the switch: 1 + 2 + 4 + 8 is Sunday to
    // Wednesday, and Thursday's 16 is not in it.
    const auto dialog = Open(EntryType::Schedule, {{Kind::Monthly, 0, 15}, kToday, MaxDate});
    EXPECT_EQ(Find<TSpinEdit>(*dialog, "day")->Edit()->text(), "15");
    ChooseInterval(*dialog, RecurrenceInterval::Weekly);
    for (const char* name : {"SundayCheck", "MondayCheck", "TuesdayCheck", "WednesdayCheck"})
        EXPECT_TRUE(Find<QCheckBox>(*dialog, name)->isChecked()) << name;
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "ThursdayCheck")->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QCheckBox>(*dialog, "SundayCheck")->hasFocus(); }));
}

TEST_F(RecurrenceDialogTest, APanelOfAnotherIntervalStartsAfresh)
{
    // The second Tuesday of each month; the panels that the other intervals share open on their defaults.
    const auto dialog = Open(EntryType::Schedule, {{Kind::Monthly, 3, 2}, kToday, MaxDate});
    auto* occurrence = Find<QComboBox>(*dialog, "occurrence");
    EXPECT_EQ(occurrence->currentText(), "2nd");
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "TuesdayRadio")->isChecked());

    // The interval that the dialog was opened with comes last, so returning to it is seen to give
    // the defaults too, not the stored second Tuesday.
    for (const auto interval : {RecurrenceInterval::YearlyWeekday, RecurrenceInterval::MonthlyWeekday}) {
        ChooseInterval(*dialog, interval);
        QApplication::setActiveWindow(dialog.get());  // the occurrence list opens by itself
        EXPECT_EQ(occurrence->currentText(), "1st") << IntervalName(interval);
        EXPECT_TRUE(Find<QRadioButton>(*dialog, "SundayRadio")->isChecked()) << IntervalName(interval);
        EXPECT_FALSE(Find<QRadioButton>(*dialog, "TuesdayRadio")->isChecked()) << IntervalName(interval);
    }
    EXPECT_EQ(Find<QComboBox>(*dialog, "month")->currentText(), "Jan");

    ChooseInterval(*dialog, RecurrenceInterval::MonthlyDate);
    // Both date intervals use the same "day" field; the 20 typed for one must not carry over to
    // the other, which starts on 1.
    Retype(Find<TSpinEdit>(*dialog, "day")->Edit(), "20");
    ChooseInterval(*dialog, RecurrenceInterval::QuarterlyDate);
    EXPECT_EQ(Find<TSpinEdit>(*dialog, "day")->Edit()->text(), "1");
}

TEST_F(RecurrenceDialogTest, OkStaysOpenOnWhatIsWrong)
{
    // 0x02 is Monday alone, so unchecking it leaves no day at all. OK then keeps the dialog open
    // without a message.
    const auto dialog = Open(EntryType::Task, {{Kind::Weekly, 0, 0x02}, kToday, MaxDate});
    Find<QCheckBox>(*dialog, "MondayCheck")->setChecked(false);
    PressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible()) << "no day of the week";
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());

    Find<QCheckBox>(*dialog, "FridayCheck")->setChecked(true);
    Retype(Find(*dialog, "start"), "Mar 20,2031");
    // One day before the start, which is refused with a message and puts the focus on the end.
    Retype(Find(*dialog, "end"), "Mar 19,2031");
    PressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Ending Date must follow Starting Date"));
    EXPECT_TRUE(Find(*dialog, "end")->hasFocus());

    Retype(Find(*dialog, "end"), "None");
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Friday is the sixth day, bit 5, hence 0x20; Monday's bit is gone.
    EXPECT_EQ(dialog->Result().pattern.Value(), 0x20);
    EXPECT_EQ(dialog->Result().first.DateOnly(), (PackedDateTime{2031, 3, 20}));
    EXPECT_EQ(dialog->Result().last, MaxDate);
}

TEST_F(RecurrenceDialogTest, LeavingARangeFieldChecksIt)
{
    const auto dialog = Open(EntryType::Schedule, {{Kind::Weekly, 0, 0x7F}, kToday, MaxDate});
    auto* start = Find<TDateEdit>(*dialog, "start");
    Retype(start, "someday");
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_TRUE(start->hasFocus()) << "an unreadable date keeps the focus";

    Retype(start, "");
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(start->text(), "None");
    // An emptied start turns into "None" and means MinDate. Result already follows the fields
    // here, with OK not pressed.
    EXPECT_EQ(dialog->Result().first, MinDate);
}

TEST_F(RecurrenceDialogTest, ACalendarOpensOnTheRangeAndChoosesForIt)
{
    const auto dialog = Open(EntryType::Schedule, {{Kind::Weekly, 0, 0x7F}, MinDate, MaxDate});
    auto* start = Find<TDateEdit>(*dialog, "start");
    auto* end = Find<TDateEdit>(*dialog, "end");

    /// Opens the calendar with `open`, does `act` in it, and tells the day on which it opened.
    const auto inCalendar = [](const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
        PackedDateTime opened;
        // The call to open blocks in the calendar's own event loop, so the work must be queued
        // first; the timer fires inside that loop, and opened is filled by the time open returns.
        // The captures refer to locals, and act has to close the calendar for the test to go on.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<TDateSelectionDialog*>(QApplication::activeModalWidget());
            if (picker == nullptr)
                return ADD_FAILURE() << "no calendar";
            opened = picker->Date();
            act(&picker->Calendar());
        });
        open();
        return opened;
    };

    // An open start is the earliest date; Esc leaves the field as it was, with the focus.
    start->setFocus();
    EXPECT_EQ(inCalendar([&] { QTest::keyClick(start, Qt::Key_Down); },
                         [](QWidget* calendar) { QTest::keyClick(calendar, Qt::Key_Escape); }),
              MinDate);
    EXPECT_EQ(start->text(), "None");
    EXPECT_EQ(dialog->focusWidget(), start);

    // An open end opens on today; the date chosen a week on is the new end.
    EXPECT_EQ(inCalendar([&] { QTest::mouseClick(Find(*dialog, "endPicker"), Qt::LeftButton); },
                         [](QWidget* calendar) {
                             // Down moves one week on, from 12 to 19 March, and Return chooses
                             // that day.
                             QTest::keyClick(calendar, Qt::Key_Down);
                             QTest::keyClick(calendar, Qt::Key_Return);
                         }),
              kToday.DateOnly());
    // Focus ends on the field, though the click was on its button.
    EXPECT_EQ(dialog->focusWidget(), end);
    EXPECT_EQ(dialog->Result().last, (PackedDateTime{2031, 3, 19}));
    EXPECT_NE(end->text(), "None");

    // A date typed and not yet left is where the calendar opens.
    Retype(start, "Mar 3,2031");
    // Esc cancels the calendar only; the typed 3 March stays in the field and is what OK stores.
    EXPECT_EQ(inCalendar([&] { QTest::keyClick(start, Qt::Key_Down); },
                         [](QWidget* calendar) { QTest::keyClick(calendar, Qt::Key_Escape); }),
              (PackedDateTime{2031, 3, 3}));

    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().first.DateOnly(), (PackedDateTime{2031, 3, 3}));
    EXPECT_EQ(dialog->Result().last.DateOnly(), (PackedDateTime{2031, 3, 19}));
}

TEST_F(RecurrenceDialogTest, NotesAndAddressesRecurWithoutDates)
{
    // For a yearly date the selector is the month and the value the day, so this is 29 February,
    // which 2031 does not have.
    const auto dialog = Open(EntryType::Note, {{Kind::Yearly, 2, 29}, {}, {}});
    EXPECT_FALSE(Find(*dialog, "start")->isVisible());
    EXPECT_FALSE(Find(*dialog, "end")->isVisible());
    const QString shown = Find<TDateEdit>(*dialog, "yearlyDate")->text();
    EXPECT_FALSE(shown.contains(QLatin1String("19"))) << shown.toStdString();

    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << "29 February is a day of every year";
    EXPECT_EQ(dialog->Result().pattern.Selector(), 2);
    EXPECT_EQ(dialog->Result().pattern.Value(), 29);
    // The empty start given above comes back as the whole of kToday, time of day included.
    EXPECT_EQ(dialog->Result().first, kToday);
}

}  // namespace
}  // namespace qv
