#include "users/mail/MailDriverBinding.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserProfile.h"
#include "users/mail/MailPassword.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::size_t kLongestSubject = QVXMAIL_SUBJECT_SIZE - 1;

/// The driver that WIN.INI chooses; null for none.
const char* ChosenDriver()
{
    const TKeepError keep;
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("MAIL");
    const auto isOn = [&](const char* key) {
        std::int32_t value = 0;
        return workstation.ReadLong(key, value) && value != 0;
    };
    if (isOn("SMI"))
        return MailDriverBinding::kVimDriverName;
    if (isOn("MAPI"))
        return MailDriverBinding::kMapiDriverName;
    return nullptr;
}

/// The text as the mail system takes it. The stored text may hold the editor's hanging-indent marker (DEL),
/// and text from elsewhere other control characters: they have no meaning outside the program and would not
/// pass into a subject. Tabs and line ends stay.
std::string PlainText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t' || c == '\r' || c == '\n')
            plain.push_back(c);
    }
    return plain;
}

std::string FirstLine(std::string_view text)
{
    const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
    text.remove_prefix(start);
    return std::string(text.substr(0, std::min(text.find_first_of("\r\n"), kLongestSubject)));
}

/// The program's message box, lent to the driver.
void ShowDriverBox(const char* caption, const char* text, int icon)
{
    gMessageQueue.Show({.text = text != nullptr ? text : "",
                        .caption = caption != nullptr ? caption : std::string(kProgramCaption),
                        .icon = icon == QVXMAIL_ICON_EXCLAMATION ? Icon::Warning : Icon::None});
}

/// The prompts that keep the program alive while the bound driver waits. The driver's keep-alive carries no
/// context, so the binding holds them here.
TMailPrompts* keepAlivePrompts = nullptr;

int KeepProgramAlive(int waiting)
{
    return keepAlivePrompts != nullptr && keepAlivePrompts->KeepAliveWhileMailWaits(waiting != 0) ? 1 : 0;
}

/// Lends the driver the program's keep-alive, or with null takes it back. A driver without one only waits.
void LendKeepAlive(const TLibrary& library, TMailPrompts* prompts)
{
    decltype(::QVSETPROGRESS)* setProgress = nullptr;
    if (!library.Find("QVSETPROGRESS", setProgress))
        return;
    keepAlivePrompts = prompts;
    setProgress(prompts != nullptr ? KeepProgramAlive : nullptr);
}

}  // namespace

std::string MailSubject(EntryType type, std::string_view text, bool interactive)
{
    // The text ends at its first NUL, as the driver will read it.
    text = text.substr(0, text.find('\0'));
    const std::string plain = PlainText(text);
    switch (type) {
    case EntryType::Schedule:
        return LoadString(StringId::MailSubjectMeeting);
    case EntryType::Task:
        return LoadString(StringId::MailSubjectTask);
    case EntryType::Address:
        return interactive ? std::string() : std::string(LoadString(StringId::MailSubjectAddress));
    default:
        return FirstLine(plain);
    }
}

void MailDriverBinding::BindMailDriver(const std::string& directory)
{
    FreeMailDriver();
    const char* name = ChosenDriver();
    if (name == nullptr)
        return;
    const auto path = FindFile(directory + name);
    if (!path)
        return;
    TLibrary library(*path);
    if (!library) {
        ShowMessageRes(StringId::MailDriverLoadFailed, Severity::Notice, kProgramCaption);
        return;
    }
    const auto exports = FindExports(library);
    if (!exports || exports->checkForPresence() == -1)
        return;

    library_ = std::move(library);
    exports_ = *exports;
    if (exports_.setMessageBox != nullptr)
        exports_.setMessageBox(ShowDriverBox);
    LendKeepAlive(*library_, &prompts_);
    session_.services.mail = this;
}

std::optional<MailDriverBinding::Exports> MailDriverBinding::FindExports(const TLibrary& library)
{
    Exports exports;
    library.Find("QVSETMESSAGEBOX", exports.setMessageBox);
    const bool isComplete = library.Find("QVCHECKFORPRESENCE", exports.checkForPresence) &&
                            library.Find("QVCLOSESESSION", exports.closeSession) &&
                            library.Find("QVOPENSESSION", exports.openSession) &&
                            library.Find("QVSENDMESSAGE", exports.sendMessage);
    return isComplete ? std::optional(exports) : std::nullopt;
}

void MailDriverBinding::FreeMailDriver()
{
    if (!IsBound())
        return;
    if (session_.services.mail == this)
        session_.services.mail = nullptr;
    if (exports_.setMessageBox != nullptr)
        exports_.setMessageBox(nullptr);
    LendKeepAlive(*library_, nullptr);
    exports_ = {};
    library_.reset();
}

bool MailDriverBinding::SendExternalMail(EntryType type, const std::vector<std::string>& addresses,
                                         const std::string& text)
{
    return Send(type, addresses, text, false);
}

void MailDriverBinding::SendInteractiveMail(EntryType type, const std::vector<std::string>& addresses,
                                            const std::string& text)
{
    static_cast<void>(Send(type, addresses, text, true));
}

bool MailDriverBinding::OpenMailSession(TMailLoginFile& file, MailLogin& login)
{
    bool typedAnew = false;
    while (IsBound()) {
        const std::int16_t opened = exports_.openSession(login.name.c_str(), login.password.c_str());
        if (opened == 0) {
            // The corrected login is the one to use next time; a proxy's serves only him, and only now.
            if (!file.MayWrite())
                runLogin_ = {gUserNumber, login};
            else if (typedAnew)
                file.WriteLogin(login);
            return true;
        }
        WipeSecret(login.password);
        if (opened != 1 || !prompts_.AskMailLogin(login))
            break;
        typedAnew = true;
    }
    FreeMailDriver();
    return false;
}

bool MailDriverBinding::Send(EntryType type, const std::vector<std::string>& addresses,
                             const std::string& text, bool interactive)
{
    if (!IsBound())
        return false;
    const TKeepError keep;
    std::vector<const char*> recipients;
    recipients.reserve(addresses.size() + 1);
    for (const std::string& address : addresses)
        recipients.push_back(address.c_str());
    recipients.push_back(nullptr);

    // The driver may shorten the subject in its buffer.
    std::array<char, QVXMAIL_SUBJECT_SIZE> subject{};
    const std::string chosen = MailSubject(type, text, interactive);
    const std::string plain = PlainText(text.substr(0, text.find('\0')));
    std::copy_n(chosen.begin(), std::min(chosen.size(), kLongestSubject), subject.begin());

    if (interactive)
        return exports_.sendMessage(recipients.data(), subject.data(), plain.c_str(), 1) == 0;
    TMailLoginFile file;
    MailLogin login;
    if (!file.MayWrite() && runLogin_ && runLogin_->user == gUserNumber)
        login = runLogin_->login;
    else if (!GetMailLogin(file, prompts_, login))
        return false;
    if (!OpenMailSession(file, login))
        return false;
    const bool sent = exports_.sendMessage(recipients.data(), subject.data(), plain.c_str(), 0) == 0;
    exports_.closeSession();
    return sent;
}

}  // namespace qv
