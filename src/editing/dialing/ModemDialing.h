#pragma once

#include "storage/userdef/DialSettings.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dialling through a Hayes modem, without the port: the dialog hands in what the port delivers and what the
// user pressed, and carries out what comes back. It never waits itself; where the modem needs a pause, it
// asks for a timer.

namespace qv {

/// The modem's replies that the dialling acts on, as words or, with numeric replies, digits.
enum class ModemReply : std::uint8_t { Ok, Error, NoDialTone, Busy };

/// Finds the modem's replies in what the port delivers. A reply is a line of its own, so the echo of a
/// command, or a number in it, never counts as one. A partial line waits for the rest.
class TReplyReader {
public:
    /// The first reply among the complete lines so far. After a reply, what was delivered is forgotten.
    std::optional<ModemReply> Add(std::string_view bytes);
    void Clear() { pending_.clear(); }

private:
    std::string pending_;
};

/// The commands, each a line: "AT", the command and a carriage return.
std::string InitialisationCommand(const DialSettingsData& settings);
/// The dial string is cut to 115 characters. The ';' after it brings the modem back to commands once it has
/// dialled, so that the user's telephone takes the call.
std::string DialCommand(const DialSettingsData& settings, std::string_view dialString);
std::string HangUpCommand();

/// What the Dialing dialog shows.
enum class DialingStatus : std::uint8_t {
    OpeningPort,  ///< "Initializing port...": before the port is open
    Initialising,
    PortFailed,
    Dialling,
    Dialled,
    DialFailed,
    NoDialTone,
    Busy,
};

std::string StatusText(DialingStatus status);

enum class DialingResult : std::uint8_t { Dialled = 1, Cancelled = 2 };

/// What the dialog is to do now, in this order.
struct DialingActions {
    std::optional<DialingStatus> status;
    bool beep = false;           ///< with the status
    bool buttonReadsOk = false;  ///< the number was dialled: the button now reads "OK"
    std::string send;            ///< to write to the port after flushing it
    /// Start the one timer, replacing any running one; TModemDialing::TimerExpired when it ends.
    std::optional<std::chrono::milliseconds> timer;
    bool dropLines = false;  ///< drop RTS and DTR
    std::optional<DialingResult> end;
};

/// The state of one call. The port is opened and set up first; the modem is then initialised, dials, and is
/// told to hang up once the user has picked up the telephone and pressed the button. An error reply to the
/// initialisation stops there and waits for the button; one to the hang-up ends the dialog. Once dialling has
/// begun the button hangs up, and a second press, or a modem that stays silent after the hang-up, drops the
/// lines and ends the dialog.
class TModemDialing {
public:
    enum class State : std::uint8_t {
        NotStarted,
        Initialising,  ///< the initialisation command is out
        InitFailed,    ///< the modem refused it: only the button is left
        Dialling,      ///< waiting to dial, or the dial command is out
        Dialled,       ///< or the dialling failed; the user hangs up with the button
        HangingUp,
        Done,
    };

    /// The pause before dialling, and before the lines drop at the end.
    static constexpr std::chrono::milliseconds kPause{500};
    /// How long a hang-up waits for the modem's answer.
    static constexpr std::chrono::milliseconds kHangUpWait{3000};

    TModemDialing(const DialSettingsData& settings, std::string dialString);

    /// After opening and setting up the port. A port that could not be opened leaves the dialog to Cancel.
    DialingActions Start(bool portReady);
    DialingActions Received(std::string_view bytes);
    /// A read error counts as an error reply.
    DialingActions ReadFailed();
    /// The dialog's button or Esc (cancelled), or Enter (dialled), deciding the result unless the modem
    /// already has. Until the modem has accepted its initialisation, it ends the dialog at once.
    DialingActions Pressed(DialingResult pressed = DialingResult::Cancelled);
    DialingActions TimerExpired();

    State CurrentState() const { return state_; }
    /// Nothing until the result is decided: dialled once the modem has, else what the first press said.
    std::optional<DialingResult> Result() const { return result_; }

private:
    DialingActions Reply(ModemReply reply);
    DialingActions Initialise();
    DialingActions HangUp();
    DialingActions Finish(bool pause);

    DialSettingsData settings_;
    std::string dialString_;
    TReplyReader reader_;
    State state_ = State::NotStarted;
    bool dialPending_ = false;
    std::optional<DialingResult> result_;
};

}  // namespace qv
