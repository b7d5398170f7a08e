/*
 * Runs the Proxy command as a toggle: it starts a proxy login, or ends the running session after a
 * question.
 */
#include "users/proxy/ProxySession.h"

#include "storage/Messages.h"
#include "storage/userdef/UserProfile.h"

namespace qv {

bool TerminateProxySession(TDatabaseSession& session, TUserSwitchFrame& frame,
                           const std::function<LoginResult()>& runProxyLogin)
{
    if (!gProxySession) {
        const LoginResult result = runProxyLogin();
        // Refused leaves the window open, since the previous user is still current.
        if (result == LoginResult::Failed)
            frame.CloseMainWindow();
        return result == LoginResult::LoggedIn;
    }
    const MessageBox question{LoadString(StringId::TerminateProxy), std::string(kProgramCaption),
                              Icon::Question, Buttons::YesNo};
    if (gMessageQueue.Show(question) != Answer::Yes)
        return false;
    // Here anything but LoggedIn, Refused included, closes the window.
    if (ReturnToOwnUser(session, frame) == LoginResult::LoggedIn)
        return true;
    frame.CloseMainWindow();
    return false;
}

}  // namespace qv
