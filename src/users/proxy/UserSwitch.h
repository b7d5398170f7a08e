#pragma once

#include <string_view>

// Switching the whole session to another user of the open database's system: his preferences, his membership
// and member record with his personal lists, his new-message flag and his alarm mailbox. The settings file,
// the recent databases and the workstation's own login stay the user's who started the program.
//
// Nothing of the other user is made current before he has let the caller in and every view has closed, and
// no alarm is checked while the switch runs: a refusal shows nothing of his. A switch that fails after that
// gives the session back to the user from before.

namespace qv {

class TDatabaseSession;

/// What a change of user needs of the main window.
class TUserSwitchFrame {
public:
    virtual ~TUserSwitchFrame() = default;

    /// Asks every view to close. False when one refused; the views that agreed are closed.
    virtual bool CloseAllViews() = 0;

    /// The menus follow the current user.
    virtual void UpdateDatabaseMenus() = 0;

    /// Closes the main window as the user would, which ends the program unless something refuses.
    virtual void CloseMainWindow() = 0;
};

enum class LoginResult {
    /// The user name table could not be read, or the session could not be given back to the user from
    /// before. The program cannot go on.
    Failed = -1,
    /// The user was told why, and the session is with the user from before.
    Refused = 0,
    LoggedIn = 1,
};

/// Logs in as the named user, who must have granted the current user proxy rights, and sets gProxySession.
/// Refused during a proxy session: one proxy session ends before the next begins. Refused too without an
/// open database, or with one that was found through a system that stands in for its own.
LoginResult LogInAsUser(TDatabaseSession& session, TUserSwitchFrame& frame, std::string_view name);

/// Logs back in as the user who started the program. gProxySession is cleared only when that succeeded:
/// whoever stays another user keeps a proxy's limits. It needs no open database; without one, only the
/// system's side changes.
LoginResult ReturnToOwnUser(TDatabaseSession& session, TUserSwitchFrame& frame);

}  // namespace qv
