#pragma once

#include "printing/PrintJob.h"

#include <cstdint>
#include <optional>

// Whether a list report's margins leave room to print. The page is the smallest that the job's page size can
// be: a full page may be Letter or A4, so it is A4's width and Letter's height.

namespace qv {

/// The Print Margins dialog's fields, in the order in which it reads them.
enum class MarginSide { Bottom, Left, Right, Top };

/// The height of one line of a font of `points`, in thousandths of an inch; a font of less than a point
/// counts as one point.
std::int64_t LineHeightOf(int points);

/// The side to correct when the margins leave no line of a font of `points` between top and bottom (Top)
/// or nothing between left and right (Left) on a page of the size (a stored index), or a margin is larger
/// than a stored measure can be; nothing when they leave room.
std::optional<MarginSide> FindCrowdingMargin(int pageSize, int points, const PrintMargins& margins);

}  // namespace qv
