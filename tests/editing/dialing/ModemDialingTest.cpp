/*
 * Drives the modem reply parser, the command builders and the dialing state machine without a
 * modem or a clock. Received bytes, button presses and expired timers are plain calls, and each
 * returns DialingActions saying what to send, show, time or end. A full call runs: initialise, OK,
 * pause, dial, reply, press, ATH0, OK, pause, lines dropped. The fixture's Step() collects what
 * was sent and shown, so a test can check one step or the whole call.
 */
#include "editing/dialing/ModemDialing.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using namespace std::chrono_literals;
using State = TModemDialing::State;

// The command texts expected below follow from these settings, for example S6=2, S11=70 and tone
// dialing.
DialSettingsData Factory()
{
    DialSettingsData settings;
    settings.SetFactorySettings();
    return settings;
}

TEST(ReplyReader, TakesOnlyWholeLinesAsReplies)
{
    // The pieces arrive one by one, as from a port, and only the last may complete a reply. Words
    // and digits mean the same: "OK" or "0". A line counts once its carriage return is in and only
    // if it matches exactly, so "ok", " OK" and an overlong line of zeros give nothing. RING and
    // NO CARRIER are not reported either.
    const struct {
        std::vector<std::string> pieces;
        std::optional<ModemReply> expected;
    } cases[] = {
        {{"\r\nOK\r\n"}, ModemReply::Ok},
        {{"0\r"}, ModemReply::Ok},
        {{"\r\nO", "K", "\r\n"}, ModemReply::Ok},
        {{"\r\nNO DIALTONE\r\n"}, ModemReply::NoDialTone},
        {{"6\r"}, ModemReply::NoDialTone},
        {{"\r\nBUSY\r\n"}, ModemReply::Busy},
        {{"7\r"}, ModemReply::Busy},
        {{"\r\nERROR\r\n"}, ModemReply::Error},
        {{"4\r"}, ModemReply::Error},
        // The echo of a command ends in digits and a carriage return, and is no reply.
        {{"ATQ0E0V0X4S6=2S11=70\r"}, std::nullopt},
        {{"ATDT555-1234;\r", "0\r"}, ModemReply::Ok},
        {{"ATH0\r\r\nOK\r\n"}, ModemReply::Ok},
        {{"\r\nOK"}, std::nullopt},
        {{"\r\nRING\r\n", "\r\nNO CARRIER\r\n"}, std::nullopt},
        {{"\r\nok\r\n", " OK\r"}, std::nullopt},
        {{std::string(200, '0'), "\r"}, std::nullopt},
    };
    for (const auto& [pieces, expected] : cases) {
        // The reader keeps an unfinished line between calls, so each case needs a fresh one.
        TReplyReader reader;
        std::optional<ModemReply> reply;
        for (const std::string& piece : pieces) {
            // The next Add() overwrites reply, so a premature one would otherwise go unnoticed.
            EXPECT_FALSE(reply) << "a reply before the last piece of " << testing::PrintToString(pieces);
            reply = reader.Add(piece);
        }
        EXPECT_EQ(reply, expected) << testing::PrintToString(pieces);
    }
}

TEST(ReplyReader, ForgetsWhatCameWithAReply)
{
    TReplyReader reader;
    // The first reply wins and the rest of the same bytes is thrown away. If BUSY were kept, it
    // could pass for the answer to the next command.
    EXPECT_EQ(reader.Add("\r\nOK\r\n\r\nBUSY\r\n"), ModemReply::Ok);
    EXPECT_EQ(reader.Add("\r\n"), std::nullopt);
}

TEST(ModemCommands, AreHayesCommandLines)
{
    DialSettingsData settings = Factory();
    EXPECT_EQ(InitialisationCommand(settings), "ATQ0E0V0X4S6=2S11=70\r");
    EXPECT_EQ(DialCommand(settings, "9,1415-555-1234"), "ATDT9,1415-555-1234;\r");
    EXPECT_EQ(HangUpCommand(), "ATH0\r");

    // The user's own string takes the place of Q0E0V0X4, while S6 and S11 still follow from the
    // wait and the speed.
    ASSERT_TRUE(settings.modemInitString.Assign("&F"));
    settings.dialToneWait = 255;
    settings.dialingSpeed = DialingSpeed::Slow;
    settings.dialMode = DialMode::Pulse;
    EXPECT_EQ(InitialisationCommand(settings), "AT&FS6=255S11=255\r");
    // The number is cut to 115 digits, not the finished line, so the closing semicolon and
    // carriage return survive: 4 + 115 + 2 = 121 characters.
    EXPECT_EQ(DialCommand(settings, std::string(120, '5')), "ATDP" + std::string(115, '5') + ";\r");
    settings.dialMode = DialMode{0};
    EXPECT_EQ(DialCommand(settings, "5"), "ATDT5;\r") << "a stored mode that is neither dials tone";
}

/// Plays one call: what the modem says, what the user does, and the time passing.
class ModemDialingTest : public testing::Test {
protected:
    // Every action has to pass through here, or sent, shown and beeps miss a step.
    DialingActions Step(DialingActions actions)
    {
        sent += actions.send;
        if (actions.status)
            shown.push_back(StatusText(*actions.status));
        beeps += actions.beep ? 1 : 0;
        return actions;
    }
    DialingActions Start() { return Step(dialing.Start(true)); }
    DialingActions Modem(std::string_view bytes) { return Step(dialing.Received(bytes)); }
    DialingActions Press() { return Step(dialing.Pressed()); }
    DialingActions Time() { return Step(dialing.TimerExpired()); }

    /// Up to the dial command, with the modem's echo of the initialisation.
    void DialOut()
    {
        // The order is fixed: the dial command goes out only when the pause after OK has expired,
        // not with the OK itself.
        Start();
        EXPECT_EQ(Modem("ATQ0E0V0X4S6=2S11=70\r").timer, std::nullopt) << "the echo is no OK";
        EXPECT_EQ(Modem("\r\nOK\r\n").timer, TModemDialing::kPause);
        EXPECT_EQ(Time().send, "ATDT555-1234;\r");
    }

    // Tests that play several calls assign a new machine here. The records below then keep growing
    // unless the test clears them.
    TModemDialing dialing{Factory(), "555-1234"};
    std::string sent;
    std::vector<std::string> shown;
    int beeps = 0;
};

TEST_F(ModemDialingTest, DialsAndHangsUpOnceTheUserHasTheLine)
{
    DialOut();
    const DialingActions dialled = Modem("0\r");
    EXPECT_TRUE(dialled.buttonReadsOk);
    // The result is settled as soon as the modem accepts the dial command, though the dialog stays
    // open until the hang-up is over.
    EXPECT_EQ(dialing.Result(), DialingResult::Dialled);

    EXPECT_EQ(Press().timer, TModemDialing::kHangUpWait);
    // This echo ends in "0" and a carriage return, just like the numeric OK. Only reading whole
    // lines tells them apart.
    EXPECT_FALSE(Modem("ATH0\r").timer) << "the echo of the hang-up is no OK either";
    const DialingActions ok = Modem("0\r");
    EXPECT_EQ(ok.timer, TModemDialing::kPause);
    EXPECT_FALSE(ok.end) << "the lines drop after a pause";
    const DialingActions end = Time();
    EXPECT_TRUE(end.dropLines);
    EXPECT_EQ(end.end, DialingResult::Dialled);

    EXPECT_EQ(sent, "ATQ0E0V0X4S6=2S11=70\rATDT555-1234;\rATH0\r");
    EXPECT_THAT(shown,
                testing::ElementsAre("Initializing...", "Dialing Number...", "Number Dialed Successfully"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(ModemDialingTest, SaysWhyTheLineCouldNotBeHadAndHangsUpAtThePress)
{
    const struct {
        const char* reply;
        const char* shown;
    } cases[] = {
        {"\r\nBUSY\r\n", "Busy..."},
        {"7\r", "Busy..."},
        {"\r\nNO DIALTONE\r\n", "No dial tone detected."},
        {"\r\nERROR\r\n", "Unable to dial."},
    };
    for (const auto& [reply, text] : cases) {
        dialing = TModemDialing(Factory(), "555-1234");
        // The fixture lives through the whole loop, so the records of the previous case must go
        // first.
        sent.clear();
        shown.clear();
        beeps = 0;
        DialOut();
        Modem(reply);
        EXPECT_EQ(shown.back(), text);
        EXPECT_EQ(beeps, 1);
        // Dialled as a state means that the modem has answered the dial command, even with BUSY.
        // Success or failure shows in the result.
        EXPECT_EQ(dialing.CurrentState(), State::Dialled);
        EXPECT_TRUE(Modem("\r\nOK\r\n").send.empty()) << "a stray reply dials nothing again";
        Press();
        Modem("\r\nOK\r\n");
        EXPECT_EQ(Time().end, DialingResult::Cancelled) << reply;
        EXPECT_EQ(sent, "ATQ0E0V0X4S6=2S11=70\rATDT555-1234;\rATH0\r") << reply;
    }
}

TEST_F(ModemDialingTest, EnterHangsUpAsDoneWithTheCall)
{
    DialOut();
    Modem("\r\nBUSY\r\n");
    // The result passed with the press replaces the one the call had, so a busy line ends as
    // Dialled instead of Cancelled.
    EXPECT_EQ(Step(dialing.Pressed(DialingResult::Dialled)).send, "ATH0\r");
    Modem("0\r");
    EXPECT_EQ(Time().end, DialingResult::Dialled);
}

TEST_F(ModemDialingTest, ARefusedInitialisationWaitsForTheButtonWithoutRetrying)
{
    Start();
    const DialingActions refused = Modem("\r\nERROR\r\n");
    EXPECT_EQ(shown.back(), "Unable to initialize port.");
    EXPECT_TRUE(refused.beep);
    EXPECT_TRUE(Modem("\r\nERROR\r\n").send.empty());
    EXPECT_TRUE(Modem("\r\nOK\r\n").send.empty());
    // Nothing was dialled, so the press ends the dialog at once and no ATH0 is sent.
    EXPECT_EQ(Press().end, DialingResult::Cancelled);
    EXPECT_EQ(sent, "ATQ0E0V0X4S6=2S11=70\r");
}

TEST_F(ModemDialingTest, ASilentModemNeverKeepsTheDialogOpen)
{
    // Before it answered the initialisation, the button ends the dialog at once.
    Start();
    EXPECT_EQ(Press().end, DialingResult::Cancelled);

    // After the dial command, the hang-up waits a little, and a second press waits no longer.
    dialing = TModemDialing(Factory(), "555-1234");
    DialOut();
    EXPECT_FALSE(Press().end);
    // The modem has still not answered ATH0. The second press does what the expired hang-up timer
    // does below.
    const DialingActions again = Press();
    EXPECT_TRUE(again.dropLines);
    EXPECT_EQ(again.end, DialingResult::Cancelled);

    dialing = TModemDialing(Factory(), "555-1234");
    DialOut();
    Press();
    const DialingActions timeout = Time();
    EXPECT_TRUE(timeout.dropLines);
    EXPECT_EQ(timeout.end, DialingResult::Cancelled);

    // A press during the pause before dialling sends no dial command after it.
    dialing = TModemDialing(Factory(), "555-1234");
    // sent still holds the earlier calls, and the last check compares the whole text.
    sent.clear();
    Start();
    Modem("0\r");
    EXPECT_EQ(Press().send, "ATH0\r");
    // The timer now belongs to the hang-up. If it still counted as the pause, the dial command
    // would go out here.
    Time();
    EXPECT_EQ(sent, "ATQ0E0V0X4S6=2S11=70\rATH0\r");
}

TEST_F(ModemDialingTest, ARefusedHangUpDropsTheLinesAndEnds)
{
    DialOut();
    Modem("0\r");
    Press();
    const DialingActions refused = Modem("4\r");
    EXPECT_TRUE(refused.dropLines);
    // The refusal concerns only the hang-up, so the result of the accepted dial command stands.
    EXPECT_EQ(refused.end, DialingResult::Dialled);
    EXPECT_EQ(sent, "ATQ0E0V0X4S6=2S11=70\rATDT555-1234;\rATH0\r") << "ATH0 is not sent again";
}

TEST_F(ModemDialingTest, APortThatCannotBeOpenedWaitsForCancel)
{
    // False reports that the port did not open, so there is no modem to initialise and no timer to
    // wait for.
    const DialingActions failed = Step(dialing.Start(false));
    EXPECT_THAT(shown, testing::ElementsAre("Unable to initialize port."));
    EXPECT_TRUE(failed.beep);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Press().end, DialingResult::Cancelled);
}

}  // namespace
}  // namespace qv
