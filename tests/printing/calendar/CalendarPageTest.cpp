#include "printing/calendar/CalendarPage.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr PageExtent kLetterUpright{2159, 2794};
constexpr PageExtent kLetterAcross{2794, 2159};
constexpr PageExtent kA4Across{2970, 2100};

/// The printable millimetres of a sheet with the same unprintable border on every side.
PageExtent Printable(PageExtent sheet, PageExtent offset)
{
    return {(sheet.width - 2 * offset.width) / 10, (sheet.height - 2 * offset.height) / 10};
}

TEST(CalendarPage, MeasuresEachPageSize)
{
    const struct {
        PageSize size;
        PageExtent physical;
        PageExtent offset;
        bool severalPerSheet;
        CalendarPageLayout expected;
    } cases[] = {
        // Full: the body is the sheet less the top margin and the right reserve across, and less twice the
        // left margin down; the back side mirrors the margins of the sheet.
        {PageSize::Full,
         kLetterAcross,
         {0, 0},
         true,
         {2794, 2159, 120, 127, 2572, 1919, 127, 843, {18, 0}, Orientation::Landscape}},
        // Past the unprintable border, and no larger than the printable area.
        {PageSize::Full,
         kLetterAcross,
         {150, 200},
         true,
         {2794, 2159, 151, 201, 2442, 1749, 127, 843, {-50, 0}, Orientation::Landscape}},
        {PageSize::Medium,
         kLetterUpright,
         {0, 0},
         true,
         {2159, 1397, 120, 127, 1968, 1175, 95, 656, {49, 0}, Orientation::Portrait}},
        // A vertical border wider than the reserve raises it; one below 128 leaves the top margin.
        {PageSize::Medium,
         kLetterUpright,
         {50, 110},
         true,
         {2159, 1397, 120, 127, 1968, 1159, 95, 656, {49, 0}, Orientation::Portrait}},
        // Pre-cut paper wider than the page moves the page to the right; its back stands behind it: 71 from
        // the left edge, as the front stands from the right.
        {PageSize::MediumPreCut,
         {2300, 1397},
         {0, 0},
         false,
         {2159, 1397, 261, 127, 1968, 1175, 95, 656, {190, 0}, Orientation::Landscape}},
        // A small pre-cut card is mirrored in its own width: the back's left margin is the front's right one,
        // 51, and not beyond the card's edge.
        {PageSize::SmallPreCut,
         {1714, 930},
         {0, 0},
         false,
         {1714, 930, 63, 127, 1600, 708, 95, 596, {12, 0}, Orientation::Landscape}},
        {PageSize::Small,
         kLetterUpright,
         {0, 0},
         true,
         {1714, 930, 63, 127, 1600, 708, 95, 596, {-433, 0}, Orientation::Portrait}},
        {PageSize::Pocket,
         kLetterAcross,
         {0, 0},
         true,
         {1270, 719, 63, 127, 1079, 497, 95, 539, {-319, 0}, Orientation::Landscape}},
        // Two pocket pages across an A4 sheet: the back of the left one stands at 2970 - 63 - 1079 = 1828,
        // which is 1270 + 63 + 495 on the back's right page.
        {PageSize::Pocket,
         kA4Across,
         {0, 0},
         true,
         {1270, 719, 63, 127, 1079, 497, 95, 539, {-495, 0}, Orientation::Landscape}},
        // The top margin of a pocket page stays, whatever the border.
        {PageSize::Pocket,
         kLetterAcross,
         {100, 300},
         true,
         {1270, 719, 101, 127, 1079, 491, 95, 539, {-243, 0}, Orientation::Landscape}},
        // One page to a sheet always asks for landscape.
        {PageSize::Medium,
         kLetterUpright,
         {0, 0},
         false,
         {2159, 1397, 120, 127, 1968, 1175, 95, 656, {49, 0}, Orientation::Landscape}},
    };
    for (const auto& [size, physical, offset, several, expected] : cases) {
        const CalendarPageLayout page =
            LayoutCalendarPage(size, physical, offset, Printable(physical, offset), several);
        const auto name = PageSizeName(size);
        EXPECT_EQ(page.pageWidth, expected.pageWidth) << name;
        EXPECT_EQ(page.pageHeight, expected.pageHeight) << name;
        EXPECT_EQ(page.leftMargin, expected.leftMargin) << name;
        EXPECT_EQ(page.topMargin, expected.topMargin) << name;
        EXPECT_EQ(page.bodyWidth, expected.bodyWidth) << name;
        EXPECT_EQ(page.bodyHeight, expected.bodyHeight) << name;
        EXPECT_EQ(page.headerBand, expected.headerBand) << name;
        EXPECT_EQ(page.titleBoxWidth, expected.titleBoxWidth) << name;
        EXPECT_EQ(page.backShift, expected.backShift) << name;
        EXPECT_EQ(page.orientation, expected.orientation) << name;
    }
}

}  // namespace
}  // namespace qv
