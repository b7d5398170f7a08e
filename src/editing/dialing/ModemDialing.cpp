/*
 * Runs one modem call as a state machine that touches no port or clock itself: each event changes
 * the state and returns the actions for the caller to carry out. Start sends the initialisation;
 * its OK begins a pause, the end of the pause sends the dial command, and a press then hangs up.
 * Received bytes go through the reply reader to Reply, which judges them by the current state. One
 * timer serves all the waits, so TimerExpired tells them apart by state too.
 */
#include "editing/dialing/ModemDialing.h"

#include "resources/Strings.h"

#include <utility>

namespace qv {

namespace {

/// The longest line that can be a reply; anything longer is noise and is dropped.
constexpr std::size_t kLongestReply = 127;
constexpr std::size_t kLongestDialString = 115;

struct ReplyForm {
    std::string_view line;
    ModemReply reply;
};

// Each reply stands here as a word and as a digit; a line that matches none, such as "RING", is
// passed over and the wait goes on.
constexpr ReplyForm kReplies[] = {
    {"OK", ModemReply::Ok},
    {"0", ModemReply::Ok},
    {"ERROR", ModemReply::Error},
    {"4", ModemReply::Error},
    {"NO DIALTONE", ModemReply::NoDialTone},
    {"6", ModemReply::NoDialTone},
    {"BUSY", ModemReply::Busy},
    {"7", ModemReply::Busy},
};

std::optional<ModemReply> ReplyOf(std::string_view line)
{
    for (const auto& [form, reply] : kReplies) {
        if (line == form)
            return reply;
    }
    return std::nullopt;
}

bool EndsLine(char c)
{
    return c == '\r' || c == '\n';
}

std::string Command(std::string_view text)
{
    std::string command = "AT";
    command += text;
    command += '\r';
    return command;
}

}  // namespace

std::optional<ModemReply> TReplyReader::Add(std::string_view bytes)
{
    // A CR LF pair ends two lines, the second one empty, and an empty line matches no form:
    // "\r\nOK\r\n" gives Ok at the CR after the K.
    for (const char c : bytes) {
        if (!EndsLine(c)) {
            pending_ += c;
            if (pending_.size() > kLongestReply)
                pending_.clear();
            continue;
        }
        const std::optional<ModemReply> reply = ReplyOf(pending_);
        pending_.clear();
        if (reply)
            return reply;
    }
    return std::nullopt;
}

std::string InitialisationCommand(const DialSettingsData& settings)
{
    std::string text(settings.modemInitString.View());
    // The registers come after the stored string, so they override an S6 or S11 in it. With "E1",
    // a wait of 4 and a speed value of 70, the line is "ATE1S6=4S11=70" and a carriage return.
    text += "S6=" + std::to_string(settings.dialToneWait);
    text += "S11=" + std::to_string(static_cast<unsigned>(settings.dialingSpeed));
    return Command(text);
}

std::string DialCommand(const DialSettingsData& settings, std::string_view dialString)
{
    std::string text = "D";
    text += settings.dialMode == DialMode::Pulse ? 'P' : 'T';
    // Cutting before the ';' is added keeps the ';' however long the number is.
    text += dialString.substr(0, kLongestDialString);
    text += ';';
    return Command(text);
}

std::string HangUpCommand()
{
    return Command("H0");
}

std::string StatusText(DialingStatus status)
{
    switch (status) {
    case DialingStatus::OpeningPort:
        return "Initializing port...";
    case DialingStatus::Initialising:
        return LoadString(StringId::ModemInitialising);
    case DialingStatus::PortFailed:
        return LoadString(StringId::PortNotInitialised);
    case DialingStatus::Dialling:
        return "Dialing Number...";
    case DialingStatus::Dialled:
        return LoadString(StringId::NumberDialled);
    case DialingStatus::DialFailed:
        return LoadString(StringId::UnableToDial);
    case DialingStatus::NoDialTone:
        return LoadString(StringId::NoDialTone);
    case DialingStatus::Busy:
        return LoadString(StringId::LineBusy);
    }
    return {};
}

TModemDialing::TModemDialing(const DialSettingsData& settings, std::string dialString)
    : settings_(settings), dialString_(std::move(dialString))
{
}

DialingActions TModemDialing::Start(bool portReady)
{
    if (state_ != State::NotStarted)
        return {};  // ended before it began
    // The state stays NotStarted, so the next press ends the dialog without a hang-up.
    if (!portReady)
        return {.status = DialingStatus::PortFailed, .beep = true};
    DialingActions actions = Initialise();
    actions.status = DialingStatus::Initialising;
    return actions;
}

DialingActions TModemDialing::Initialise()
{
    state_ = State::Initialising;
    reader_.Clear();
    return {.send = InitialisationCommand(settings_)};
}

DialingActions TModemDialing::Received(std::string_view bytes)
{
    if (const std::optional<ModemReply> reply = reader_.Add(bytes))
        return Reply(*reply);
    return {};
}

DialingActions TModemDialing::ReadFailed()
{
    // Bytes from before the error must not join later ones into a false reply.
    reader_.Clear();
    return Reply(ModemReply::Error);
}

DialingActions TModemDialing::Reply(ModemReply reply)
{
    const bool ok = reply == ModemReply::Ok;
    switch (state_) {
    case State::Initialising:
        if (!ok) {
            state_ = State::InitFailed;
            return {.status = DialingStatus::PortFailed, .beep = true};
        }
        state_ = State::Dialling;
        // Until the timer sends the dial command, this flag makes Reply ignore whatever arrives,
        // so a stray line is not taken for the answer to it.
        dialPending_ = true;
        return {.status = DialingStatus::Dialling, .timer = kPause};
    case State::Dialling: {
        if (dialPending_)
            return {};  // nothing is asked of the modem yet
        // Failed dialling comes here too, since the button must still hang up; the result then
        // stays open for the press to decide.
        state_ = State::Dialled;
        if (ok) {
            result_ = DialingResult::Dialled;
            return {.status = DialingStatus::Dialled, .beep = true, .buttonReadsOk = true};
        }
        const DialingStatus status = reply == ModemReply::NoDialTone ? DialingStatus::NoDialTone
                                     : reply == ModemReply::Busy     ? DialingStatus::Busy
                                                                     : DialingStatus::DialFailed;
        return {.status = status, .beep = true};
    }
    case State::HangingUp:
        // A modem that refuses to hang up is hung up by dropping its lines.
        return Finish(ok);
    case State::NotStarted:
    case State::InitFailed:
    case State::Dialled:  // no command is out: a stray reply
    case State::Done:
        break;
    }
    return {};
}

DialingActions TModemDialing::Pressed(DialingResult pressed)
{
    // A result once set is kept: after a successful dialling, a Cancelled press still ends with
    // Dialled.
    if (!result_)
        result_ = pressed;
    switch (state_) {
    case State::NotStarted:
    case State::Initialising:
    case State::InitFailed:
        state_ = State::Done;
        return {.end = result_};
    case State::Dialling:
    case State::Dialled:
        return HangUp();
    case State::HangingUp:
    case State::Done:
        return Finish(false);
    }
    return {};
}

DialingActions TModemDialing::HangUp()
{
    state_ = State::HangingUp;
    // A press during the pause thus calls off the dialling that was still to come.
    dialPending_ = false;
    reader_.Clear();
    return {.send = HangUpCommand(), .timer = kHangUpWait};
}

DialingActions TModemDialing::TimerExpired()
{
    switch (state_) {
    case State::Dialling:
        // Lowering the flag as the command goes out means that a further expiry cannot dial twice.
        if (!std::exchange(dialPending_, false))
            return {};
        reader_.Clear();
        return {.send = DialCommand(settings_, dialString_)};
    case State::HangingUp:  // the modem is silent
    case State::Done:
        return Finish(false);
    case State::NotStarted:
    case State::Initialising:
    case State::InitFailed:
    case State::Dialled:
        break;
    }
    return {};
}

DialingActions TModemDialing::Finish(bool pause)
{
    // Being Done already during the pause lets its expiry, or an impatient press, come back here
    // with false and drop the lines.
    state_ = State::Done;
    if (pause)
        return {.timer = kPause};
    return {.dropLines = true, .end = result_.value_or(DialingResult::Cancelled)};
}

}  // namespace qv
