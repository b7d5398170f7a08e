#pragma once

#include "storage/settings/Profile.h"
#include "users/system/UserFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

/// The login for sending mail without a dialog. The password is never logged or shown.
struct MailLogin {
    static constexpr std::size_t kLongest = 255;  ///< for each of the two

    ~MailLogin();  ///< wipes the password

    std::string name;
    std::string password;
};

/// What the mail binding asks of the user.
class TMailPrompts {
public:
    virtual ~TMailPrompts() = default;

    /// Shows the login's name and an empty password. On OK both fields are put into the login; false when
    /// cancelled.
    virtual bool AskMailLogin(MailLogin& login) = 0;

    /// Called every so often while the mail driver waits for its server or mail program, and once with false
    /// when the wait is over: handles the program's events meanwhile. True once the user asked to stop.
    virtual bool KeepAliveWhileMailWaits(bool /*waiting*/) { return false; }
};

/// The mail login in a user's own profile file, section [External Email]: the name under "Name", the
/// password under "PW" in the protected form of MailPassword.h.
class TMailLoginFile {
public:
    static constexpr std::string_view kSection = kExternalEmailSection;

    /// The current user's file, unless another is given. While the user works as another user, the login is
    /// that user's: he may use it, but not change it, so nothing is written.
    TMailLoginFile();
    explicit TMailLoginFile(TProfile file, bool mayWrite = true) : file_(std::move(file)), mayWrite_(mayWrite)
    {
        file_.SetSection(kSection);
    }

    /// False when the user has no profile file.
    bool HasFile() const { return !file_.FileName().empty(); }
    bool MayWrite() const { return mayWrite_; }

    enum class Read { Complete, Incomplete };

    /// Complete when both keys are there and the password can be read. Otherwise the login holds what could
    /// be read of the name, and no password. A password that was stored in the clear is stored protected now.
    Read ReadLogin(MailLogin& login);

    /// Writes both keys. A password that cannot be protected is not stored, so that it is asked for again.
    /// False, and nothing written, when the file may not be written.
    bool WriteLogin(const MailLogin& login);

private:
    TProfile file_;
    bool mayWrite_ = true;
};

/// The login stored for the user, or else the one that he types, which is then stored if the file may be
/// written. False when he cancels or has no profile file.
bool GetMailLogin(TMailLoginFile& file, TMailPrompts& prompts, MailLogin& login);

}  // namespace qv
