#pragma once

#include <array>

namespace qv {

/// The last of the four parts of the program's version.
extern const int gBuildNumber;

/// All four parts, most significant first: 2.1.0.1.
extern const std::array<int, 4> gProgramVersion;

}  // namespace qv
