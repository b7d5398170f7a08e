#pragma once

#include "users/proxy/UserSwitch.h"

#include <functional>

namespace qv {

/// The Proxy command. During a proxy session it asks whether to end it, and on Yes logs back in as the user
/// who started the program; when that fails the main window closes, and until it has closed the session
/// stays a proxy's. Otherwise `runProxyLogin` lets the user choose whom to log in as. True when the user
/// changed, either way, and the views of the start-up list may open.
bool TerminateProxySession(TDatabaseSession& session, TUserSwitchFrame& frame,
                           const std::function<LoginResult()>& runProxyLogin);

}  // namespace qv
