#pragma once

#include "printing/PrinterChoice.h"

#include <optional>
#include <string>
#include <vector>

// The printers that this workstation knows, and what each one offers. The windows layer answers from the
// printing system; the report settings and the Printing Options dialog ask.

namespace qv {

/// A paper that a printer offers, by its stored code.
struct PaperChoice {
    int code = 0;
    std::string name;
};

class TPrinterCatalogue {
public:
    virtual ~TPrinterCatalogue() = default;

    /// The printer of a stored device name, with its port; nothing when this workstation has no such
    /// printer, which leaves the job on the default printer.
    virtual std::optional<PrinterChoice> Find(const std::string& device) const = 0;
    /// The settings that the printer has now.
    virtual DeviceMode CurrentMode(const PrinterChoice& printer) const = 0;
    /// Its papers, and its bins by their stored codes (empty when it names none).
    virtual std::vector<PaperChoice> Papers(const PrinterChoice& printer) const = 0;
    virtual std::vector<int> Bins(const PrinterChoice& printer) const = 0;
};

}  // namespace qv
