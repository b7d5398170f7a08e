#pragma once

#include "entries/recurrence/RepeatStore.h"

#include <functional>

namespace qv {

using RebuildProgress = std::function<void(int done, int total)>;

/// Lays the map out anew, in memory. A multiday entry takes its days from its header. Any other series keeps
/// the bounds and exclusions that agree with its pattern, and without such bounds runs from gNow on.
[[nodiscard]] bool RebuildAllOccurrences(TDatabase& database, RepeatStore& store, int quarterStart,
                                         const RebuildProgress& progress);

}  // namespace qv
