#pragma once

#include <cstdint>

namespace qv {

/// The number of a topic of the manual. Each dialog names its own: `constexpr HelpContext kLoginHelp{150};`.
/// A command's topic has the command's number.
enum class HelpContext : std::uint32_t { Index = 0 };

}  // namespace qv
