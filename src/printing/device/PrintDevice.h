#pragma once

#include "printing/PrinterChoice.h"
#include "printing/canvas/Canvas.h"

// The printer as the report printers measure it. The windows layer gives one for a real printer or PDF;
// everything is in tenths of a millimetre unless said otherwise.

namespace qv {

class TPrintDevice : public TTextMeasurer, public TMonthMeasurer {
public:
    /// The whole sheet in its present orientation.
    virtual PageExtent PhysicalPage() const = 0;
    /// The border that the printer cannot print on, at the left and at the top.
    virtual PageExtent PrintingOffset() const = 0;
    /// The printable width and height in millimetres.
    virtual PageExtent PrintableMillimetres() const = 0;

    /// The settings that the job's sheets will be printed with.
    virtual DeviceMode Mode() const = 0;
    /// Takes new settings; every measure above follows them. False when the printer refuses them.
    [[nodiscard]] virtual bool ApplyMode(const DeviceMode& mode) = 0;
};

}  // namespace qv
