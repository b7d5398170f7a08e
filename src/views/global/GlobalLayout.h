#pragma once

#include "views/list/ListColumns.h"

#include <vector>

namespace qv {

/// The Global List's columns in the order in which they are added: the type and, unless the search covers
/// one assignee only, the assignees at the left; the category, when the user shows categories, and the
/// time of the last change at the right.
std::vector<ListColumn> GlobalColumns(const ListColumnMetrics& metrics);

}  // namespace qv
