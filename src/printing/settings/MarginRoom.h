#pragma once

#include "printing/PrintJob.h"

#include <optional>

// Whether a list report's margins leave room to print. The page is the smallest that the job's page size can
// be: a full page may be Letter or A4, so it is A4's width and Letter's height.

namespace qv {

/// The Print Margins dialog's fields, in the order in which it reads them.
enum class MarginSide { Bottom, Left, Right, Top };

/// The page of a page size, in thousandths of an inch.
struct PageMeasures {
    int width = 0;
    int height = 0;
};
PageMeasures SmallestPageOf(PageSize size);

/// The side to correct when the margins leave no line of a font of `points` between top and bottom (Top)
/// or nothing between left and right (Left) on a page of the size (a stored index), or a margin is larger
/// than a stored measure can be; nothing when they leave room.
std::optional<MarginSide> FindCrowdingMargin(int pageSize, int points, const PrintMargins& margins);

}  // namespace qv
