#pragma once

#include "entries/DatabaseSession.h"
#include "storage/userdef/UserProfile.h"

namespace qv {

/// Where the users of the session's database leave alarms and notices for each other. Before the first
/// database it is the workstation's own system directory, and empty when there is none.
inline std::string SystemDirectoryOf(const TDatabaseSession& session)
{
    if (session.systemFile.Path().empty() && gUserProfile.workstationFile != nullptr)
        return gUserProfile.workstationFile->GetPathDirectory();
    return session.systemFile.GetPathDirectory();
}

}  // namespace qv
