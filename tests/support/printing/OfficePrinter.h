#pragma once

#include "printing/device/PrinterCatalogue.h"

#include <optional>
#include <string>
#include <vector>

// A workstation's printers for tests of the saved settings: the default one, and "Office Laser" on
// "usb://office", whose current mode is A4 (paper-size code 9) from bin 1. It lists no papers or bins.

namespace qv::test {

class TOfficePrinter : public TPrinterCatalogue {
public:
    std::optional<PrinterChoice> Find(const std::string& device) const override
    {
        if (device != "Office Laser")
            return std::nullopt;
        return PrinterChoice{.device = device, .port = "usb://office"};
    }
    DeviceMode CurrentMode(const PrinterChoice&) const override
    {
        return {.paperSize = 9, .defaultSource = 1};
    }
    std::vector<PaperChoice> Papers(const PrinterChoice&) const override { return {}; }
    std::vector<int> Bins(const PrinterChoice&) const override { return {}; }
};

}  // namespace qv::test
