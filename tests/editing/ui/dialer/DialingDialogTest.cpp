/*
 * Runs the phone dialer and its dialing dialog against a scripted modem: the tests press keys and
 * buttons, wait for the bytes the dialog sends, and answer as a modem would. A call passes through
 * three commands, settings, dialling and hang-up, and the next is expected only after the modem's
 * answer or the user's action. The fixture points the port at the pseudo-terminal and stores the
 * dial settings before a dialog opens. What the modem hears adds up until it is told to forget, so
 * expectations list the commands from the first one on.
 */
#include "editing/ui/dialer/DialingDialog.h"

#include "DialerSetup.h"
#include "PtyModem.h"
#include "editing/dialing/DialCodes.h"
#include "editing/ui/dialer/PhoneDialerDialog.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

// The dialer against a modem played on a pseudo-terminal, byte for byte.

namespace qv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;

// V0 asks for results as numbers, so a modem that obeys answers 0 for OK, 6 for no dial tone and 7
// for busy. The tests also answer in words, as the dialog has to understand both.
constexpr std::string_view kInit = "ATQ0E0V0X4S6=2S11=70\r";
constexpr std::string_view kHangUp = "ATH0\r";

std::string Transcript(std::initializer_list<std::string_view> commands)
{
    std::string all;
    for (const std::string_view command : commands)
        all += command;
    return all;
}

class DialerTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        ASSERT_FALSE(modem_.Device().empty()) << "no pseudo-terminal";
        // An ASSERT inside a helper only leaves that helper; the wrapper makes its failure end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(test::NameDialPort(modem_.Device()));
        ASSERT_NO_FATAL_FAILURE(test::WriteDialSettings(settings_));
    }

    QLabel* Status(const QWidget& dialing) { return Find<QLabel>(dialing, "status"); }
    // The button keeps its object name "cancel" even after its text has changed to "OK".
    QPushButton* Button(const QWidget& dialing) { return Find<QPushButton>(dialing, "cancel"); }

    bool Shows(const QWidget& dialing, const char* text)
    {
        // The wait runs the event loop, which the dialog needs to receive the modem's answer; a
        // plain comparison would come too early.
        return QTest::qWaitFor([&] { return Status(dialing)->text() == QLatin1String(text); });
    }

    /// Until the modem has the dial command for this dial string.
    void DialOut(TDialingDialog& dialing, std::string_view dialCommand)
    {
        ShowActive(dialing);
        ASSERT_TRUE(modem_.Hears(kInit)) << testing::PrintToString(modem_.Heard());
        // The dial command may follow only once the modem has accepted its settings.
        modem_.Say("\r\nOK\r\n");
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, dialCommand}))) << testing::PrintToString(modem_.Heard());
    }

    test::TPtyModem modem_;
    DialSettingsData settings_;
};

TEST_F(DialerTest, ACallGoesOutWithItsDialCodeAndHangsUpWhenTheUserHasTheLine)
{
    TDialCodes codes;
    ASSERT_TRUE(codes.Load());
    TPhoneDialerDialog dialer(codes, "", nullptr);
    ShowActive(dialer);
    auto* number = Find<QLineEdit>(dialer, "number");
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClicks(number, QStringLiteral("415-555-12"));
    // The last two digits come from the keypad, so typed and clicked digits must end up in the
    // same field, in order.
    QTest::mouseClick(Find<QPushButton>(dialer, "key3"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(dialer, "key4"), Qt::LeftButton);
    auto* code = Find<QComboBox>(dialer, "dialCode");
    EXPECT_EQ(code->currentText(), QStringLiteral("Default Dial Code"));
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Down);
    EXPECT_EQ(code->currentText(), QStringLiteral("Outside"));

    // The code "Outside" puts "9," in front, and the 1 is added because 415 is not the local area
    // code 212. The closing semicolon returns the modem to command mode after dialling, so it can
    // answer OK and still take the hang-up.
    const std::string dial = "ATDT9,1415-555-1234;\r";
    // This must be in place before OK is clicked below, because the whole call, up to the closing
    // of the dialing dialog, takes place during that click.
    TWhenShown modem("dialing", [&](QWidget* dialing) {
        EXPECT_EQ(static_cast<QWidget*>(dialing->parent()), &dialer);
        ASSERT_TRUE(modem_.Hears(kInit));
        // The echoed command arrives ahead of the OK and must not be taken for the answer.
        modem_.Say("ATQ0E0V0X4S6=2S11=70\r\r\nOK\r\n");  // a modem that echoes
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, dial})));
        EXPECT_EQ(Status(*dialing)->text(), QStringLiteral("Dialing Number..."));
        modem_.Say("ATDT9,1415-555-1234;\r\r\nOK\r\n");
        ASSERT_TRUE(Shows(*dialing, "Number Dialed Successfully"));
        EXPECT_EQ(Button(*dialing)->text(), QStringLiteral("OK"));
        QTest::mouseClick(Button(*dialing), Qt::LeftButton);
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, dial, kHangUp})));
        EXPECT_TRUE(dialing->isVisible()) << "until the modem has hung up";
        modem_.Say("ATH0\r\r\nOK\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialing->isVisible(); }));
    });
    QTest::mouseClick(OkButton(dialer), Qt::LeftButton);
    ASSERT_TRUE(modem.Ran());
    EXPECT_FALSE(dialer.isVisible()) << "a call that went out closes the dialer";
    EXPECT_EQ(dialer.result(), QDialog::Accepted);
    EXPECT_EQ(modem_.Heard(), Transcript({kInit, dial, kHangUp}));

    const auto last = ReadLastNumber();
    ASSERT_TRUE(last);
    // The number is kept as typed, without the 9 and the 1, and its code separately.
    EXPECT_EQ(last->number, "415-555-1234");
    EXPECT_EQ(last->code, kFirstPersonalDialCode);
}

TEST_F(DialerTest, ABusyLineOrNoDialToneIsShownUntilTheUserHangsUp)
{
    const struct {
        const char* reply;
        const char* shown;
    } cases[] = {
        {"\r\nBUSY\r\n", "Busy..."},
        {"7\r", "Busy..."},
        {"\r\nNO DIALTONE\r\n", "No dial tone detected."},
        {"6\r", "No dial tone detected."},
    };
    for (const auto& [reply, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(reply));
        // The modem and the recorded beeps outlive each case. Without clearing them, the second
        // "Busy..." could pass on the beep of the first, and the transcripts would run together.
        modem_.Forget();
        user_.beeps.clear();
        TDialingDialog dialing(settings_, "555-1234", nullptr);
        DialOut(dialing, "ATDT555-1234;\r");
        modem_.Say(reply);
        ASSERT_TRUE(Shows(dialing, shown));
        EXPECT_THAT(user_.beeps, Contains(shown));
        // The text stays "Cancel" here, unlike after a call that went out, and the result is
        // Cancelled too.
        EXPECT_EQ(Button(dialing)->text(), QStringLiteral("Cancel"));

        QTest::keyClick(&dialing, Qt::Key_Escape);
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, "ATDT555-1234;\r", kHangUp})));
        // The bare number 0 counts as OK and ends the hang-up.
        modem_.Say("0\r");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialing.isVisible(); }));
        EXPECT_EQ(dialing.Result(), DialingResult::Cancelled);
        EXPECT_EQ(modem_.Heard(), Transcript({kInit, "ATDT555-1234;\r", kHangUp}));
    }
}

TEST_F(DialerTest, ASilentModemIsHungUpByItsLines)
{
    // Before the modem answered anything, the button closes at once.
    {
        TDialingDialog dialing(settings_, "555-1234", nullptr);
        ShowActive(dialing);
        ASSERT_TRUE(modem_.Hears(kInit));
        QTest::mouseClick(Button(dialing), Qt::LeftButton);
        // Checked without waiting: with no answer from the modem so far, there is no hang-up to
        // wait for.
        EXPECT_FALSE(dialing.isVisible());
    }
    // After the dial command, the hang-up waits only a little for an answer.
    {
        modem_.Forget();
        TDialingDialog dialing(settings_, "555-1234", nullptr);
        DialOut(dialing, "ATDT555-1234;\r");
        QTest::mouseClick(Button(dialing), Qt::LeftButton);
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, "ATDT555-1234;\r", kHangUp})));
        EXPECT_TRUE(dialing.isVisible());
        // The modem never answers, so the dialog stays open until its own wait runs out; the limit
        // here has to be longer than that wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialing.isVisible(); },
                                    static_cast<int>((TModemDialing::kHangUpWait + 2s).count())));
        EXPECT_EQ(dialing.Result(), DialingResult::Cancelled);
    }
    // And a second press waits no longer.
    {
        modem_.Forget();
        TDialingDialog dialing(settings_, "555-1234", nullptr);
        DialOut(dialing, "ATDT555-1234;\r");
        QTest::mouseClick(Button(dialing), Qt::LeftButton);
        ASSERT_TRUE(modem_.Hears(Transcript({kInit, "ATDT555-1234;\r", kHangUp})));
        QTest::mouseClick(Button(dialing), Qt::LeftButton);
        EXPECT_FALSE(dialing.isVisible());
        // The second press closes the dialog but must not send the hang-up again.
        EXPECT_EQ(modem_.Heard(), Transcript({kInit, "ATDT555-1234;\r", kHangUp}));
    }
}

TEST_F(DialerTest, AModemThatRefusesItsSettingsIsNotAskedAgain)
{
    TDialingDialog dialing(settings_, "555-1234", nullptr);
    ShowActive(dialing);
    ASSERT_TRUE(modem_.Hears(kInit));
    modem_.Say("\r\nERROR\r\n");
    ASSERT_TRUE(Shows(dialing, "Unable to initialize port."));
    // Waiting for twice the pause gives a repeated command time to turn up before the transcript
    // is checked.
    QTest::qWait(2 * static_cast<int>(TModemDialing::kPause.count()));
    EXPECT_EQ(modem_.Heard(), kInit);
    QTest::keyClick(&dialing, Qt::Key_Escape);
    EXPECT_FALSE(dialing.isVisible());
}

TEST_F(DialerTest, APortThatCannotBeOpenedIsSaidAndTheKeyDecidesTheResult)
{
    // Replaces the working port that SetUp stored; the dialogs below are created after this.
    test::NameDialPort(directory_ + "no-such-port");
    // Esc and the button go back to the Phone Dialer; Enter says that the user is done with the call.
    const struct {
        Qt::Key key;
        DialingResult result;
        QDialog::DialogCode code;
    } cases[] = {
        {Qt::Key_Escape, DialingResult::Cancelled, QDialog::Rejected},
        {Qt::Key_Return, DialingResult::Dialled, QDialog::Accepted},
    };
    for (const auto& [key, result, code] : cases) {
        user_.beeps.clear();
        TDialingDialog dialing(settings_, "555-1234", nullptr);
        EXPECT_EQ(Status(dialing)->text(), QStringLiteral("Initializing port..."));
        ShowActive(dialing);
        ASSERT_TRUE(Shows(dialing, "Unable to initialize port."));
        EXPECT_THAT(user_.beeps, Contains("Unable to initialize port."));
        // The key goes to the widget with the focus, as it would from a real keyboard, so the test
        // covers how Enter is handled there too.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(dialing.isVisible());
        EXPECT_EQ(dialing.result(), code);
        // The two results differ in kind: result() is the plain dialog code, while Result() tells
        // the outcome of the call. Enter gives Dialled even though no port was opened.
        EXPECT_EQ(dialing.Result(), result);
    }
}

TEST_F(DialerTest, TheKeypadAndTheLastNumberFillTheNumber)
{
    // Stored before the dialer is created, with a code other than the default, so that fetching it
    // has to change both the number and the code list.
    ASSERT_TRUE(StoreLastNumber("555-0199", kFirstPersonalDialCode));
    TDialCodes codes;
    ASSERT_TRUE(codes.Load());
    TPhoneDialerDialog dialer(codes, "555-0100", nullptr);
    ShowActive(dialer);
    auto* number = Find<QLineEdit>(dialer, "number");
    // The number passed in starts out selected, which is why the first key replaces it.
    EXPECT_EQ(number->selectedText(), QStringLiteral("555-0100"));
    QTest::mouseClick(Find<QPushButton>(dialer, "key9"), Qt::LeftButton);
    EXPECT_EQ(number->text(), QStringLiteral("9")) << "a key types over the selection";
    EXPECT_EQ(QApplication::focusWidget(), number);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return number->text() == QLatin1String("555-0199"); }));
    EXPECT_EQ(Find<QComboBox>(dialer, "dialCode")->currentText(), QStringLiteral("Outside"));
    QTest::mouseClick(Find<QPushButton>(dialer, "keyHash"), Qt::LeftButton);
    // After the last number is fetched, a key adds to it instead of replacing it.
    EXPECT_EQ(number->text(), QStringLiteral("555-0199#"));
}

}  // namespace
}  // namespace qv
