// The mail driver over the simple face of the mail layer, which it loads by name.

#include "maildrv/common/DriverBox.h"
#include "maildrv/common/Presence.h"
#include "maildrv/common/Subject.h"
#include "maildrv/mail/qvmail.h"
#include "maildrv/qvxmail.h"
#include "platform/Library.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

using qv::maildrv::ShowMessage;

constexpr char kBindCaption[] = "MAPI FAILURE";
constexpr char kSendCaption[] = "MAPI Send Error";
constexpr char kLoadFailed[] = "Failed to load mapi.dll";
constexpr char kErrorFormat[] = "%s\r\n Error Number - %ld";

constexpr uint32_t kLogonFlags = QVMAPI_NEW_SESSION;
constexpr uint32_t kDialogFlags = QVMAPI_LOGON_DIALOG | QVMAPI_NEW_SESSION | QVMAPI_SEND_DIALOG;
constexpr uint32_t kAtOnceFlags = 0;

/// The layer's three functions, bound from one load of it.
struct TBinding {
    std::unique_ptr<qv::TLibrary> library;
    decltype(&MAPILogon) logon = nullptr;
    decltype(&MAPILogoff) logoff = nullptr;
    decltype(&MAPISendMail) sendMail = nullptr;
};

struct TDriverState {
    TBinding binding;
    uint32_t session = 0;
    QvxMailProgress progress = nullptr;  ///< the host's, passed on to each load of the layer
};

TDriverState state;

void ShowBindFailure(const char* text)
{
    ShowMessage(kBindCaption, text, QVXMAIL_ICON_NONE);
}

/// Loads the layer and binds its functions in order; on a miss it says which, and keeps nothing loaded.
bool Bind(TBinding& binding)
{
    binding = {};
    auto library =
        std::make_unique<qv::TLibrary>(qv::maildrv::DriverDirectory() + qv::maildrv::MailLayerFile());
    if (!*library) {
        ShowBindFailure(kLoadFailed);
        return false;
    }
    if (!library->Find("MAPILogon", binding.logon)) {
        ShowBindFailure("Failed to find logon function");
        return false;
    }
    if (!library->Find("MAPILogoff", binding.logoff)) {
        ShowBindFailure("Failed to find logoff function");
        return false;
    }
    if (!library->Find("MAPISendMail", binding.sendMail)) {
        ShowBindFailure("Failed to find SendMail function");
        return false;
    }
    // A layer of another make may lack it; then it only waits.
    if (decltype(&qvmSetProgress) setProgress = nullptr; library->Find("qvmSetProgress", setProgress))
        setProgress(state.progress);
    binding.library = std::move(library);
    return true;
}

struct TErrorText {
    uint32_t code;
    const char* text;
};

constexpr TErrorText kErrorTexts[] = {
    {2, "General failure."},
    {3, "Failed to logon properly"},
    {4, "Disk Full"},
    {5, "Insufficient memory"},
    {6, "Access denied"},
    {8, "Too many open sessions"},
    {9, "Too many open Files"},
    {10, "Too many recipients"},
    {11, "Attachment not found"},
    {12, "Could not open attachment"},
    {13, "Failure writing attachment"},
    {14, "Unknown recipient"},
    {15, "Bad recipient Type"},
    {16, "No messages"},
    {17, "Invalid message"},
    {18, "Text is too large."},
    {19, "Invalide session"},
    {20, "Type not supported"},
    {21, "Ambiguous recipient"},
    {22, "Message already in use"},
    {23, "Network failure"},
    {24, "Invalid edit fields"},
    {25, "Invalid recipients"},
    {26, "Request not supported"},
};

const char* ErrorText(uint32_t code)
{
    for (const auto& [number, text] : kErrorTexts)
        if (number == code)
            return text;
    return "Unknown Error";
}

constexpr std::size_t kMessageSize = 600;

void ReportMapiError(const char* caption, uint32_t code) noexcept
{
    const std::unique_ptr<char[]> message(new (std::nothrow) char[kMessageSize]);
    if (!message) {
        qv::maildrv::Beep();
        return;
    }
    std::snprintf(message.get(), kMessageSize, kErrorFormat, ErrorText(code),
                  static_cast<long>(static_cast<int32_t>(code)));
    ShowMessage(caption, message.get(), QVXMAIL_ICON_EXCLAMATION);
}

void ReportMapiError(uint32_t code) noexcept
{
    ReportMapiError(kSendCaption, code);
}

int16_t Send(const char* const* recipients, char* subject, const char* text, bool interactive)
{
    qv::maildrv::CutSubject(subject, qv::maildrv::kDefaultSubjectLimit);

    std::vector<QvMapiRecipient> records;
    for (const char* const* address = recipients; address != nullptr && *address != nullptr; ++address) {
        QvMapiRecipient record{};
        record.recipientClass = QVMAPI_TO;
        record.name = *address;
        records.push_back(record);
    }
    QvMapiMessage message{};
    message.subject = subject;
    message.noteText = text;
    message.recipientCount = static_cast<uint32_t>(records.size());
    message.recipients = records.empty() ? nullptr : records.data();

    // The dialog takes a load of its own, which ends with the send.
    TBinding dialog;
    const TBinding* binding = &state.binding;
    if (interactive) {
        if (!Bind(dialog))
            return -1;
        binding = &dialog;
    } else if (binding->sendMail == nullptr) {
        ReportMapiError(QVMAPI_LOGON_FAILED);
        return -1;
    }
    // The session of the logon is not passed: it serves the logon and the logoff alone.
    const uint32_t result = binding->sendMail(0, 0, &message, interactive ? kDialogFlags : kAtOnceFlags, 0);
    if (result == QVMAPI_DONE || result == QVMAPI_USER_CANCELLED)
        return 0;
    ReportMapiError(result);
    return -1;
}

}  // namespace

int16_t QVCHECKFORPRESENCE(void)
{
    return qv::maildrv::CheckMailSwitch("MAPI");
}

int16_t QVOPENSESSION(const char* name, const char* password)
{
    uint32_t result = QVMAPI_LOGON_FAILED;
    try {
        if (!Bind(state.binding))
            return -1;
        result = state.binding.logon(0, name, password, kLogonFlags, 0, &state.session);
        if (result == QVMAPI_DONE)
            return 0;
    } catch (...) {
        result = QVMAPI_NO_MEMORY;
    }
    // Whatever the reason, the program asks for the login again; but unless it was the login that was
    // refused, the user is told first why it did not go, or he would only see his login asked for again.
    state.binding = {};
    state.session = 0;
    if (result != QVMAPI_LOGON_FAILED)
        ReportMapiError(kBindCaption, result);
    return 1;
}

void QVCLOSESESSION(void)
{
    if (state.binding.logoff != nullptr)
        state.binding.logoff(state.session, 0, 0, 0);
    state.binding = {};
    state.session = 0;
}

int16_t QVSENDMESSAGE(const char* const* recipients, char* subject, const char* text, int16_t interactive)
{
    try {
        return Send(recipients, subject, text, interactive != 0);
    } catch (...) {
        ReportMapiError(QVMAPI_NO_MEMORY);
        return -1;
    }
}

void QVSETPROGRESS(QvxMailProgress progress)
{
    state.progress = progress;
    if (state.binding.library)
        if (decltype(&qvmSetProgress) setProgress = nullptr;
            state.binding.library->Find("qvmSetProgress", setProgress))
            setProgress(progress);
}
