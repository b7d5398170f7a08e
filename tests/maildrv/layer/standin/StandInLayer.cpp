// A mail layer that sends nothing, in the place of libqvmail.so. It notes each call as one line of the file
// that QV_LAYER_LOG names, and answers as the test has arranged in QV_LAYER_ANSWERS: blank-separated
// "call=number" pairs, such as "qvmOpenSession=11 SMISendMail=131", where the number is what that call
// returns (every call not named succeeds); "limit=N" is the subject limit that it names (default 255),
// "provider=NAME" its name (default CCMAIL) and "extended=WORD" the extended text of every status (default
// none). Built with QV_NO_SMI it lacks SMISendMail; with QV_NO_LOGON, QV_NO_LOGOFF or QV_NO_SENDMAIL that
// MAPI call.

#include "maildrv/mail/qvmail.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Scans the pairs from left to right, and the first match wins. The "=" belongs to the prefix
// compared, so a key that merely begins like another does not match: for "limit" the word
// "limit=40" gives "40", while "limits=9" is passed over. A blank ends a word, so no value can
// hold one. The environment is read afresh on each call.
std::string Answer(const std::string& key, const std::string& fallback = "0")
{
    const char* answers = std::getenv("QV_LAYER_ANSWERS");
    std::istringstream words(answers != nullptr ? answers : "");
    for (std::string word; words >> word;)
        if (word.starts_with(key + "="))
            return word.substr(key.size() + 1);
    return fallback;
}

uint32_t Result(const char* call)
{
    // The value has to begin with a decimal number, since stoul throws on anything else. A call
    // that is not named gets the fallback "0", which is success.
    return static_cast<uint32_t>(std::stoul(Answer(call)));
}

void Note(const std::string& line)
{
    // With no log named, the line goes to /dev/null. A log that cannot be opened loses its line
    // without a word to the caller.
    const char* name = std::getenv("QV_LAYER_LOG");
    if (FILE* log = std::fopen(name != nullptr ? name : "/dev/null", "a")) {
        // Each line is appended and the file closed again at once, so a test can read the log
        // between two calls, and a later process adds to it instead of starting it anew.
        std::fputs((line + '\n').c_str(), log);
        std::fclose(log);
    }
}

// Notes the call before it looks up the answer, so a call that is told to fail is in the log as
// well. With "qvmStop=3" the line "qvmStop" is written and 3 returned.
uint32_t Call(const char* call, const std::string& details = {})
{
    Note(details.empty() ? call : std::string(call) + " " + details);
    return Result(call);
}

QvmProgress progress = nullptr;

}  // namespace

extern "C" {

QvmStatus qvmStart(void)
{
    return Call("qvmStart");
}

QvmStatus qvmStop(void)
{
    return Call("qvmStop");
}

// Leaves no line in the log, unlike the other entry points here, so a test that compares the whole
// log must not expect one.
void qvmSetProgress(QvmProgress host)
{
    progress = host;
}

QvmStatus qvmQueryCapability(int32_t capability, uint16_t size, void* result)
{
    // A failure returns before anything is written, so the caller's buffer keeps what it held.
    const uint32_t status = Call("qvmQueryCapability", std::to_string(capability));
    if (status != 0)
        return status;
    // The limit is written only into a buffer of exactly four bytes. Any other size leaves the
    // buffer alone and still reports success, as does a capability that neither branch knows.
    if (capability == QVM_CAP_SUBJECT_LIMIT && size == 4) {
        const auto limit = static_cast<uint32_t>(std::stoul(Answer("limit", "255")));
        std::memcpy(result, &limit, sizeof limit);
    } else if (capability == QVM_CAP_PROVIDER) {
        // Cuts the name to fit and ends it with a null: "CCMAIL" in a buffer of 4 becomes "CCM".
        std::snprintf(static_cast<char*>(result), size, "%s", Answer("provider", "CCMAIL").c_str());
    }
    return 0;
}

QvmStatus qvmDefaultSession(uint16_t pathSize, char* path, uint16_t nameSize, char* name)
{
    // Both buffers are filled whatever the answer is, so a caller told of a failure finds text in
    // them all the same.
    std::snprintf(path, pathSize, "smtp://127.0.0.1:1");
    std::snprintf(name, nameSize, "ann@example.com");
    return Call("qvmDefaultSession");
}

QvmStatus qvmOpenSession(const char* path, const char* name, const char* password, int32_t version,
                         int32_t charset, uint32_t* session)
{
    *session = 7;
    // The session number 7 has been handed out by now, even when the answer is a failure. The
    // three strings must not be null, and an empty one shows in the log as two blanks in a row.
    return Call("qvmOpenSession", std::string(path) + " " + name + " " + password + " " +
                                      std::to_string(version) + " " + std::to_string(charset));
}

QvmStatus qvmCloseSession(uint32_t session)
{
    return Call("qvmCloseSession", std::to_string(session));
}

QvmStatus qvmStatusText(int32_t, QvmStatus status, uint16_t size, char* text, uint16_t extendedSize,
                        char* extended)
{
    // The text repeats the status, so a test can tell which failure was asked about: status 11
    // gives "Words for 11".
    std::snprintf(text, size, "Words for %u", status);
    std::snprintf(extended, extendedSize, "%s", Answer("extended", "").c_str());
    return Call("qvmStatusText", std::to_string(status));
}

QvmStatus qvmCreateMessage(uint32_t session, const char* type, uint32_t* message)
{
    *message = 9;
    // Message 9 differs from session 7 and from the MAPI session 5, so a handle passed in the
    // wrong place shows in the log.
    return Call("qvmCreateMessage", std::to_string(session) + " " + type);
}

QvmStatus qvmSetHeader(uint32_t message, int32_t item, uint16_t length, const char* value)
{
    // Reads at most length bytes and stops at an earlier null, so the value needs no terminator:
    // "abc" with length 2 is noted as "2 ab".
    return Call("qvmSetHeader", std::to_string(message) + " " + std::to_string(item) + " " +
                                    std::to_string(length) + " " +
                                    std::string(value, strnlen(value, length)));
}

QvmStatus qvmAddRecipient(uint32_t message, int32_t item, const QvmRecipient* recipient)
{
    return Call("qvmAddRecipient", std::to_string(message) + " " + std::to_string(item) + " " +
                                       std::to_string(recipient->kind) + " [" + recipient->address + "]");
}

QvmStatus qvmAddItem(uint32_t message, int32_t item, const char* itemType, int32_t, int32_t,
                     const QvmTextItem* text)
{
    // Notes the length of the text but not the text itself.
    return Call("qvmAddItem", std::to_string(message) + " " + std::to_string(item) + " " + itemType + " " +
                                  std::to_string(text->length));
}

QvmStatus qvmSendMessage(uint32_t message, int32_t, int32_t)
{
    return Call("qvmSendMessage", std::to_string(message));
}

QvmStatus qvmCloseMessage(uint32_t message)
{
    return Call("qvmCloseMessage", std::to_string(message));
}

#ifndef QV_NO_SMI
uint32_t SMISendMail(uint32_t session, uint32_t count, const QvSmiRecipient* recipients, uint32_t, uint32_t,
                     const char* subject, const char* text, uint32_t, uint32_t flags, uint32_t)
{
    // Tells a null list from an array, which a count of 0 alone would not show.
    std::string details =
        std::to_string(session) + " " + std::to_string(count) + (recipients ? " array" : " null");
    // With a count of 0 the list is never touched, so it may be null then, and only then.
    for (uint32_t i = 0; i < count; ++i)
        details += " " + std::to_string(recipients[i].kind) + ":" + recipients[i].address;
    // A null text is noted as "[]", just like an empty one; the subject must not be null.
    return Call("SMISendMail",
                details + " [" + subject + "] [" + (text ? text : "") + "] " + std::to_string(flags));
}
#endif

#ifndef QV_NO_LOGON
uint32_t MAPILogon(uintptr_t, const char* name, const char* password, uint32_t flags, uint32_t,
                   uint32_t* session)
{
    *session = 5;
    return Call("MAPILogon", std::string(name) + " " + password + " " + std::to_string(flags));
}
#endif

#ifndef QV_NO_LOGOFF
uint32_t MAPILogoff(uint32_t session, uintptr_t, uint32_t, uint32_t)
{
    return Call("MAPILogoff", std::to_string(session));
}
#endif

#ifndef QV_NO_SENDMAIL
uint32_t MAPISendMail(uint32_t session, uintptr_t, const QvMapiMessage* message, uint32_t flags, uint32_t)
{
    std::string details = std::to_string(session) + " " + std::to_string(flags) + " " +
                          std::to_string(message->recipientCount) +
                          (message->recipients ? " array" : " null");
    // Notes recipients by name, where SMISendMail notes them by address. A null list is allowed
    // only with a count of 0.
    for (uint32_t i = 0; i < message->recipientCount; ++i)
        details +=
            " " + std::to_string(message->recipients[i].recipientClass) + ":" + message->recipients[i].name;
    return Call("MAPISendMail", details + " [" + message->subject + "]");
}
#endif

}  // extern "C"
