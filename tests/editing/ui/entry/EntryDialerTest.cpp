/*
 * Dials from an address's Phone Dialer form with a pseudo-terminal in place of the modem, and
 * checks the commands sent, the number remembered and the dial codes stored. The fixture names the
 * terminal as the dial port and writes default dial settings before a test opens its dialog. A
 * test then plays both sides: it presses the form's buttons, and a watcher on the dialing window
 * waits for the dialer's commands and says the modem's replies.
 */
#include "../dialer/DialerSetup.h"
#include "../dialer/PtyModem.h"
#include "editing/dialing/DialCodes.h"
#include "editing/ui/entry/EntryDialog.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/fields/PhoneEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gmock/gmock.h>

// The Phone Dialer form of an address, and the dial codes of its phones.

namespace qv {
namespace {

// The combo box of the dialer shows this code as "Outside".
constexpr std::uint8_t kOutside = kFirstPersonalDialCode;

class EntryDialerTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the port and settings are written on top of what it sets
        // up. ASSERT_NO_FATAL_FAILURE is needed because an ASSERT inside a helper only leaves the
        // helper.
        TOpenDatabaseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::NameDialPort(modem_.Device()));
        DialSettingsData settings;
        ASSERT_NO_FATAL_FAILURE(test::WriteDialSettings(settings));
    }

    // The entry and its opened state stay in the fixture, which outlives the dialog a test holds.
    // Both are shared, so a test opens one dialog.
    std::unique_ptr<TEntryDialog> Open(const EditRequest& request)
    {
        return OpenEntryDialog(entry_, opened_, request);
    }

    test::TPtyModem modem_;
    TEntry entry_{session_};
    OpenedEntry opened_;
};

TEST_F(EntryDialerTest, DialsTheChosenPhoneWithItsOwnDialCode)
{
    // The second phone is left empty and does not appear in the list, so a single Down below goes
    // from the first phone to the third.
    const RecordId record = AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) {
        buffers.address.phones[0].number = "555-0100";
        buffers.address.phones[2] = {kOutside, "415-555-0102"};
    });
    const auto dialog = Open({.record = record, .dialer = true});
    auto* code = Find<QComboBox>(*dialog, "dialCode");
    EXPECT_EQ(code->currentText(), QStringLiteral("Default Dial Code"));
    auto* phones = Find<QListWidget>(*dialog, "phones");
    phones->setFocus();
    QTest::keyClick(phones, Qt::Key_Down);
    // Choosing a phone brings its own dial code along with its number. The first phone has none
    // and shows the default.
    EXPECT_EQ(code->currentText(), QStringLiteral("Outside"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "number")->text(), QStringLiteral("415-555-0102"));

    const std::string init = "ATQ0E0V0X4S6=2S11=70\r";
    // The dial code puts "9,1" in front of the number as it is stored, dashes included. In the
    // Hayes command set the closing semicolon returns the modem to command mode after dialing, so
    // it can still take the command to hang up.
    const std::string dial = "ATDT9,1415-555-0102;\r";
    TWhenShown modem("dialing", [&](QWidget* dialing) {
        // Hears() lets the event loop run, which is what allows the dialer to send while this code
        // waits. A reply is said only after its command has been heard in full.
        ASSERT_TRUE(modem_.Hears(init));
        modem_.Say("\r\nOK\r\n");
        // The transcript is never cleared here, so each wait names all that was sent from the
        // start, not just the latest command.
        ASSERT_TRUE(modem_.Hears(init + dial));
        modem_.Say("\r\nOK\r\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Find<QLabel>(*dialing, "status")->text() == "Number Dialed Successfully"; }));
        // Return ends the call: the dialer hangs up, and the window closes once the modem has
        // confirmed.
        QTest::keyClick(dialing, Qt::Key_Return);
        ASSERT_TRUE(modem_.Hears(init + dial + "ATH0\r"));
        modem_.Say("\r\nOK\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialing->isVisible(); }));
    });
    // The whole exchange above takes place within this click, so the watcher must already have run
    // when it returns.
    QTest::mouseClick(Find<QPushButton>(*dialog, "dial"), Qt::LeftButton);
    ASSERT_TRUE(modem.Ran());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), OkButton(*dialog)) << "the call's notes come next";
    EXPECT_TRUE(OkButton(*dialog)->isDefault());
    const auto last = ReadLastNumber();
    ASSERT_TRUE(last);
    // Remembered as it stands in the address, without the prefix. The dial code is kept beside it.
    EXPECT_EQ(last->number, "415-555-0102");
    EXPECT_EQ(last->code, kOutside);
}

TEST_F(EntryDialerTest, TheKeypadTypesOverTheShownNumberAndLeavesEnterToDial)
{
    const RecordId record = AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) {
        buffers.address.phones[0].number = "555-0100";
        buffers.address.phones[2].number = "555-0102";
    });
    const auto dialog = Open({.record = record, .dialer = true});
    auto* number = Find<QLineEdit>(*dialog, "number");
    auto* phones = Find<QListWidget>(*dialog, "phones");
    ASSERT_EQ(QApplication::focusWidget(), phones);
    // The number starts out selected, so 7 replaces it and the star is added behind.
    QTest::mouseClick(Find<QPushButton>(*dialog, "key7"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(*dialog, "keyStar"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("7*")) << "the first key replaces the selected number";
    auto* dial = Find<QPushButton>(*dialog, "dial");
    // The keypad hands the focus to Dial, which is why Enter can dial right after the last key.
    EXPECT_EQ(dialog->focusWidget(), dial);

    // A double click on the phone brings its number back, to be typed over.
    const QRect line = phones->visualItemRect(phones->item(0));
    QTest::mouseClick(phones->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(phones->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(number->text(), QStringLiteral("555-0100"));
    // The double click selected the number again, so this key replaces all of it.
    QTest::mouseClick(Find<QPushButton>(*dialog, "key2"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("2"));
    // Once the user has moved the caret in the number, a key types there.
    number->setFocus();
    // Home puts the caret before the 2. "12" then shows that the key typed at the caret: added at
    // the end it would give "21", and typed over the number just "1".
    QTest::keyClick(number, Qt::Key_Home);
    QTest::mouseClick(Find<QPushButton>(*dialog, "key1"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("12"));

    TWhenShown modem("dialing", [&](QWidget* dialing) {
        ASSERT_TRUE(modem_.Hears("ATQ0E0V0X4S6=2S11=70\r"));
        // Gives up before the modem has answered the first command, so no number is sent.
        QTest::keyClick(dialing, Qt::Key_Escape);
    });
    QTest::keyClick(dial, Qt::Key_Return);
    ASSERT_TRUE(modem.Ran()) << "Enter on Dial dials";
    EXPECT_TRUE(dialog->isVisible());
    const auto last = ReadLastNumber();
    ASSERT_TRUE(last);
    // The number counts as the last one even though the call was broken off before dialing.
    EXPECT_EQ(last->number, "12");
}

TEST_F(EntryDialerTest, AnAddressWithoutPhonesStartsOnAnEmptyNumber)
{
    // Stored before the dialog opens, to show that the form does not fill in the last number
    // unasked.
    ASSERT_TRUE(StoreLastNumber("555-0199", kOutside));
    const RecordId record =
        AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) { buffers.address.last = "Lee"; });
    const auto dialog = Open({.record = record, .dialer = true});
    auto* phones = Find<QListWidget>(*dialog, "phones");
    EXPECT_EQ(phones->count(), 0);
    phones->setFocus();
    // Moving in an empty list must leave the number empty.
    QTest::keyClick(phones, Qt::Key_Down);
    auto* number = Find<QLineEdit>(*dialog, "number");
    EXPECT_TRUE(number->text().isEmpty());

    // Brings back the dial code together with the number.
    QTest::mouseClick(Find<QPushButton>(*dialog, "lastNumber"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("555-0199"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "dialCode")->currentText(), QStringLiteral("Outside"));
}

TEST_F(EntryDialerTest, ThePhonesOfAnAddressDialAndKeepTheirDialCodes)
{
    const RecordId record = AddEntry(EntryType::Address, "", [](EntryBuffers& buffers) {
        buffers.address.last = "Lee";
        // The second phone is the fax: the field, the dial code box and the stored code checked
        // below all belong to it.
        buffers.address.phones[1].number = "555-0101";
    });
    const auto dialog = Open({.record = record});
    // Each phone field offers the Phone Dialer with its number.
    std::string dialled;
    // The hook is global and refers to a variable of this test, so it is cleared once the call has
    // been made.
    TPhoneEdit::gDialer = [&](QWidget*, const std::string& number) { dialled = number; };
    auto* faxPhone = dialog->findChild<TPhoneEdit*>(QStringLiteral("phoneFax"));
    ASSERT_NE(faxPhone, nullptr);
    faxPhone->CmDial();
    TPhoneEdit::gDialer = {};
    EXPECT_EQ(dialled, "555-0101");

    TWhenShown codes("dialCodes", [](QWidget* codesDialog) {
        auto* fax = Find<QComboBox>(*codesDialog, "fax");
        fax->setFocus();
        // One step down from the default is the first personal code.
        QTest::keyClick(fax, Qt::Key_Down);
        QTest::keyClick(OkButton(*codesDialog), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // The dialog need not be up yet when the key press returns, so the test waits for the watcher.
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.Ran(); }));
    // The code chosen in the inner dialog is stored only when the address itself is saved.
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    ASSERT_TRUE(dialog->Saved());
    EXPECT_EQ(ReadEntry(record).buffers.address.phones[1].dialCode, kOutside);
}

}  // namespace
}  // namespace qv
