/*
 * Opens a TRecurringChoiceDialog on one stored series and checks which scope and date it gives
 * back. SetUp writes a weekly series to the test database and reads it into series_; a test then
 * opens the dialog on 19 March, one of the days of that series. The tests work the dialog's own
 * buttons and fields and press OK, which either closes it with a Choice or leaves it open with a
 * message.
 */
#include "editing/ui/recurrence/OccurrenceDialog.h"

#include "entries/Now.h"
#include "storage/LockTable.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "widgets/fields/DateFields.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OccurrenceDialogTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        gNow = kTestNow;
        // The second line of the text lets a test see that the dialog shows only the first,
        // "standup".
        series_ = ReadEntry(
            AddEntry(EntryType::Schedule, "standup\nin room 4", On(March(5, 600)) + Wednesdays(5, 26)));
        // A fatal failure in SetUp keeps the test body from running, so no dialog opens on a
        // series that was not stored.
        ASSERT_NE(series_.recordId, 0);
    }

    std::unique_ptr<TRecurringChoiceDialog> Open(OccurrenceQuestion question, bool several = false)
    {
        auto dialog =
            std::make_unique<TRecurringChoiceDialog>(series_, March(19), question, several, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    static void PressOk(QDialog& dialog) { OkButton(dialog)->click(); }

    TEntry series_{session_};
};

// The question decides whether the choice is shown, and several whether it is enabled: deleting a
// single series shows it greyed, while modifying hides it even when several are selected.
TEST_F(OccurrenceDialogTest, OffersEverySelectedSeriesOnlyWhenDeletingSeveral)
{
    const struct {
        OccurrenceQuestion question;
        bool several;
        const char* caption;
        bool shown, enabled;
    } cases[] = {
        {OccurrenceQuestion::Modifying, true, "Modifying Recurring Entry", false, false},
        {OccurrenceQuestion::Deleting, false, "Deleting Recurring Entry", true, false},
        {OccurrenceQuestion::Deleting, true, "Deleting Recurring Entry", true, true},
    };
    for (const auto& c : cases) {
        const auto dialog = Open(c.question, c.several);
        EXPECT_THAT(test::CheckDialog(dialog.get()), IsEmpty());
        EXPECT_EQ(dialog->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(Find(*dialog, "entryText")->property("text").toString().toStdString(), "standup");
        EXPECT_EQ(Find(*dialog, "allSelected")->isVisible(), c.shown) << c.caption;
        EXPECT_EQ(Find(*dialog, "allSelected")->isEnabled(), c.enabled) << c.caption;
        EXPECT_TRUE(Find<QRadioButton>(*dialog, "single")->isChecked());
    }
}

TEST_F(OccurrenceDialogTest, RefusesADayOnWhichTheSeriesDoesNotOccur)
{
    const auto dialog = Open(OccurrenceQuestion::Modifying);
    auto* date = Find<TDateEdit>(*dialog, "date");
    date->setFocus();
    // Ctrl+A selects the date already in the field, so the typed one replaces it.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("Mar 20,2031"));  // a Thursday
    PressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Date not valid for this entry."));
    EXPECT_TRUE(date->hasFocus());

    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("Mar 26,2031"));
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Choice().scope, OccurrenceChoice::Scope::SingleOccurrence);
    EXPECT_EQ(dialog->Choice().date, March(26));
}

TEST_F(OccurrenceDialogTest, TheWholeSeriesNeedsNoDate)
{
    for (const auto& [question, button, scope] : {
             // The braces make an initializer list, so all three tuples must deduce to the same
             // type.
             std::tuple{OccurrenceQuestion::Modifying, "whole", OccurrenceChoice::Scope::WholeSeries},
             std::tuple{OccurrenceQuestion::Deleting, "whole", OccurrenceChoice::Scope::WholeSeries},
             std::tuple{OccurrenceQuestion::Deleting, "allSelected",
                        OccurrenceChoice::Scope::AllSelectedSeries},
         }) {
        const auto dialog = Open(question, true);
        Find<QRadioButton>(*dialog, button)->click();
        EXPECT_FALSE(Find(*dialog, "date")->isEnabled());
        // Set by code because a disabled field takes no keys. OK must then accept text that is no
        // date, since these scopes do not need one.
        Find<TDateEdit>(*dialog, "date")->setText(QStringLiteral("nonsense"));
        PressOk(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << button;
        EXPECT_EQ(dialog->Choice().scope, scope) << button;
    }
}

}  // namespace
}  // namespace qv
