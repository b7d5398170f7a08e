/*
 * Logs a user in at the workstation and then opens a database for him, going from the named one to
 * the recent ones to one that he chooses. The login needs the workstation's file open; the
 * databases are tried after it is closed. A failing step leaves its reason in ErrorCode, while
 * cancelled_ tells a user who gave up from one who was refused. The login dialog comes back into
 * LoginUser through TLoginCheck, with further prompts switched off.
 */
#include "shell/app/UserSession.h"

#include "entries/DatabaseSession.h"
#include "session/OpenDatabase.h"
#include "storage/Messages.h"
#include "storage/StoredDirectory.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserProfile.h"
#include "users/CurrentUser.h"
#include "users/Passwords.h"
#include "users/StatusBlock.h"

namespace qv {

namespace {

constexpr int kNameTableLocation = 2101;

Failure IllegalUserName()
{
    ShowMessageRes(StringId::IllegalUserName, Severity::Warning);
    return Fail(Error::RecordNotFound);
}

/// The workstation's file is open only while the session starts.
class TOpenWhileStarting {
public:
    explicit TOpenWhileStarting(TUserDefFile& file) : file_(file) {}
    TOpenWhileStarting(const TOpenWhileStarting&) = delete;
    TOpenWhileStarting& operator=(const TOpenWhileStarting&) = delete;
    // Runs on each way out of Start, also after a failed Open, and a second time after the close
    // that Start itself makes once the login has succeeded.
    ~TOpenWhileStarting()
    {
        const TKeepError keep;
        file_.Close();
    }

private:
    TUserDefFile& file_;
};

}  // namespace

TLoginCheck::Result TLoginCheck::Try(std::string_view name, std::string_view password)
{
    if (IsOver())
        return passed_ ? Result::Passed : Result::Failed;
    // Both prompts are off, since this call already comes from the login dialog. The login must
    // precede the comparison below, which reads the preferences of the user who is now logged in.
    if (!session_.LoginUser(name, false, false))
        return Result::UnknownUser;
    if (gPreferences.loginPassword.Matches(password)) {
        passed_ = true;
        return Result::Passed;
    }
    ++failures_;
    gMessenger->ShowBox({"Invalid Password", std::string(kErrorCaption), Icon::Stop});
    return IsOver() ? Result::Failed : Result::WrongPassword;
}

StartOutcome TUserSession::Start(const CommandLine& line, const std::string& workingDirectory)
{
    userDefaulted_ = line.userDefaulted;
    changedAtLogin_ = cancelled_ = false;
    const TOpenWhileStarting openWhileStarting(workstation_);
    if (!workstation_.Open()) {
        ShowMessageRes(StringId::CannotLocateSystemFile, Severity::Warning);
        return StartOutcome::Failed;
    }
    if (!LoginUser(line.userName, true, true))
        return cancelled_ ? StartOutcome::UserExit : StartOutcome::Failed;
    workstation_.Close();

    if (line.databasePath && OpenNamedDatabase(*line.databasePath, workingDirectory))
        return StartOutcome::Started;
    // The named database may have left its error behind, which must not be taken for the outcome
    // of the recent ones.
    ErrorCode = Error::None;
    return OpenRecentDatabase();
}

bool TUserSession::LoginUser(std::string_view name, bool ask, bool askPassword)
{
    const std::string wanted(name.empty() ? std::string_view(kPublicName) : name.substr(0, kLoginNameLength));
    TUserNameTable names;
    if (!names.Read(workstation_))
        return ReportFailure(kDataIntegrityError, kNameTableLocation, Module::UserDefFile);
    const auto slot = names.Find(wanted);
    // An empty name has become kPublicName by now and is found in kPublicSlot. On a network
    // installation that default still leads to the dialog; on a single-user installation it simply
    // logs in.
    if (!slot || (*slot == kPublicSlot && userDefaulted_)) {
        if (!gUserProfile.singleUserInstallation) {
            if (!ask)
                return IllegalUserName();
            // The dialog's own logins come through here with `ask` false. Were the flag still set,
            // a user who types the Public name there would be refused as illegal.
            userDefaulted_ = false;
            return LoginByDialog();
        }
        if (!slot)
            return IllegalUserName();
    }
    if (!LogInAtWorkstation(workstation_, names.Name(*slot)))
        return false;
    return !(ask && askPassword) || AskLoginPassword();
}

bool TUserSession::LoginByDialog()
{
    TLoginCheck check(*this);
    prompts_.RunLoginDialog(check);
    if (check.Passed()) {
        changedAtLogin_ = true;
        return true;
    }
    // Three wrong passwords end the check and count as a failure; a dialog closed after two counts
    // as the user giving up.
    cancelled_ = !check.IsOver();
    return Fail(Error::PasswordFailure);
}

bool TUserSession::AskLoginPassword()
{
    if (gPreferences.loginPassword.IsEmpty())
        return true;
    TPasswordCheck check(PasswordKind::Login, gStatusBlock.loginName, gPreferences.loginPassword);
    session_.services.accessPrompts->RunPasswordDialog(check);
    if (check.Passed())
        return true;
    cancelled_ = !check.IsOver();
    return Fail(Error::PasswordFailure);
}

bool TUserSession::OpenNamedDatabase(const std::string& path, const std::string& workingDirectory)
{
    const auto location = ResolveDatabasePath(path, workingDirectory);
    if (!location) {
        ShowMessage("The database " + path + " cannot be opened: a database's name has at most " +
                        std::to_string(StoredBaseName::kCapacity) + " characters and its directory at most " +
                        std::to_string(StoredDirectory::kCapacity) + ".",
                    Severity::Warning);
        return Fail(Error::OpenFailed);
    }
    return OpenAt(location->directory, location->name);
}

bool TUserSession::OpenAt(std::string_view directory, std::string_view name)
{
    if (!AssignDirectory(session_.header.directory, directory))
        return false;
    session_.header.SetName(name);
    return OpenDatabase(session_);
}

StartOutcome TUserSession::OpenRecentDatabase()
{
    TRecentPathsRecord recent;
    if (!recent.Read())
        return StartOutcome::Failed;
    for (const RecentDatabase& database : recent.RecentDatabases()) {
        if (OpenAt(database.directory, database.name))
            return StartOutcome::Started;
        // Taking the error also clears it for the next attempt. A failed password ends the start,
        // a refused access or a database in use goes straight to the user's choice, and other
        // errors move on to the next path.
        const Error error = std::exchange(ErrorCode, Error::None);
        if (error == Error::PasswordFailure)
            return StartOutcome::Failed;
        if (error == Error::AccessFailure || error == Error::DatabaseInUse)
            break;
    }
    // The answer only tells Exit from the other choices; whether a database was opened is read
    // from the session.
    const bool chose = prompts_.SelectOrCreateDatabase();
    if (session_.isOpen)
        return StartOutcome::Started;
    if (!chose)
        return StartOutcome::UserExit;
    ErrorCode = Error::OpenFailed;
    return StartOutcome::Failed;
}

}  // namespace qv
