#pragma once

#include "setup/Installation.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qv {

struct SetupRequest {
    std::string directory;  ///< where to install; relative to the working directory unless it starts with '/'
    InstallationKind kind = InstallationKind::SingleUser;
    std::string sourceDirectory;   ///< where the built programs are: the installer's own directory
    std::string desktopDirectory;  ///< where the desktop entry goes
};

/// `[--network] [DIRECTORY]`; nothing when the arguments make no sense. The directory defaults to the
/// account's own data directory.
std::optional<SetupRequest> ParseSetupArguments(const std::vector<std::string>& arguments);

/// Installs, or brings an earlier installation's programs up to date without touching its data: the
/// programs, the system's user-definition file when there is none yet, the installation's kind and version in
/// QVDESK.INI, and a desktop entry. Says on `out` what it did and on `err` why it stopped. Returns the exit
/// code: 0 when the installation is complete.
int RunSetup(const SetupRequest& request, std::ostream& out, std::ostream& err);

/// The programs and libraries that the program needs to start.
extern const std::vector<std::string> kRequiredPrograms;

/// Copied beside them when they were built.
extern const std::vector<std::string> kOptionalPrograms;

}  // namespace qv
