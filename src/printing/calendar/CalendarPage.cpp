#include "printing/calendar/CalendarPage.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kFullLeft = 120;
constexpr int kSmallLeft = 63;
constexpr int kTop = 127;
constexpr int kReserve = 95;
constexpr int kFullHeaderBand = 127;
constexpr int kHeaderBand = 95;
constexpr int kFullTitleBox = 843;

/// The fixed sizes, whose logical page lies on its side (LogicalPageOf gives it upright): its left margin
/// and body width.
struct FixedSize {
    PageSize size;
    int left;
    int bodyWidth;
    Orientation orientation;
};

constexpr FixedSize kFixedSizes[] = {
    {PageSize::Medium, kFullLeft, 1968, Orientation::Portrait},
    {PageSize::MediumPreCut, kFullLeft, 1968, Orientation::Landscape},
    {PageSize::Small, kSmallLeft, 1600, Orientation::Portrait},
    {PageSize::SmallPreCut, kSmallLeft, 1600, Orientation::Landscape},
    {PageSize::Pocket, kSmallLeft, 1079, Orientation::Landscape},
};

/// The margin, or just inside the unprintable border when the border reaches it.
int AtLeastOffset(int margin, int offset)
{
    return std::max(margin, offset + 1);
}

/// The shift that puts a back side's page behind its front. The pages of a sheet's back stand in the other
/// order, so a page is mirrored in the width that the sheet has beside the other pages of its row: on Letter
/// the sheet for a Full page, its 2159 for the Medium and Small sizes, 1270 + 254 for two Pocket pages.
Point BackShift(const CalendarPageLayout& page, PageExtent physical, bool severalPerSheet)
{
    const int across =
        severalPerSheet && page.pageWidth > 0 ? std::max(1, physical.width / page.pageWidth) : 1;
    const int mirrorWidth = physical.width - (across - 1) * page.pageWidth;
    return {2 * page.leftMargin + page.bodyWidth - mirrorWidth, 0};
}

}  // namespace

CalendarPageLayout LayoutCalendarPage(PageSize size, PageExtent physical, PageExtent offset,
                                      PageExtent printableMillimetres, bool severalPerSheet)
{
    const int maxWidth = 10 * printableMillimetres.width - 1;
    const int maxHeight = 10 * printableMillimetres.height - 1;
    CalendarPageLayout page;
    page.topMargin = PastOffset(kTop, offset.height);
    const int rightReserve = PastOffset(kReserve, offset.width);

    if (size == PageSize::Full) {
        page.pageWidth = physical.width;
        page.pageHeight = physical.height;
        page.leftMargin = AtLeastOffset(kFullLeft, offset.width);
        page.bodyWidth = std::min(physical.width - page.topMargin - rightReserve, maxWidth);
        page.bodyHeight = std::min(physical.height - 2 * page.leftMargin, maxHeight);
        page.headerBand = kFullHeaderBand;
        page.titleBoxWidth = kFullTitleBox;
        page.orientation = Orientation::Landscape;
        page.backShift = BackShift(page, physical, severalPerSheet);
        return page;
    }

    const auto fixed = std::ranges::find(kFixedSizes, size, &FixedSize::size);
    const FixedSize& form = fixed != std::end(kFixedSizes) ? *fixed : kFixedSizes[0];
    const PageExtent upright = LogicalPageOf(form.size);
    page.pageWidth = upright.height;
    page.pageHeight = upright.width;
    page.leftMargin = AtLeastOffset(form.left, offset.width);
    if (size == PageSize::MediumPreCut || size == PageSize::SmallPreCut)
        page.leftMargin += physical.width - page.pageWidth;
    page.bodyWidth = form.bodyWidth;
    page.headerBand = kHeaderBand;
    page.orientation = form.orientation;
    page.backShift = BackShift(page, physical, severalPerSheet);

    if (size == PageSize::Pocket) {
        page.topMargin = kTop;
        page.bodyHeight = std::min(page.pageHeight - kTop - rightReserve, maxWidth);
        page.titleBoxWidth = page.bodyWidth / 2;
    } else {
        const int below = std::max(rightReserve, offset.height + 1);
        page.bodyHeight = std::min(page.pageHeight - page.topMargin - below, maxHeight);
        page.titleBoxWidth = page.bodyWidth / 3;
        if (size == PageSize::Small || size == PageSize::SmallPreCut)
            page.titleBoxWidth += kSmallLeft;
    }
    if (!severalPerSheet)
        page.orientation = Orientation::Landscape;
    return page;
}

}  // namespace qv
