#pragma once

#include <string_view>

namespace qv {

class TDatabaseSession;
class TUserSwitchFrame;

/// For the database rebuild alone, which imports each user's entries as that user: makes the named user
/// current without asking for rights or a password, closing no view and rebuilding no mailbox. A non-member
/// becomes Public without a word. A failure is not undone; the session keeps the named user's slot, and the
/// rebuild goes on with the next user. No dialog may reach this.
[[nodiscard]] bool SwitchUserForRebuild(TDatabaseSession& session, TUserSwitchFrame& frame,
                                        std::string_view name);

}  // namespace qv
