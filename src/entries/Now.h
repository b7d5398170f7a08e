#pragma once

#include "storage/PackedDate.h"

namespace qv {

/// The program's idea of the present, to the minute. The main timer advances it.
inline PackedDateTime gNow;

}  // namespace qv
