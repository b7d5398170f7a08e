#pragma once

#include "maildrv/mail/Message.h"

#include <string>

namespace qv::mail {

enum class SmtpResult {
    Done,
    NotSetUp,
    ServerDown,
    Certificate,
    NoEncryption,
    LoginRefused,
    RecipientRefused,
    ServerRefused,
    NoMemory,
    Stopped,  ///< the host's keep-alive asked to stop
};

struct TSmtpOutcome {
    SmtpResult result = SmtpResult::Done;
    std::string serverReply;  ///< what the server said last when it refused, else empty
};

/// Overwrites all that the string holds, not only what it shows, in stores the compiler may not leave out,
/// and empties it.
void Wipe(std::string& secret);

/// Where and as whom to send. Every copy wipes its password when it goes.
struct TSmtpLogin {
    ~TSmtpLogin() { Wipe(password); }

    std::string server;  ///< a [MAIL] Server value
    std::string caFile;
    std::string name;  ///< code page 1252, as is the password
    std::string password;
};

// While they wait for the server, both call the host's keep-alive (TWait), and break off when it says stop.

/// Connects, says hello, takes up TLS and logs in, then parts again: a wrong password shows here.
TSmtpOutcome CheckLogin(const TSmtpLogin& login);

/// One message to all its recipients in one transaction; a refused recipient fails it all. Nothing is tried a
/// second time. The message's addresses and subject must be safe (Message.h).
TSmtpOutcome SendMail(const TSmtpLogin& login, const TMailMessage& message);

}  // namespace qv::mail
