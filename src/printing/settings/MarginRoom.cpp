#include "printing/settings/MarginRoom.h"

#include "printing/settings/LabelForms.h"

#include <cstdint>

namespace qv {
namespace {

constexpr int kPointsPerInch = 72;

/// Width and height by PageSize: A4's width and Letter's height, then the halves, the pre-cut sheets of
/// 8.5 x 5.5 and 6.75 x 3.66 inches, and the small and pocket pages.
constexpr PageMeasures kPages[kPageSizeCount] = {
    {8268, 11000}, {5500, 8500}, {5500, 8500}, {3750, 6750}, {3661, 6748}, {2750, 5000},
};

}  // namespace

PageMeasures SmallestPageOf(PageSize size)
{
    return kPages[static_cast<std::size_t>(size) % kPageSizeCount];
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
    const std::int64_t line = std::int64_t{std::max(points, 1)} * 1000 / kPointsPerInch;
    if (std::int64_t{margins.top} + margins.bottom + line > page.height)
        return MarginSide::Top;
    if (margins.left + margins.right >= page.width)
        return MarginSide::Left;
    return std::nullopt;
}

}  // namespace qv
