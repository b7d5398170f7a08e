// The mail driver over the message face of the mail layer, which it links, and over its SMISendMail, which it
// loads by name for a send that the user finishes in the mail program.

#include "maildrv/common/DriverBox.h"
#include "maildrv/common/Presence.h"
#include "maildrv/common/Subject.h"
#include "maildrv/mail/qvmail.h"
#include "maildrv/qvxmail.h"
#include "platform/Library.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using qv::maildrv::ShowMessage;

constexpr char kOpenSessionError[] = "VIM Open Session Error";
constexpr char kSendError[] = "VIM Send Error";
constexpr char kDriverError[] = "Error detected by VIM driver - %ld";
constexpr char kProviderWithTexts[] = "CCMAIL";
constexpr int32_t kVersion = 100;
constexpr int32_t kCharacterSet = 16;
constexpr int32_t kRecipientKind = 101;
constexpr int32_t kAddressType = 55;
constexpr int32_t kSmiTo = 1;
constexpr uint32_t kSmiDialog = 1;

constexpr QvmStatus kRefusedLogin = QVM_LOGIN_REFUSED;
constexpr QvmStatus kLoginNeeded = QVM_NO_PASSWORD;

struct TDriverState {
    uint32_t session = 0;
    bool started = false;           ///< the mail layer was started for a session, or for a login it refused
    bool providerHasTexts = false;  ///< once set, stays set
    char defaultPath[256] = {};
    char defaultName[1024] = {};
};

TDriverState state;

constexpr std::size_t kMessageSize = 600;

bool Succeeded(QvmStatus status)
{
    return (status & 0xFFFF) == 0;
}

void NoteProvider()
{
    char provider[16] = {};
    if (Succeeded(qvmQueryCapability(QVM_CAP_PROVIDER, sizeof provider, provider)) &&
        std::strcmp(provider, kProviderWithTexts) == 0)
        state.providerHasTexts = true;
}

/// Tells the user what went wrong, in the mail system's words when it has them.
void ReportVimError(const char* caption, QvmStatus status) noexcept
{
    if (state.session == 0 && Succeeded(qvmStart())) {
        NoteProvider();
        qvmStop();
    }
    const std::unique_ptr<char[]> message(new (std::nothrow) char[kMessageSize]);
    if (!message) {
        qv::maildrv::Beep();
        return;
    }
    char text[256] = {};
    char extended[256] = {};
    if (state.providerHasTexts &&
        Succeeded(qvmStatusText(0, status, sizeof text, text, sizeof extended, extended))) {
        std::snprintf(message.get(), kMessageSize, extended[0] != '\0' ? "%s\r\n%s" : "%s", text, extended);
    } else {
        std::snprintf(message.get(), kMessageSize, kDriverError,
                      static_cast<long>(static_cast<int32_t>(status)));
    }
    ShowMessage(caption, message.get(), QVXMAIL_ICON_EXCLAMATION);
}

/// Ends what the driver started; the layer's starts and stops stay balanced.
void Terminate()
{
    if (state.started)
        qvmStop();
    state.started = false;
}

int16_t SendFailed(uint32_t message, QvmStatus status)
{
    if (message != 0)
        qvmCloseMessage(message);
    ReportVimError(kSendError, status);
    return -1;
}

/// The limit that the mail system names for a subject, with VIM started only for the question when no session
/// is open. The status is that of the start or the question.
int64_t SubjectLimit(QvmStatus& status)
{
    uint32_t limit = 0;
    if (state.session != 0) {
        status = qvmQueryCapability(QVM_CAP_SUBJECT_LIMIT, sizeof limit, &limit);
    } else if (status = qvmStart(); Succeeded(status)) {
        status = qvmQueryCapability(QVM_CAP_SUBJECT_LIMIT, sizeof limit, &limit);
        qvmStop();
    }
    return Succeeded(status) ? limit : qv::maildrv::kDefaultSubjectLimit;
}

int16_t SendAtOnce(const char* const* recipients, const char* subject, std::size_t subjectLength,
                   const char* text)
{
    uint32_t message = 0;
    if (const QvmStatus status = qvmCreateMessage(state.session, QVM_MESSAGE_MAIL, &message);
        !Succeeded(status))
        return SendFailed(0, status);
    if (subjectLength != 0)
        if (const QvmStatus status =
                qvmSetHeader(message, QVM_ITEM_SUBJECT, static_cast<uint16_t>(subjectLength), subject);
            !Succeeded(status))
            return SendFailed(message, status);

    // No addresses still make one recipient, with none.
    static const char* const kNobody[] = {"", nullptr};
    const char* const* addresses = recipients != nullptr && recipients[0] != nullptr ? recipients : kNobody;
    for (; *addresses != nullptr; ++addresses) {
        QvmRecipient recipient{};
        recipient.kind = kRecipientKind;
        recipient.nameType = kAddressType;
        recipient.addressType = kAddressType;
        if (std::strlen(*addresses) >= sizeof recipient.address)
            return SendFailed(message, QVM_BAD_ADDRESS);
        std::strcpy(recipient.address, *addresses);
        if (const QvmStatus status = qvmAddRecipient(message, QVM_ITEM_TO, &recipient); !Succeeded(status))
            return SendFailed(message, status);
    }

    QvmTextItem item{};
    item.length = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
    item.text = text;
    if (const QvmStatus status = qvmAddItem(message, QVM_ITEM_BODY, QVM_TEXT_UNWRAPPED, 0, 0, &item);
        !Succeeded(status))
        return SendFailed(message, status);
    if (const QvmStatus status = qvmSendMessage(message, 0, 0); !Succeeded(status))
        return SendFailed(message, status);
    qvmCloseMessage(message);
    return 0;
}

int16_t SendThroughMailProgram(const char* const* recipients, const char* subject, const char* text,
                               QvmStatus status)
{
    std::vector<QvSmiRecipient> records;
    try {
        for (const char* const* address = recipients; address != nullptr && *address != nullptr; ++address)
            records.push_back({kSmiTo, 0, *address, 0, 0});
    } catch (const std::bad_alloc&) {
        // What the subject limit's question left is no failure; the want of memory is.
        ReportVimError(kSendError, Succeeded(status) ? QvmStatus{QVM_NO_MEMORY} : status);
        return -1;
    }

    using SendMail = decltype(&SMISendMail);
    SendMail send = nullptr;
    uint32_t result = 0;
    {
        const qv::TLibrary library(qv::maildrv::DriverDirectory() + qv::maildrv::MailLayerFile());
        // Without the mail program's send, nothing would go: that is a failure, and named as one.
        if (!library || !library.Find("SMISendMail", send)) {
            ReportVimError(kSendError, QVM_NO_MAIL_PROGRAM);
            return -1;
        }
        result = send(0, static_cast<uint32_t>(records.size()), records.empty() ? nullptr : records.data(), 0,
                      0, subject, text, 0, kSmiDialog, 0);
    }
    if (result == QVM_OK || result == QVM_LEFT_UNSENT)
        return 0;
    ReportVimError(kSendError, result);
    return -1;
}

}  // namespace

int16_t QVCHECKFORPRESENCE(void)
{
    return qv::maildrv::CheckMailSwitch("SMI");
}

int16_t QVOPENSESSION(const char* /*name*/, const char* password)
{
    try {
        // A login that was refused left the layer started; that start ends before the next.
        Terminate();
        if (const QvmStatus status = qvmStart(); !Succeeded(status)) {
            ReportVimError(kOpenSessionError, status);
            return -1;
        }
        state.started = true;
        NoteProvider();
        if (const QvmStatus status = qvmDefaultSession(sizeof state.defaultPath, state.defaultPath,
                                                       sizeof state.defaultName, state.defaultName);
            !Succeeded(status)) {
            Terminate();
            ReportVimError(kOpenSessionError, status);
            return -1;
        }
        // The mail system knows its user: the name that the program keeps is not passed.
        const QvmStatus status =
            qvmOpenSession(state.defaultPath, state.defaultName, password != nullptr ? password : "",
                           kVersion, kCharacterSet, &state.session);
        if ((status & 0xFFFF) == kRefusedLogin || (status & 0xFFFF) == kLoginNeeded) {
            state.session = 0;
            return 1;
        }
        if (!Succeeded(status)) {
            state.session = 0;
            Terminate();
            ReportVimError(kOpenSessionError, status);
            return -1;
        }
        return 0;
    } catch (...) {
        state.session = 0;
        Terminate();
        ReportVimError(kOpenSessionError, QVM_NO_MEMORY);
        return -1;
    }
}

void QVCLOSESESSION(void)
{
    // Always both, whatever is open: a layer that holds no start of ours takes the stop as a no-op.
    qvmCloseSession(state.session);
    state.session = 0;
    state.started = false;
    qvmStop();
}

int16_t QVSENDMESSAGE(const char* const* recipients, char* subject, const char* text, int16_t interactive)
{
    QvmStatus status = QVM_OK;
    try {
        const std::size_t subjectLength = qv::maildrv::CutSubject(subject, SubjectLimit(status));
        if (interactive == 0)
            return SendAtOnce(recipients, subject, subjectLength, text);
        return SendThroughMailProgram(recipients, subject, text, status);
    } catch (...) {
        ReportVimError(kSendError, QVM_NO_MEMORY);
        return -1;
    }
}

void QVSETPROGRESS(QvxMailProgress progress)
{
    qvmSetProgress(progress);
}
