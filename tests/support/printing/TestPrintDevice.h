#pragma once

#include "printing/device/PrintDevice.h"

#include <optional>
#include <string_view>
#include <vector>

// A printer for plain printer tests, whose every measure a test can work out by hand:
// - the physical page is the paper of the mode's paper-size code (Letter 2159 x 2794 unless set), its sides
//   swapped in landscape; a custom size (code 0) takes the mode's width and length;
// - the printing offset is what the test sets (none unless set);
// - the printable millimetres are the page less the offset on both sides, in millimetres, unless the test
//   sets them;
// - every character of a font is points x 2 wide; a line is points x 4 high with an ascent of points x 3;
// - a month calendar is monthExtent, whatever its font.
// ApplyMode records each mode it gets and takes it, unless the test makes it refuse.

namespace qv::test {

class TTestPrintDevice : public TPrintDevice {
public:
    static constexpr PageExtent kLetter{2159, 2794};
    static constexpr PageExtent kLegal{2159, 3556};
    static constexpr PageExtent kA4{2100, 2970};
    static constexpr PageExtent kEnvelope10{1048, 2413};

    /// The paper of a stored paper-size code, upright; an unknown code is Letter.
    static PageExtent PaperOf(const DeviceMode& mode)
    {
        switch (mode.paperSize) {
        case kCustomPaperSize:
            return {mode.paperWidth, mode.paperLength};
        case 5:
            return kLegal;
        case 9:
            return kA4;
        case 20:
            return kEnvelope10;
        default:
            return kLetter;
        }
    }

    PageExtent PhysicalPage() const override
    {
        const PageExtent paper = PaperOf(mode);
        if (mode.orientation == Orientation::Landscape)
            return {paper.height, paper.width};
        return paper;
    }
    PageExtent PrintingOffset() const override { return offset; }
    PageExtent PrintableMillimetres() const override
    {
        if (printable)
            return *printable;
        const PageExtent page = PhysicalPage();
        return {(page.width - 2 * offset.width) / 10, (page.height - 2 * offset.height) / 10};
    }

    DeviceMode Mode() const override { return mode; }
    bool ApplyMode(const DeviceMode& next) override
    {
        applied.push_back(next);
        if (refuseModes)
            return false;
        mode = next;
        return true;
    }

    FontMetrics Metrics(const PrintFont& font) const override
    {
        return {font.points * 4, font.points * 3, font.points * 2};
    }
    int TextWidth(const PrintFont& font, std::string_view text) const override
    {
        return static_cast<int>(text.size()) * font.points * 2;
    }
    MonthCalendarExtent MeasureMonth(const PrintFont&) const override { return monthExtent; }

    DeviceMode mode;                      ///< Letter, portrait, upper bin, one copy
    PageExtent offset;                    ///< the printing offset
    std::optional<PageExtent> printable;  ///< set to differ from the page less the offsets
    MonthCalendarExtent monthExtent{350, 300};
    bool refuseModes = false;
    std::vector<DeviceMode> applied;  ///< every mode ApplyMode got, in order
};

}  // namespace qv::test
