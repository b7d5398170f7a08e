/*
 * Defines the version numbers from macros, so other code links to the values.
 */
#include "resources/Version.h"

namespace qv {

const int gBuildNumber = QV_BUILD_NUMBER;

const std::array<int, 4> gProgramVersion = {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH,
                                            QV_BUILD_NUMBER};

}  // namespace qv
