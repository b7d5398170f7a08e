#pragma once

#include "printing/device/PrintDevice.h"
#include "printing/device/PrinterCatalogue.h"
#include "printing/ui/SheetPlayer.h"

#include <memory>
#include <string>

class QPrinter;

// The printer as the printing system gives it: a QPrinter on an installed printer, or writing a PDF file when
// the job's printer is the PDF printer. Measures are the QPrinter's page layout in tenths of a millimetre;
// text is measured with the fonts that the sheet player draws with.

namespace qv {

class TQtPrintDevice : public TPrintDevice {
public:
    /// The printer of a choice: the named one, the default printer for an empty name, and the PDF printer
    /// for kPdfDevice or when no printer is installed. Its mode, when the choice has one, is applied.
    explicit TQtPrintDevice(const PrinterChoice& choice);
    ~TQtPrintDevice() override;
    TQtPrintDevice(const TQtPrintDevice&) = delete;
    TQtPrintDevice& operator=(const TQtPrintDevice&) = delete;

    PageExtent PhysicalPage() const override;
    PageExtent PrintingOffset() const override;
    PageExtent PrintableMillimetres() const override;
    DeviceMode Mode() const override;
    [[nodiscard]] bool ApplyMode(const DeviceMode& mode) override;

    FontMetrics Metrics(const PrintFont& font) const override;
    int TextWidth(const PrintFont& font, std::string_view text) const override;
    MonthCalendarExtent MeasureMonth(const PrintFont& font) const override;

    /// Whether it writes a PDF file rather than going to a printer.
    bool WritesFile() const;
    /// The printer's name as stored: kPdfDevice for the PDF printer.
    std::string DeviceName() const;

    /// The QPrinter, set up for a painter whose origin is the sheet's top-left corner (full page).
    QPrinter& Printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    DeviceMode mode_;
    TQtTextMeasurer measurer_;
};

/// The printers of this workstation as the printing system lists them; with none installed, the PDF printer.
class TQtPrinterCatalogue : public TPrinterCatalogue {
public:
    std::optional<PrinterChoice> Find(const std::string& device) const override;
    DeviceMode CurrentMode(const PrinterChoice& printer) const override;
    std::vector<PaperChoice> Papers(const PrinterChoice& printer) const override;
    std::vector<int> Bins(const PrinterChoice& printer) const override;
};

/// The settings that a printer has now; the bin is the printer's own (kPrinterDefaultSource).
DeviceMode ModeOfPrinter(const QPrinter& printer);

/// The workstation's catalogue.
TPrinterCatalogue& WorkstationPrinters();

/// Whether the printing system lists any printer; without one the PDF printer stands in.
bool PrintersInstalled();

}  // namespace qv
