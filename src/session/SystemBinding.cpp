/*
 * Finds the user-definition file of the system that a database belongs to, and makes the user
 * current in it. OpenUserDefinitions keeps a matching file that is open, otherwise searches the
 * likely directories, and at last falls back on another system, noted in systemFallback so that
 * the member's password is asked for later. TEarlierSystem, made before the search, keeps the
 * file's path and the user's globals, and Restore puts them back when the opening fails.
 */
#include "session/SystemBinding.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "storage/userdef/UserProfile.h"
#include "users/CurrentUser.h"
#include "users/Membership.h"
#include "users/Passwords.h"
#include "users/StatusBlock.h"
#include "users/proxy/ProxyRights.h"

namespace qv {

namespace {

constexpr int kFallbackLocation = 2314;

bool HasOwnSystemOpen(const TDatabaseSession& session)
{
    return session.systemFile.IsOpen() && session.systemFile.SystemId() == session.header.systemId;
}

// The file name is appended as it stands, so the directory must end in a slash.
bool OpenIn(TUserDefFile& file, std::string_view directory)
{
    file.SetPath(std::string(directory).append(kUserDefFileName));
    return file.Open();
}

/// The header's directory is only where some workstation once had the system. Ours may mount it elsewhere.
bool OpenOwnSystem(TDatabaseSession& session, const std::string& lastDirectory)
{
    const TKeepError keep;
    const std::string directories[] = {session.header.systemDirectory.Text(), lastDirectory,
                                       gUserProfile.workstationFile->GetPathDirectory()};
    // The first directory whose file opens and has the header's system id ends the search. A file
    // of another system is passed over, though the session's path then still points at it until
    // the next attempt sets its own.
    return std::ranges::any_of(directories, [&](const std::string& directory) {
        return OpenIn(session.systemFile, directory) && HasOwnSystemOpen(session);
    });
}

bool OpenFallbackSystem(TDatabaseSession& session, const std::string& directory)
{
    session.systemFallback = true;
    if (!OpenIn(session.systemFile, directory))
        return ReportFailure("Failed to open " + Utf8ToAnsi(session.systemFile.Path()), kFallbackLocation,
                             Module::UsersTable);
    return SetSystemDirectory(session.header, session.systemFile);
}

/// A stranger who is let in hears of his limits when his membership is checked.
bool FindCurrentUser(TDatabaseSession& session)
{
    const TErrorScope scope;
    if (MakeUserCurrent(session.systemFile, gStatusBlock.loginName))
        return true;
    // Only a name that is not in the system makes a stranger; any other error stops the opening.
    if (ErrorCode != Error::RecordNotFound)
        return false;
    ErrorCode = Error::None;

    const DatabaseHeader& header = session.header;
    // A network database without the NonMembersView option refuses strangers; in every other case
    // they become current as such.
    if (header.IsNetworkDatabase() && !header.options.Has(DatabaseOption::NonMembersView))
        return RefuseNonMember(session);
    return MakeStrangerCurrent(session.systemFile);
}

std::string LastSystemDirectory(const TDatabaseSession& session)
{
    if (session.header.systemDirectory.IsEmpty() && gUserProfile.workstationFile != nullptr)
        return gUserProfile.workstationFile->GetPathDirectory();
    return session.header.systemDirectory.Text();
}

}  // namespace

bool OpenUserDefinitions(TDatabaseSession& session, const std::string& fallbackDirectory)
{
    session.systemFallback = false;
    if (HasOwnSystemOpen(session))
        return true;
    // A proxy was let in by a user of the system he works in. In another system the same name may belong to
    // someone who never let him in.
    if (RefusedToProxy())
        return false;

    // Finding the user may replace gPreferences. If the login password is then still the one held
    // before, it is not asked for again.
    const StoredPassword proven = gPreferences.loginPassword;
    if (!(OpenOwnSystem(session, fallbackDirectory) || OpenFallbackSystem(session, fallbackDirectory)) ||
        !FindCurrentUser(session))
        return Fail(Error::AccessFailure);
    if (gPreferences.loginPassword != proven && !AskPassword(session, PasswordKind::Login))
        return Fail(Error::PasswordFailure);
    return true;
}

TEarlierSystem::TEarlierSystem(TDatabaseSession& session)
    : session_(session), directory_(LastSystemDirectory(session)), path_(session.systemFile.Path()),
      wasOpen_(session.systemFile.IsOpen()), wasFallback_(session.systemFallback),
      userDefFile_(gUserProfile.userDefFile), userNumber_(gUserNumber), userId_(gStatusBlock.userId),
      preferences_(gPreferences)
{
}

bool TEarlierSystem::WasLeft() const
{
    // A file that was closed or opened counts as left even under the same path.
    return session_.systemFile.Path() != path_ || session_.systemFile.IsOpen() != wasOpen_;
}

void TEarlierSystem::Restore() const
{
    const TKeepError keep;
    if (WasLeft()) {
        session_.systemFile.SetPath(path_);
        // If it stays closed, the next opening looks for it again.
        std::ignore = wasOpen_ && session_.systemFile.Open();
    }
    // The user's globals go back even when the file was not left.
    session_.systemFallback = wasFallback_;
    gUserProfile.userDefFile = userDefFile_;
    gStatusBlock.userId = userId_;
    gUserNumber = userNumber_;
    gPreferences = preferences_;
}

}  // namespace qv
