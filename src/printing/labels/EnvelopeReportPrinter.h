#pragma once

#include "printing/ReportPrinter.h"

// Envelopes: one address to a sheet, in the paper size and from the bin that the job names, with the return
// address in the top left corner unless the job omits it. Envelopes are always printed on one side.

namespace qv {

class TEnvelopeReportPrinter : public TReportPrinter {
public:
    /// Sets the envelope's paper size, and turns it to landscape when the printer feeds it narrow edge first.
    /// The job is made one-sided. When the printer refuses any of it, Run prints nothing and fails.
    TEnvelopeReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                           TPrintProgress* progress = nullptr);

    int Run() override;
    /// The logical page is the envelope.
    Orientation LayoutPage(PageExtent physical) override;

private:
    /// About 25 mm left of the envelope's centre, half a line below its middle.
    Point AddressStart() const;
    /// Whether the first line of an address fits between its start and the envelope's bottom: an envelope
    /// that holds none would come out without its address.
    bool AddressHoldsALine() const;
    int PrintEnvelopes();
    /// Word-wrapped in the top left corner, unless the job omits it.
    void PrintReturnAddress();
    /// From its start down, the lines that fit above the envelope's bottom.
    void PrintAddress(const Address& address, bool organizations);

    bool modeRefused_ = false;  ///< the printer refused the envelope's paper, orientation or bin
};

}  // namespace qv
