#include "users/mail/MailLogin.h"

#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/UserProfile.h"
#include "users/mail/MailPassword.h"

namespace qv {
namespace {

constexpr char kNameKey[] = "Name";
constexpr char kPasswordKey[] = "PW";

/// Room for a protected password of the longest length.
constexpr std::size_t kLongestStoredPassword = 1024;

}  // namespace

MailLogin::~MailLogin()
{
    WipeSecret(password);
}

TMailLoginFile::TMailLoginFile() : TMailLoginFile(TUserProfileFile(), !gProxySession) {}

TMailLoginFile::Read TMailLoginFile::ReadLogin(MailLogin& login)
{
    const TKeepError keep;
    login = {};
    std::string name;
    std::string stored;
    const bool hasName = file_.ReadString(kNameKey, name, MailLogin::kLongest);
    if (hasName)
        login.name = name;
    if (!hasName || !file_.ReadString(kPasswordKey, stored, kLongestStoredPassword))
        return Read::Incomplete;

    UnsealedPassword password = ReadStoredPassword(stored);
    WipeSecret(stored);
    if (password.form == UnsealedPassword::Form::Unreadable)
        return Read::Incomplete;
    login.password = std::move(password.password);
    WipeSecret(password.password);
    if (login.password.size() > MailLogin::kLongest)
        login.password.resize(MailLogin::kLongest);
    if (password.form == UnsealedPassword::Form::Plain)
        WriteLogin(login);
    return Read::Complete;
}

bool TMailLoginFile::WriteLogin(const MailLogin& login)
{
    if (!mayWrite_)
        return false;
    const TKeepError keep;
    const auto stored = ProtectPassword(login.password);
    const bool nameWritten = file_.WriteString(kNameKey, login.name);
    // Better asked for again than left in the clear.
    const bool passwordWritten =
        stored ? file_.WriteString(kPasswordKey, *stored) : (file_.DeleteKey(kPasswordKey), false);
    return nameWritten && passwordWritten;
}

bool GetMailLogin(TMailLoginFile& file, TMailPrompts& prompts, MailLogin& login)
{
    if (!file.HasFile()) {
        gMessenger->Beep(LoadString(StringId::MailLoginNoProfile));
        return false;
    }
    if (file.ReadLogin(login) == TMailLoginFile::Read::Complete)
        return true;
    WipeSecret(login.password);
    if (!prompts.AskMailLogin(login))
        return false;
    file.WriteLogin(login);
    return true;
}

}  // namespace qv
