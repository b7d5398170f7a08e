#pragma once

#include "storage/settings/InstallationKeys.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

using VersionNumber = std::array<int, 4>;

/// What the installer recorded in QVDESK.INI beside the installation's user-definition file.
struct InstallationRecord {
    /// Unless the installer said otherwise, everyone logs in by name.
    bool singleUser = false;
    std::optional<VersionNumber> version;
};

/// The programs' directory: the one that WIN.INI [QVDESK] Path names when qvdesk is there, else the
/// running program's own. It ends in '/'.
std::string GetProgramDirectory();

/// The directory of the installation's system, inside the program directory.
inline std::string SystemDirectoryIn(const std::string& programDirectory)
{
    return programDirectory + "User/";
}

InstallationRecord ReadInstallation(const std::string& systemDirectory);

/// "2.1.0.1"; nothing unless it is four numbers of 0-65535.
std::optional<VersionNumber> ParseVersion(std::string_view text);

/// Compared as two 32-bit halves, the first two parts before the last two, as file versions are.
bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& running);

/// The question that the updated-version check asks, or nothing when the installed programs are not newer
/// than the running one.
std::optional<std::string> UpdatedVersionQuestion(const std::string& programDirectory,
                                                  const InstallationRecord& installed,
                                                  const VersionNumber& running);

}  // namespace qv
