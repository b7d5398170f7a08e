#pragma once

#include "storage/PackedDate.h"

namespace qv {

/// The program's idea of the present, to the minute. Opening a database sets it, and the main timer advances
/// it.
inline PackedDateTime gNow;

}  // namespace qv
