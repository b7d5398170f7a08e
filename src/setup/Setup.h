#pragma once

#include "setup/Installation.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SetupRequest {
    std::string directory;  ///< where to install; relative to the working directory unless it starts with '/'
    InstallationKind kind = InstallationKind::SingleUser;
    std::string sourceDirectory;   ///< where the built programs are: the installer's own directory
    std::string desktopDirectory;  ///< where the desktop entry goes
    std::string installerFile;     ///< when set, installed as qvsetup in place of the one beside the programs
};

/// `[--network] [DIRECTORY]`; nothing when the arguments make no sense. The directory defaults to the
/// account's own data directory.
std::optional<SetupRequest> ParseSetupArguments(const std::vector<std::string>& arguments);

/// Installs, or brings an earlier installation's programs up to date without touching its data: the
/// programs, the system's user-definition file when there is none yet, the installation's kind and version in
/// QVDESK.INI with the predefined label and card forms when it has none, and a desktop entry. An earlier
/// installation keeps its recorded kind unless the request is for a network installation. Says on `out` what
/// it did and on `err` why it stopped. Returns the exit code: 0 when the installation is complete, and also
/// when another installer holds the directory.
int RunSetup(const SetupRequest& request, std::ostream& out, std::ostream& err);

/// The installer's own file; empty when it cannot be read.
std::string InstallerFile();

/// 0 when the file's name, without directory and extension, is "qvsetup" in any case, or when there is no
/// name to go by; 1 when the installer was copied under another name.
int InstallerFlag(std::string_view programFile);

/// The installer's work, for the command line's arguments and the flag of its name: under another name the
/// installer installs itself as qvsetup. Returns the exit code; 0 also when another installer is already at
/// work in the directory, which it leaves alone.
int MAININSTALL(const std::vector<std::string>& arguments, int flag);

/// The programs and libraries that the program needs to start.
extern const std::vector<std::string> kRequiredPrograms;

/// Copied beside them when they were built.
extern const std::vector<std::string> kOptionalPrograms;

}  // namespace qv
