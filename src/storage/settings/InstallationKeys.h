#pragma once

#include <string_view>

// The [Installation] section of a system's QVDESK.INI: the installer writes it, the program reads it.

namespace qv {

inline constexpr std::string_view kInstallationSection = "Installation";
inline constexpr std::string_view kKindKey = "Kind";
inline constexpr std::string_view kVersionKey = "Version";

/// The values of Kind.
inline constexpr std::string_view kSingleUserKind = "Single-user";
inline constexpr std::string_view kNetworkKind = "Network";

}  // namespace qv
