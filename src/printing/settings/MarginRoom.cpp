#include "printing/settings/MarginRoom.h"

#include "printing/settings/LabelForms.h"

#include <algorithm>
#include <cstdint>

namespace qv {
namespace {

constexpr int kPointsPerInch = 72;

/// The smallest sheet that a Full page may be, in tenths of a millimetre: A4's width and Letter's height.
constexpr PageExtent kSmallestFullPage = {2100, 2794};

/// The page of a page size, in thousandths of an inch.
struct PageMeasures {
    int width = 0;
    int height = 0;
};

PageMeasures SmallestPageOf(PageSize size)
{
    const PageExtent page = LogicalPageOf(size, kSmallestFullPage);
    return {.width = ThousandthsOfInch(page.width), .height = ThousandthsOfInch(page.height)};
}

}  // namespace

std::int64_t LineHeightOf(int points)
{
    return std::int64_t{std::max(points, 1)} * 1000 / kPointsPerInch;
}

std::optional<MarginSide> FindCrowdingMargin(int pageSize, int points, const PrintMargins& margins)
{
    const auto fits = [](int margin) { return margin >= 0 && margin <= kMaxFormMeasure; };
    if (!fits(margins.bottom))
        return MarginSide::Bottom;
    if (!fits(margins.left))
        return MarginSide::Left;
    if (!fits(margins.right))
        return MarginSide::Right;
    if (!fits(margins.top))
        return MarginSide::Top;
    const PageMeasures page = SmallestPageOf(PageSizeOf(pageSize));
    if (std::int64_t{margins.top} + margins.bottom + LineHeightOf(points) > page.height)
        return MarginSide::Top;
    if (margins.left + margins.right >= page.width)
        return MarginSide::Left;
    return std::nullopt;
}

}  // namespace qv
