#pragma once

#include "views/list/ListColumns.h"

#include <cstdint>
#include <vector>

namespace qv {

/// The Task List's columns in the order in which they are added: priority, who, the due or finish date, the
/// stopwatch's start and elapsed time, modification and time on the list, category.
std::vector<ListColumn> TaskListColumns(std::uint32_t flags, const ListColumnMetrics& metrics);

}  // namespace qv
