/*
 * Locates the program directory, reads what the installer recorded, and words the question shown
 * when a newer version is installed. File names are appended directly to directories, so each
 * directory passed in must already end in '/'. A missing or malformed version becomes an empty
 * optional, which in the end means that no question is asked.
 */
#include "shell/app/Installation.h"

#include "platform/Paths.h"
#include "storage/settings/Profile.h"

#include <charconv>

namespace qv {

namespace {

// Each part needs to fit 16 bits, which ParseVersion ensures, or it would spill into its
// neighbour. Version 2.1 gives 0x00020001.
std::uint32_t HighHalf(const VersionNumber& version)
{
    return static_cast<std::uint32_t>(version[0]) << 16 | static_cast<std::uint32_t>(version[1]);
}

std::uint32_t LowHalf(const VersionNumber& version)
{
    return static_cast<std::uint32_t>(version[2]) << 16 | static_cast<std::uint32_t>(version[3]);
}

std::string WithSlash(std::string directory)
{
    // An empty directory stays empty; adding a slash would turn it into the root.
    if (!directory.empty() && !directory.ends_with('/'))
        directory += '/';
    return directory;
}

}  // namespace

std::string GetProgramDirectory()
{
    const TProfile workstation = TProfile::OpenWorkstationProfile();
    TProfile settings(workstation.FileName());
    settings.SetSection("QVDESK");
    std::string network;
    if (settings.ReadString("Path", network) && !network.empty()) {
        network = WithSlash(network);
        // The configured path counts only if the program is really there; an outdated one falls
        // through to the running program's directory.
        if (FileExists(network + "qvdesk"))
            return network;
    }
    return ProgramDirectory();
}

InstallationRecord ReadInstallation(const std::string& systemDirectory)
{
    InstallationRecord record;
    TProfile settings(systemDirectory + "QVDESK.INI");
    settings.SetSection(kInstallationSection);
    std::string kind;
    std::string version;
    // A missing or different kind leaves singleUser false.
    if (settings.ReadString(kKindKey, kind))
        record.singleUser = kind == kSingleUserKind;
    if (settings.ReadString(kVersionKey, version))
        record.version = ParseVersion(version);
    return record;
}

std::optional<VersionNumber> ParseVersion(std::string_view text)
{
    VersionNumber version{};
    const char* next = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t part = 0; part < version.size(); ++part) {
        if (part > 0) {
            if (next == end || *next != '.')
                return std::nullopt;
            ++next;
        }
        const auto [stop, error] = std::from_chars(next, end, version[part]);
        if (error != std::errc() || version[part] < 0 || version[part] > 0xFFFF)
            return std::nullopt;
        next = stop;
    }
    return next == end ? std::optional(version) : std::nullopt;
}

bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& running)
{
    if (HighHalf(candidate) != HighHalf(running))
        return HighHalf(candidate) > HighHalf(running);
    return LowHalf(candidate) > LowHalf(running);
}

std::optional<std::string> UpdatedVersionQuestion(const std::string& programDirectory,
                                                  const InstallationRecord& installed,
                                                  const VersionNumber& running)
{
    if (!installed.version || !IsNewerVersion(*installed.version, running))
        return std::nullopt;
    if (FileExists(programDirectory + "qvsetup"))
        return "An updated version of Quorvane is available,\nand can be retrieved by running " +
               programDirectory + "qvsetup.\n\nExit program?";
    return "An updated version of Quorvane exists in " + programDirectory + ".\n\nExit program?";
}

}  // namespace qv
