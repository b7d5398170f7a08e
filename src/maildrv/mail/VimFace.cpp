// The message face: sessions that hold a login, and messages that are built item by item and sent at once.

#include "maildrv/mail/Composer.h"
#include "maildrv/mail/Core.h"
#include "maildrv/mail/Message.h"
#include "maildrv/mail/Smtp.h"
#include "maildrv/mail/qvmail.h"

#include <cstring>
#include <map>

namespace qv::mail {
namespace {

// Answers the drivers' C calls out of one process-wide state, which holds the settings, the logins
// and the unfinished messages under numeric handles. The calls build on each other: start, open a
// session, create a message in it, fill it, send it, close it. Logging in and sending go to the
// SMTP functions, whose results become status numbers. The server's last reply is kept beside the
// failure so that a later call can ask for its words. The interactive send at the end uses no
// handles and goes to the composer instead.
constexpr std::uint32_t kSubjectLimit = 255;
// The name by which a driver knows that the status words below are there for it to show.
constexpr char kProviderName[] = "CCMAIL";

struct TDraft {
    // A handle, not a copy of the login: qvmSendMessage looks the login up when it sends.
    std::uint32_t session = 0;
    TMailMessage message;
};

struct TFace {
    int starts = 0;
    TMailSettings settings;
    std::uint32_t lastHandle = 0;
    std::map<std::uint32_t, TSmtpLogin> sessions;
    std::map<std::uint32_t, TDraft> drafts;
    QvmStatus lastFailure = QVM_OK;
    std::string lastReply;

    // Sessions and drafts draw on one counter. Zero is skipped when it wraps: after 4294967295 the
    // first increment gives 0, and the second gives 1.
    std::uint32_t NewHandle() { return ++lastHandle == 0 ? ++lastHandle : lastHandle; }

    // The pointer leads into the map. It survives the adding and removing of other drafts, but not
    // the closing of this one or of its session.
    TDraft* Draft(std::uint32_t message)
    {
        const auto found = drafts.find(message);
        return found == drafts.end() ? nullptr : &found->second;
    }

    // Keeps the status and the reply as a pair for qvmStatusText. A failure without a reply
    // empties the old one, so that an earlier server's words do not stick to it. Statuses returned
    // without this call, such as QVM_BAD_HANDLE, leave the pair as it was.
    QvmStatus Failed(QvmStatus status, std::string reply = {})
    {
        lastFailure = status;
        lastReply = std::move(reply);
        return status;
    }
};

TFace face;

// The switch has no default, so that a compiler can warn when SmtpResult gains a value that has no
// case here. The return after it serves only a value outside the enumeration.
QvmStatus StatusOf(const TSmtpOutcome& outcome)
{
    switch (outcome.result) {
    case SmtpResult::Done:
        return QVM_OK;
    case SmtpResult::NotSetUp:
        return QVM_NOT_SET_UP;
    case SmtpResult::ServerDown:
        return QVM_SERVER_DOWN;
    case SmtpResult::Certificate:
        return QVM_CERTIFICATE;
    case SmtpResult::NoEncryption:
        return QVM_NO_ENCRYPTION;
    case SmtpResult::LoginRefused:
        return QVM_LOGIN_REFUSED;
    case SmtpResult::RecipientRefused:
        return QVM_RECIPIENT_REFUSED;
    case SmtpResult::ServerRefused:
        return QVM_SERVER_REFUSED;
    case SmtpResult::NoMemory:
        return QVM_NO_MEMORY;
    case SmtpResult::Stopped:
        return QVM_STOPPED;
    }
    return QVM_SERVER_REFUSED;
}

struct TStatusWords {
    QvmStatus status;
    const char* words;
};

// A new status needs a row here, because the provider name promises drivers words for every
// status. Numbers without a row, such as 10, come out as "Unknown status."
constexpr TStatusWords kStatusWords[] = {
    {QVM_OK, "Done."},
    {QVM_NOT_STARTED, "The mail layer was not started."},
    {QVM_NO_MEMORY, "Not enough memory."},
    {QVM_NOT_SET_UP, "No mail server is set up."},
    {QVM_SERVER_DOWN, "The mail server cannot be reached."},
    {QVM_CERTIFICATE, "The mail server's certificate cannot be verified."},
    {QVM_NO_ENCRYPTION, "The mail server offers no encryption."},
    {QVM_BAD_HANDLE, "No such session or message."},
    {QVM_RECIPIENT_REFUSED, "The mail server refused a recipient."},
    {QVM_SERVER_REFUSED, "The mail server refused the message."},
    {QVM_LOGIN_REFUSED, "The mail server refused the name or password."},
    {QVM_BAD_ADDRESS, "An address is not valid."},
    {QVM_BAD_TEXT, "The subject or text is not valid."},
    {QVM_NO_RECIPIENT, "The message has no recipient."},
    {QVM_UNKNOWN_ITEM, "The mail layer does not know that item."},
    {QVM_NO_SENDER, "No sender's address is set up."},
    {QVM_NO_MAIL_PROGRAM, "The mail program could not be started."},
    {QVM_BUFFER_TOO_SMALL, "The buffer is too small."},
    {QVM_ADDRESS_NOT_ASCII, "An address with accented letters cannot be sent to."},
    {QVM_STOPPED, "Sending was stopped."},
    {QVM_NO_PASSWORD, "A password is needed."},
    {QVM_LEFT_UNSENT, "The message was not sent."},
};

const char* StatusWords(QvmStatus status)
{
    for (const auto& [number, words] : kStatusWords)
        if (number == status)
            return words;
    return "Unknown status.";
}

}  // namespace
}  // namespace qv::mail

using namespace qv::mail;

QvmStatus qvmStart(void)
{
    // A server that is not set up shows at the login, so that the failure stays there to be put in words.
    return Guarded<QvmStatus>(QVM_NO_MEMORY, []() -> QvmStatus {
        // Read before the count goes up, so that an exception here leaves no start to be stopped.
        // A nested start reads the settings anew; sessions already open keep the login they were
        // made with.
        face.settings = ReadMailSettings();
        ++face.starts;
        return QVM_OK;
    });
}

QvmStatus qvmStop(void)
{
    if (face.starts == 0)
        return QVM_NOT_STARTED;
    // Only the last stop clears: after two starts, the first stop leaves 1 and the handles stay
    // good. Clearing the sessions destroys their logins, which wipes the passwords. The handle
    // counter runs on, so a later start does not begin again at 1.
    if (--face.starts == 0) {
        face.drafts.clear();
        face.sessions.clear();
    }
    return QVM_OK;
}

QvmStatus qvmQueryCapability(int32_t capability, uint16_t size, void* result)
{
    if (face.starts == 0)
        return QVM_NOT_STARTED;
    if (result == nullptr)
        return QVM_BUFFER_TOO_SMALL;
    switch (capability) {
    case QVM_CAP_SUBJECT_LIMIT:
        if (size < sizeof kSubjectLimit)
            return QVM_BUFFER_TOO_SMALL;
        // Copied as bytes, since nothing says that the caller's buffer is aligned for a 32-bit
        // number.
        std::memcpy(result, &kSubjectLimit, sizeof kSubjectLimit);
        return QVM_OK;
    case QVM_CAP_PROVIDER:
        return CopyOut(kProviderName, static_cast<char*>(result), size) ? QVM_OK : QVM_BUFFER_TOO_SMALL;
    default:
        return QVM_UNKNOWN_ITEM;
    }
}

QvmStatus qvmDefaultSession(uint16_t pathSize, char* path, uint16_t nameSize, char* name)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        if (face.starts == 0)
            return QVM_NOT_STARTED;
        const std::string user = face.settings.user.empty() ? AccountName() : face.settings.user;
        // The server may be empty here and still give QVM_OK. When the path does not fit, the name
        // is not tried.
        if (!CopyOut(face.settings.server, path, pathSize) || !CopyOut(user, name, nameSize))
            return QVM_BUFFER_TOO_SMALL;
        return QVM_OK;
    });
}

QvmStatus qvmOpenSession(const char* path, const char* name, const char* password, int32_t /*version*/,
                         int32_t /*charset*/, uint32_t* session)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        if (face.starts == 0)
            return QVM_NOT_STARTED;
        if (session == nullptr || path == nullptr)
            return QVM_BUFFER_TOO_SMALL;
        TSmtpLogin login{path, face.settings.caFile, name ? name : "", password ? password : ""};
        // A name without a password fails before the server is contacted. With both empty the
        // check goes on, as a login without a name.
        if (!login.name.empty() && login.password.empty())
            return face.Failed(QVM_NO_PASSWORD);
        const TSmtpOutcome outcome = CheckLogin(login);
        if (outcome.result != SmtpResult::Done)
            return face.Failed(StatusOf(outcome), outcome.serverReply);
        *session = face.NewHandle();
        // TSmtpLogin declares a destructor and so has no move constructor: in spite of std::move
        // this copies. The local login then wipes its own password when the lambda ends.
        face.sessions.emplace(*session, std::move(login));
        return QVM_OK;
    });
}

QvmStatus qvmCloseSession(uint32_t session)
{
    if (face.sessions.erase(session) == 0)
        return QVM_BAD_HANDLE;
    // Drafts must not outlive their session, because qvmSendMessage takes for granted that the
    // session of a draft is there.
    std::erase_if(face.drafts, [&](const auto& draft) { return draft.second.session == session; });
    return QVM_OK;
}

QvmStatus qvmStatusText(int32_t /*reserved*/, QvmStatus status, uint16_t size, char* text,
                        uint16_t extendedSize, char* extended)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        // The reply goes only with the status that was recorded last. After a refused login,
        // asking for QVM_LOGIN_REFUSED gives the server's words, and asking for QVM_SERVER_DOWN
        // gives an empty string.
        const std::string reply = status == face.lastFailure ? face.lastReply : std::string();
        std::string words = StatusWords(status);
        if (text == nullptr || size == 0)
            return QVM_BUFFER_TOO_SMALL;
        // Words too long are cut, not refused, with room left for the NUL: "Done." in a buffer of
        // 4 becomes "Don". The check for size 0 above keeps size - 1 from going below zero.
        if (words.size() >= size)
            words.resize(size - 1);
        CopyOut(words, text, size);
        // This buffer is optional. Without the test for a size above 0, the length would be -1,
        // which substr takes as no limit at all.
        if (extended != nullptr && extendedSize > 0)
            CopyOut(reply.substr(0, extendedSize - 1), extended, extendedSize);
        return QVM_OK;
    });
}

QvmStatus qvmCreateMessage(uint32_t session, const char* type, uint32_t* message)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        // This covers a layer that was not started too, since the last stop leaves no sessions.
        if (message == nullptr || !face.sessions.contains(session))
            return QVM_BAD_HANDLE;
        if (type == nullptr || std::strcmp(type, QVM_MESSAGE_MAIL) != 0)
            return QVM_UNKNOWN_ITEM;
        *message = face.NewHandle();
        face.drafts.emplace(*message, TDraft{session, {}});
        return QVM_OK;
    });
}

QvmStatus qvmSetHeader(uint32_t message, int32_t item, uint16_t length, const char* value)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        TDraft* draft = face.Draft(message);
        if (draft == nullptr)
            return QVM_BAD_HANDLE;
        if (item != QVM_ITEM_SUBJECT)
            return QVM_UNKNOWN_ITEM;
        // The value may lack a NUL within its length, hence strnlen. With length 10 and "Hi"
        // before a NUL, two characters are taken. A null value gives an empty subject.
        const std::string subject(value == nullptr ? "" : value,
                                  value == nullptr ? 0 : strnlen(value, length));
        // SendMail relies on a subject that was checked beforehand, so an unfit one must not reach
        // the draft. The subject set earlier then stays.
        if (!IsSafeSubject(subject))
            return face.Failed(QVM_BAD_TEXT);
        draft->message.subject = subject;
        return QVM_OK;
    });
}

QvmStatus qvmAddRecipient(uint32_t message, int32_t item, const QvmRecipient* recipient)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        TDraft* draft = face.Draft(message);
        if (draft == nullptr)
            return QVM_BAD_HANDLE;
        if (item != QVM_ITEM_TO || recipient == nullptr)
            return QVM_UNKNOWN_ITEM;
        // An address may fill all 1024 bytes without a NUL; the bound keeps the read inside the
        // array.
        const std::string address(recipient->address, strnlen(recipient->address, sizeof recipient->address));
        // An empty address is passed over as a success. If no other follows, the send fails with
        // QVM_NO_RECIPIENT.
        if (address.empty())
            return QVM_OK;
        if (const AddressCheck check = CheckAddress(address); check != AddressCheck::Plain)
            return face.Failed(check == AddressCheck::NotAscii ? QVM_ADDRESS_NOT_ASCII : QVM_BAD_ADDRESS);
        draft->message.to.push_back(address);
        return QVM_OK;
    });
}

QvmStatus qvmAddItem(uint32_t message, int32_t item, const char* itemType, int32_t /*reserved1*/,
                     int32_t /*reserved2*/, const QvmTextItem* text)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        TDraft* draft = face.Draft(message);
        if (draft == nullptr)
            return QVM_BAD_HANDLE;
        if (item != QVM_ITEM_BODY || itemType == nullptr || std::strcmp(itemType, QVM_TEXT_UNWRAPPED) != 0 ||
            text == nullptr)
            return QVM_UNKNOWN_ITEM;
        if (text->length > 0 && text->text == nullptr)
            return face.Failed(QVM_BAD_TEXT);
        // Each call adds to the text with nothing between: "ab" and then "cd" give "abcd". The
        // length alone counts, so a NUL inside is kept. Null with length 0 adds nothing.
        draft->message.text.append(text->text == nullptr ? "" : text->text, text->length);
        return QVM_OK;
    });
}

QvmStatus qvmSendMessage(uint32_t message, int32_t /*reserved1*/, int32_t /*reserved2*/)
{
    return Guarded<QvmStatus>(QVM_NO_MEMORY, [&]() -> QvmStatus {
        TDraft* draft = face.Draft(message);
        if (draft == nullptr)
            return QVM_BAD_HANDLE;
        // Finds the session without a check, since qvmCreateMessage demands a live one and
        // qvmCloseSession takes the drafts along.
        const TSmtpLogin& login = face.sessions.at(draft->session);
        const auto sender = SenderFor(face.settings, login.name);
        if (!sender)
            return face.Failed(QVM_NO_SENDER);
        if (draft->message.to.empty())
            return face.Failed(QVM_NO_RECIPIENT);
        draft->message.from = *sender;
        // The login and the draft are used in place, and the host's keep-alive may run during the
        // wait, so it must not close this session or message. Afterwards the draft is still there,
        // and another call would send it again.
        const TSmtpOutcome outcome = SendMail(login, draft->message);
        if (outcome.result != SmtpResult::Done)
            return face.Failed(StatusOf(outcome), outcome.serverReply);
        return QVM_OK;
    });
}

QvmStatus qvmCloseMessage(uint32_t message)
{
    return face.drafts.erase(message) == 0 ? QVM_BAD_HANDLE : QVM_OK;
}

// Touches neither sessions nor drafts, and so does not ask for a start. Failures are still
// recorded, so that qvmStatusText can be asked about them.
uint32_t SMISendMail(uint32_t /*session*/, uint32_t count, const QvSmiRecipient* recipients,
                     uint32_t /*reserved1*/, uint32_t /*reserved2*/, const char* subject, const char* text,
                     uint32_t /*reserved3*/, uint32_t /*reserved4*/, uint32_t /*reserved5*/)
{
    return Guarded<uint32_t>(QVM_NO_MEMORY, [&]() -> uint32_t {
        if (count > 0 && recipients == nullptr)
            return face.Failed(QVM_BAD_ADDRESS);
        std::vector<std::string> addresses;
        for (uint32_t i = 0; i < count; ++i) {
            // One null address fails the whole call before the composer is opened.
            if (recipients[i].address == nullptr)
                return face.Failed(QVM_BAD_ADDRESS);
            addresses.emplace_back(recipients[i].address);
        }
        switch (OpenComposer(addresses, subject ? subject : "", text ? text : "")) {
        case ComposerResult::Opened:
            return QVM_OK;
        case ComposerResult::BadAddress:
            return face.Failed(QVM_BAD_ADDRESS);
        case ComposerResult::AddressNotAscii:
            return face.Failed(QVM_ADDRESS_NOT_ASCII);
        case ComposerResult::BadSubject:
            return face.Failed(QVM_BAD_TEXT);
        case ComposerResult::Failed:
            // Leaves the switch for the shared return below, which reports that the mail program
            // did not open.
            break;
        }
        return face.Failed(QVM_NO_MAIL_PROGRAM);
    });
}
