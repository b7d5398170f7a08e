/*
 * Puts a TReconcileDialog on screen for two versions of an entry and checks what it displays and
 * which decision it returns. The fixture stores both entries in a test database, and Question()
 * pairs them with a set of change bits. Each test builds its dialog from such a question, shows it
 * with ShowActive and looks up child widgets by object name, so renaming a widget in the dialog
 * breaks the lookups here.
 */
#include "transfer/ui/ReconcileDialog.h"

#include "entries/Entry.h"
#include "support/Entries.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "transfer/TransferPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace qv {
namespace {

using testing::IsEmpty;

class ReconcileWindow : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because both entries are added to the database it
        // opens.
        TOpenDatabaseTest::SetUp();
        existing_ = ReadEntry(AddEntry(EntryType::Schedule, "Budget review", On(March(14, 10 * 60))));
        incoming_ = ReadEntry(AddEntry(EntryType::Schedule, "Budget review, moved", On(March(15, 10 * 60))));
    }

    // Both optionals are dereferenced unchecked, so existing_ and incoming_ must hold entries by
    // now. The default 0x104 has two bits set, 0x100 and 0x4, and the dialog words the pair as
    // "Date, Text".
    ReconcileQuestion Question(std::uint32_t changes = 0x104)
    {
        return {*existing_, *incoming_, ChangeFlags::FromBits(changes)};
    }

    std::optional<TEntry> existing_;
    std::optional<TEntry> incoming_;
};

TEST_F(ReconcileWindow, ShowsTheDifferencesAndBothSidesSideBySide)
{
    // Declared before the dialog, the question is destroyed after it and can be referred to
    // throughout the dialog's life.
    const ReconcileQuestion question = Question();
    TReconcileDialog dialog(question, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());

    EXPECT_EQ(Find<QLabel>(dialog, "differences")->text(), QStringLiteral("Date, Text"));
    // The 10 * 60 given in SetUp counts minutes after midnight: 600 of them read as 10:00am.
    EXPECT_EQ(Find<QLabel>(dialog, "existingSummary")->text(),
              QStringLiteral("Schedule: Mar 14,2031 - 10:00am (Self)"));
    EXPECT_EQ(Find<QLabel>(dialog, "incomingSummary")->text(),
              QStringLiteral("Schedule: Mar 15,2031 - 10:00am (Self)"));
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "existingText")->toPlainText(), QStringLiteral("Budget review"));
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "incomingText")->toPlainText(),
              QStringLiteral("Budget review, moved"));
    EXPECT_FALSE(Find<QLabel>(dialog, "existingModified")->text().isEmpty());
}

TEST_F(ReconcileWindow, EachButtonDecidesAndEscOrTheCloseBoxKeepTheExistingEntry)
{
    // Enter and Esc are sent to the dialog itself, while the Alt keys go to whichever widget has
    // the focus, as typed keys would.
    const struct {
        const char* what;
        std::function<void(TReconcileDialog&)> press;
        ReconcileDecision expected;
    } cases[] = {
        {"Enter", [](auto& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); },
         ReconcileDecision::KeepExisting},
        {"Alt+I", [](auto&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier); },
         ReconcileDecision::TakeIncoming},
        {"Alt+B", [](auto&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier); },
         ReconcileDecision::KeepBoth},
        {"Alt+E", [](auto&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier); },
         ReconcileDecision::KeepExisting},
        {"Esc", [](auto& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
         ReconcileDecision::KeepExisting},
        {"close box", [](auto& dialog) { dialog.close(); }, ReconcileDecision::KeepExisting},
    };
    for (const auto& [what, press, expected] : cases) {
        const ReconcileQuestion question = Question();
        TReconcileDialog dialog(question, nullptr);
        ShowActive(dialog);
        press(dialog);
        // A mnemonic clicks its button a moment later, as the button is seen to go down.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); })) << what;
        // The decision is read once the dialog has gone, and it must be KeepExisting even where no
        // button was pressed, as with Esc and the close box.
        EXPECT_EQ(dialog.Decision(), expected) << what;
    }
}

TEST_F(ReconcileWindow, AnExistingEntryThatMayNotBeViewedShowsOnlyThat)
{
    ReconcileQuestion question = Question();
    question.mayViewExisting = false;
    TReconcileDialog dialog(question, nullptr);
    ShowActive(dialog);

    EXPECT_EQ(Find<QLabel>(dialog, "existingSummary")->text(), QStringLiteral("No Viewing Rights."));
    EXPECT_EQ(Find<QLabel>(dialog, "existingModified")->text(), QString());
    const auto* text = Find<QPlainTextEdit>(dialog, "existingText");
    EXPECT_TRUE(text->toPlainText().isEmpty());
    // The dialog itself is showing, so a false here means that the text box was hidden and not
    // merely left blank.
    EXPECT_FALSE(text->isVisible());
    // Nothing of it anywhere in the dialog.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("Mar 14"))) << label->objectName().toStdString();
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "incomingText")->toPlainText(),
              QStringLiteral("Budget review, moved"));
}

TEST_F(ReconcileWindow, AnAddressPairShowsNamesLinesAndNumbers)
{
    // These replace the schedule entries from SetUp, which has to happen before Question() reads
    // the optionals.
    existing_ = ReadEntry(AddEntry(EntryType::Address, "", [](EntryBuffers& entry) {
        entry.address.last = "Miller";
        entry.address.first = "Ruth";
        entry.address.line1 = "12 Elm Street";
        entry.address.phones[0].number = "555-0100";
    }));
    incoming_ = ReadEntry(AddEntry(EntryType::Address, "", [](EntryBuffers& entry) {
        entry.address.last = "Miller";
        entry.address.first = "Ruth";
        entry.address.line1 = "14 Oak Road";
        entry.address.phones[0].number = "555-0101";
    }));
    // The differences line follows the bits and not a comparison of the entries: 0x3 gives "Name,
    // Phone" although both names are "Miller, Ruth", and the address lines, which do differ, go
    // unmentioned.
    const ReconcileQuestion question = Question(0x3);
    TReconcileDialog dialog(question, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());

    EXPECT_EQ(Find<QLabel>(dialog, "differences")->text(), QStringLiteral("Name, Phone"));
    EXPECT_EQ(Find<QLabel>(dialog, "existingName")->text(), QStringLiteral("Miller, Ruth"));
    EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "existingAddress")->toPlainText().contains("12 Elm Street"));
    EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "incomingAddress")->toPlainText().contains("14 Oak Road"));
    EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "existingPhones")->toPlainText().contains("555-0100"));
    EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "incomingPhones")->toPlainText().contains("555-0101"));
}

}  // namespace
}  // namespace qv
