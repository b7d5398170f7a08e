#pragma once

#include "shell/app/CommandLine.h"

#include <string>
#include <string_view>

namespace qv {

class TDatabaseSession;
class TUserDefFile;
class TUserSession;

/// The login dialog's rules: a user of the workstation's system, and his login password. The dialog never
/// sees a stored password.
class TLoginCheck {
public:
    enum class Result {
        UnknownUser,    ///< the user was told; the dialog stays
        WrongPassword,  ///< the user was told; the dialog stays with an empty password
        Passed,
        Failed,  ///< the third wrong password
    };

    explicit TLoginCheck(TUserSession& session) : session_(session) {}

    /// Logs the named user in, and then checks his password. Until one passes, the last name that was
    /// found stays logged in.
    Result Try(std::string_view name, std::string_view password);

    bool IsOver() const { return passed_ || failures_ >= kTries; }
    bool Passed() const { return passed_; }

private:
    static constexpr int kTries = 3;

    TUserSession& session_;
    int failures_ = 0;
    bool passed_ = false;
};

/// What the start of a session asks of the windows.
class TStartPrompts {
public:
    virtual ~TStartPrompts() = default;

    /// Hands the name and password that are typed to the check, until that is over or the user gives up.
    virtual void RunLoginDialog(TLoginCheck& check) = 0;

    /// "No Databases Found": the user creates or opens one, or leaves. False when he chose Exit.
    virtual bool SelectOrCreateDatabase() = 0;
};

enum class StartOutcome {
    Started,   ///< a user is logged in, and a database is open
    UserExit,  ///< the user left one of the dialogs himself
    Failed,    ///< he was told why
};

/// Logs the user in at the workstation and opens his database.
class TUserSession {
public:
    /// The installation's system file is `workstation`, which must outlive the program's session.
    TUserSession(TUserDefFile& workstation, TDatabaseSession& session, TStartPrompts& prompts)
        : workstation_(workstation), session_(session), prompts_(prompts)
    {
    }

    /// The user named on the command line, asking for his password or for a name where that is needed; the
    /// database named there, else the most recent one that opens, else one that the user chooses. The
    /// workstation's file is closed afterwards, whatever happened.
    StartOutcome Start(const CommandLine& line, const std::string& workingDirectory);

    /// Logs the user in at the workstation. With `ask`, a network installation that does not know the name,
    /// or was given none, runs the login dialog; with `askPassword` too, the user must then give his login
    /// password. False when he is not logged in; Cancelled() then tells whether he gave up.
    [[nodiscard]] bool LoginUser(std::string_view name, bool ask, bool askPassword);

    /// Whether the login dialog chose another user than the command line.
    bool UserChangedAtLogin() const { return changedAtLogin_; }
    bool Cancelled() const { return cancelled_; }

private:
    bool LoginByDialog();
    bool AskLoginPassword();
    bool OpenNamedDatabase(const std::string& path, const std::string& workingDirectory);
    StartOutcome OpenRecentDatabase();
    bool OpenAt(std::string_view directory, std::string_view name);

    TUserDefFile& workstation_;
    TDatabaseSession& session_;
    TStartPrompts& prompts_;
    bool userDefaulted_ = false;
    bool changedAtLogin_ = false;
    bool cancelled_ = false;
};

}  // namespace qv
