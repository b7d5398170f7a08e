#pragma once

namespace qv {

/// The last of the four parts of the program's version.
extern const int gBuildNumber;

}  // namespace qv
