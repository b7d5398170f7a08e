#pragma once

#include "printing/PrintJob.h"
#include "printing/canvas/Canvas.h"
#include "printing/device/PrintDevice.h"

// The measures of a Weekly or Monthly page for each page size, in tenths of a millimetre. The calendars
// print across the page: Full and Pocket pages ask for a landscape sheet, the Medium and Small sizes for a
// portrait one on which their pages stand one above the other, and the pre-cut sizes, one to a sheet, for
// landscape paper.

namespace qv {

struct CalendarPageLayout {
    int pageWidth = 0;  ///< of the logical page
    int pageHeight = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int bodyWidth = 0;
    int bodyHeight = 0;
    int headerBand = 0;  ///< above the grid, as high as the month's title box
    int titleBoxWidth = 0;
    Point backShift;  ///< puts a back side's page behind its front, whatever the sheet's size
    Orientation orientation = Orientation::Landscape;
};

/// The page of a size on a sheet of the physical size, with the printer's unprintable border (`offset`) and
/// printable millimetres. Without several pages on a sheet, the page always asks for landscape.
CalendarPageLayout LayoutCalendarPage(PageSize size, PageExtent physical, PageExtent offset,
                                      PageExtent printableMillimetres, bool severalPerSheet);

}  // namespace qv
