#include "resources/Version.h"

namespace qv {

const int gBuildNumber = QV_BUILD_NUMBER;

}  // namespace qv
