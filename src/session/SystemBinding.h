#pragma once

#include "storage/userdef/Preferences.h"

#include <string>

// A database belongs to one system of users, whose user-definition file need not be the workstation's.

namespace qv {

class TDatabaseSession;

/// Makes session.systemFile the file of the header's system, unless it is that already, and the current user
/// the one of his name there. It is looked for where the header says, in the fallback directory and in the
/// workstation's own. Failing that, the other system in the fallback directory serves, and
/// session.systemFallback is set. During a proxy session only the system that the proxy works in will do:
/// another is refused, and the user told. Error::PasswordFailure when the user has another password there
/// and does not give it; any other failure is Error::AccessFailure.
[[nodiscard]] bool OpenUserDefinitions(TDatabaseSession& session, const std::string& fallbackDirectory);

/// Remembers the session's system file and the current user, for an opening or a creation that may fail.
class TEarlierSystem {
public:
    explicit TEarlierSystem(TDatabaseSession& session);

    /// Where the system was last found, or else the workstation's own.
    const std::string& Directory() const { return directory_; }

    bool WasLeft() const;

    /// Asks nothing, and leaves ErrorCode as it is.
    void Restore() const;

private:
    TDatabaseSession& session_;
    std::string directory_;
    std::string path_;
    bool wasOpen_;
    bool wasFallback_;

    TUserDefFile* userDefFile_;
    int userNumber_;
    std::uint16_t userId_;
    TPreferencesRecord preferences_;
};

}  // namespace qv
