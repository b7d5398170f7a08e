#pragma once

#include "storage/settings/InstallationKeys.h"

#include <string>
#include <string_view>

// What an installation records about itself in its system's QVDESK.INI, for the program and for the next run
// of the installer.

namespace qv {

enum class InstallationKind {
    SingleUser,  ///< one person, who logs in as Public without being asked
    Network,     ///< a workgroup that shares the directory through its group
};

/// The installation's system lives in this subdirectory, beside the programs.
inline constexpr std::string_view kSystemFolder = "User/";

/// An installer holds this file in the installation directory while it works, so that a second one keeps out.
/// It is removed at the end.
inline constexpr std::string_view kSetupLockName = ".qvsetup.lock";

/// The system directory is stored in a database's header, which holds 75 characters.
inline constexpr std::size_t kMaxInstallDirectory = 75 - kSystemFolder.size();

}  // namespace qv
