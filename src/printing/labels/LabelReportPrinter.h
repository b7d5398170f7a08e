#pragma once

#include "printing/ReportPrinter.h"

// Labels and rotary cards: one address to a cell of the job's form, across and then down each sheet, from
// the first label that the job names on a partly used sheet. Continuous stock is laid out over as many pages
// as bring the page break back onto a label boundary (ContinuousStock.h). The preview outlines the positions
// of a sheet first and prints the addresses into them.

namespace qv {

class TLabelReportPrinter : public TReportPrinter {
public:
    /// The job is made one-sided.
    TLabelReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                        TPrintProgress* progress = nullptr);

    int Run() override;
    /// One logical page is one cell of the form.
    Orientation LayoutPage(PageExtent physical) override;

private:
    /// Across and down from the form, and the label rows that the preview shows.
    void SetSheetOfLabels();
    /// Rotary cards: their outline has the holder's notches, and their phones are printed.
    bool PrintsCards() const;
    /// Whether a label's body holds one line of the body font.
    /// Whether the form's labels lie on the printer's paper, across and, on sheets, down.
    bool FormFitsPaper() const;
    bool FormHoldsALine() const;
    /// The place before the job's first label, counted from 0 across and then down the sheet.
    int StartPosition() const;
    int PrintLabels();
    /// The preview's outlines of the places from the first label to the end of the sheet.
    int OutlineSheet();
    /// Moves the page origin that StartPage set to the cell's place as the form measures it.
    void PlaceExactly();
    void DrawOutline();
    int PrintLabel(const Address& address, bool organizations);

    /// Continuous stock is laid out in sheets of this many pages, each `pageLength_` long.
    int continuousSheets_ = 1;
    int pageLength_ = 0;
};

}  // namespace qv
