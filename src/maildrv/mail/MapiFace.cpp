// The simple face: a logon that checks the login, and sends that name their recipients at once.

#include "maildrv/mail/Composer.h"
#include "maildrv/mail/Core.h"
#include "maildrv/mail/Message.h"
#include "maildrv/mail/Smtp.h"
#include "maildrv/mail/qvmail.h"

#include <map>
#include <vector>

namespace qv::mail {
namespace {

// The state that logon, logoff and send share. A login stays here, password included, from a
// successful logon to its logoff, because each send signs in to the server again with it.
struct TFace {
    std::uint32_t lastHandle = 0;
    std::map<std::uint32_t, TSmtpLogin> sessions;
    // 0 means none, which works because 0 is never handed out as a handle.
    std::uint32_t latest = 0;  ///< the session that session 0 stands for
};

TFace face;

// Folds the mail results into the fewer codes of this face. A bad certificate or missing
// encryption counts as a network failure, and a stop by the host looks the same as a server that
// is not set up.
uint32_t ResultOf(SmtpResult result)
{
    switch (result) {
    case SmtpResult::Done:
        return QVMAPI_DONE;
    case SmtpResult::NotSetUp:
        return QVMAPI_FAILURE;
    case SmtpResult::ServerDown:
    case SmtpResult::Certificate:
    case SmtpResult::NoEncryption:
        return QVMAPI_NETWORK_FAILURE;
    case SmtpResult::LoginRefused:
        return QVMAPI_LOGON_FAILED;
    case SmtpResult::RecipientRefused:
        return QVMAPI_UNKNOWN_RECIPIENT;
    case SmtpResult::ServerRefused:
        return QVMAPI_FAILURE;
    case SmtpResult::NoMemory:
        return QVMAPI_NO_MEMORY;
    case SmtpResult::Stopped:
        return QVMAPI_FAILURE;
    }
    return QVMAPI_FAILURE;
}

/// The message's addresses, or the result that refuses them.
uint32_t CollectRecipients(const QvMapiMessage& message, std::vector<std::string>& addresses)
{
    // A null list with a count of 0 passes and yields no addresses; whether that is acceptable is
    // left to the caller.
    if (message.recipientCount > 0 && message.recipients == nullptr)
        return QVMAPI_INVALID_RECIPIENTS;
    for (uint32_t i = 0; i < message.recipientCount; ++i) {
        const QvMapiRecipient& recipient = message.recipients[i];
        if (recipient.recipientClass != QVMAPI_TO)
            return QVMAPI_BAD_RECIPIENT_TYPE;
        // The name stands in only for a null address. An empty address string is still taken, and
        // then refused by the check.
        const char* address = recipient.address != nullptr ? recipient.address : recipient.name;
        if (address == nullptr || !IsSafeAddress(address))
            return QVMAPI_INVALID_RECIPIENTS;
        addresses.emplace_back(address);
    }
    return QVMAPI_DONE;
}

}  // namespace
}  // namespace qv::mail

using namespace qv::mail;

// The login is tried on the server first and stored only when that succeeds, so a failed logon
// leaves neither a session nor a changed latest one.
uint32_t MAPILogon(uintptr_t /*uiParam*/, const char* name, const char* password, uint32_t /*flags*/,
                   uint32_t /*reserved*/, uint32_t* session)
{
    return Guarded<uint32_t>(QVMAPI_NO_MEMORY, [&]() -> uint32_t {
        if (session == nullptr)
            return QVMAPI_FAILURE;
        const TMailSettings settings = ReadMailSettings();
        TSmtpLogin login{settings.server, settings.caFile, name ? name : "", password ? password : ""};
        // A name without a password is refused before the server is contacted. An empty name goes
        // on, and the connection is then made without credentials.
        if (!login.name.empty() && login.password.empty())
            return QVMAPI_LOGON_FAILED;
        if (const TSmtpOutcome outcome = CheckLogin(login); outcome.result != SmtpResult::Done)
            return ResultOf(outcome.result);
        *session = ++face.lastHandle == 0 ? ++face.lastHandle : face.lastHandle;
        face.sessions.emplace(*session, std::move(login));
        face.latest = *session;
        return QVMAPI_DONE;
    });
}

uint32_t MAPILogoff(uint32_t session, uintptr_t /*uiParam*/, uint32_t /*flags*/, uint32_t /*reserved*/)
{
    if (face.sessions.erase(session) == 0)
        return QVMAPI_INVALID_SESSION;
    // No older session takes over: after logons 1 and 2 and a logoff of 2, a send with session 0
    // fails although 1 is still open.
    if (face.latest == session)
        face.latest = 0;
    return QVMAPI_DONE;
}

uint32_t MAPISendMail(uint32_t session, uintptr_t /*uiParam*/, const QvMapiMessage* message, uint32_t flags,
                      uint32_t /*reserved*/)
{
    return Guarded<uint32_t>(QVMAPI_NO_MEMORY, [&]() -> uint32_t {
        if (message == nullptr)
            return QVMAPI_INVALID_MESSAGE;
        TMailMessage mail;
        if (const uint32_t refusal = CollectRecipients(*message, mail.to); refusal != QVMAPI_DONE)
            return refusal;
        mail.subject = message->subject ? message->subject : "";
        mail.text = message->noteText ? message->noteText : "";
        if (!IsSafeSubject(mail.subject))
            return QVMAPI_INVALID_MESSAGE;

        // The dialog comes before the session lookup, so it needs no logon, no sender and no
        // recipient.
        if (flags & QVMAPI_SEND_DIALOG) {
            switch (OpenComposer(mail.to, mail.subject, mail.text)) {
            case ComposerResult::Opened:
                return QVMAPI_DONE;
            case ComposerResult::BadAddress:
            case ComposerResult::AddressNotAscii:
                return QVMAPI_INVALID_RECIPIENTS;
            case ComposerResult::BadSubject:
                return QVMAPI_INVALID_MESSAGE;
            case ComposerResult::Failed:
                break;
            }
            return QVMAPI_FAILURE;
        }

        // With no latest session this looks for handle 0, which is never in the map, and the send
        // ends as a failed logon.
        const auto found = face.sessions.find(session == 0 ? face.latest : session);
        if (found == face.sessions.end())
            return session == 0 ? QVMAPI_LOGON_FAILED : QVMAPI_INVALID_SESSION;
        const TSmtpLogin& login = found->second;
        // Settings are read again for each send, so a new From counts at once, while the server
        // and CA file remain those of the logon.
        const auto sender = SenderFor(ReadMailSettings(), login.name);
        if (!sender)
            return QVMAPI_FAILURE;
        if (mail.to.empty())
            return QVMAPI_INVALID_RECIPIENTS;
        mail.from = *sender;
        return ResultOf(SendMail(login, mail).result);
    });
}
