/*
 * Wraps a QPrinter as a print device and lists the printers that can be chosen. A choice becomes a
 * QPrinter once, at construction, and the device keeps a DeviceMode beside it, which ApplyMode
 * updates only after the QPrinter has accepted the page size and orientation. Page measures are
 * read from the QPrinter's layout at each call and so follow an applied mode, while text measures
 * do not depend on the printer. The catalogue shares the printer lookup with the device and builds
 * a temporary device to learn a printer's present settings.
 */
#include "printing/ui/QtPrintDevice.h"

#include "printing/ui/PaperSizes.h"
#include "widgets/QtText.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace qv {
namespace {

int Tenths(double millimetres)
{
    // Rounding keeps a product that falls just under a whole tenth from losing one: 215.9 mm gives
    // 2159.
    return static_cast<int>(std::lround(millimetres * 10.0));
}

// Tries the named printer, then the default one, then the first listed; the result is null only
// when none of these exists. A stored name whose printer has gone therefore ends on another
// printer, and DeviceName tells which.
QPrinterInfo InstalledPrinter(const std::string& device)
{
    if (!device.empty())
        if (QPrinterInfo named = QPrinterInfo::printerInfo(FromAnsi(device)); !named.isNull())
            return named;
    if (QPrinterInfo standard = QPrinterInfo::defaultPrinter(); !standard.isNull())
        return standard;
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    return all.isEmpty() ? QPrinterInfo() : all.front();
}

/// The printer of a choice: a PDF writer for the PDF printer and wherever no printer is installed.
std::unique_ptr<QPrinter> MakePrinter(const PrinterChoice& choice)
{
    const QPrinterInfo info = choice.device == kPdfDevice ? QPrinterInfo() : InstalledPrinter(choice.device);
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A QPrinter built without an info would otherwise take the system's default printer, even for
    // kPdfDevice.
    if (info.isNull())
        printer->setOutputFormat(QPrinter::PdfFormat);
    // The sheet player draws from the paper's corner; the unprintable border is the printing offset.
    printer->setFullPage(true);
    return printer;
}

QMarginsF MinimumMargins(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

}  // namespace

DeviceMode ModeOfPrinter(const QPrinter& printer)
{
    DeviceMode mode;
    const QPageLayout layout = printer.pageLayout();
    mode.orientation =
        layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    mode.paperSize = CodeOfPageSize(layout.pageSize());
    if (mode.paperSize == kCustomPaperSize) {
        // The page size does not turn with the orientation, so its height is the paper's length in
        // landscape too.
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        mode.paperLength = Tenths(size.height());
        mode.paperWidth = Tenths(size.width());
    }
    mode.defaultSource = kPrinterDefaultSource;
    mode.copies = std::max(printer.copyCount(), 1);
    return mode;
}

TQtPrintDevice::TQtPrintDevice(const PrinterChoice& choice) : printer_(MakePrinter(choice))
{
    mode_ = ModeOfPrinter(*printer_);
    // ApplyMode can set the page size and then fail on the orientation, so the mode is read from
    // the printer again instead of being left as it was before the attempt.
    if (choice.mode && !ApplyMode(*choice.mode))
        mode_ = ModeOfPrinter(*printer_);
}

TQtPrintDevice::~TQtPrintDevice() = default;

PageExtent TQtPrintDevice::PhysicalPage() const
{
    // The full rectangle is turned with the orientation: A4 in landscape gives 2970 by 2100.
    const QRectF full = printer_->pageLayout().fullRect(QPageLayout::Millimeter);
    return {Tenths(full.width()), Tenths(full.height())};
}

PageExtent TQtPrintDevice::PrintingOffset() const
{
    const QMarginsF margins = MinimumMargins(*printer_);
    return {Tenths(margins.left()), Tenths(margins.top())};
}

PageExtent TQtPrintDevice::PrintableMillimetres() const
{
    const QRectF full = printer_->pageLayout().fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = MinimumMargins(*printer_);
    // The cast drops the fraction, so the area is not overstated: 215.9 mm less two margins of 4.2
    // is 207.5, returned as 207.
    return {static_cast<int>(full.width() - margins.left() - margins.right()),
            static_cast<int>(full.height() - margins.top() - margins.bottom())};
}

DeviceMode TQtPrintDevice::Mode() const
{
    return mode_;
}

bool TQtPrintDevice::ApplyMode(const DeviceMode& mode)
{
    const std::optional<QPageSize> size = mode.paperSize == kCustomPaperSize
                                              ? CustomPageSize(mode.paperLength, mode.paperWidth)
                                              : PageSizeOfCode(mode.paperSize);
    if (!size || !printer_->setPageSize(*size))
        return false;
    if (mode.orientation != Orientation::Keep &&
        !printer_->setPageOrientation(mode.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait))
        return false;
    // The printer's own bin is its automatic choice, also after another bin was asked for.
    printer_->setPaperSource(PaperSourceOfBin(mode.defaultSource));
    printer_->setCopyCount(std::max(mode.copies, 1));
    printer_->setFullPage(true);

    const Orientation kept = mode_.orientation;
    mode_ = mode;
    // Keep is replaced by the orientation in force, so that Mode reports a real one: Keep after
    // Landscape stays Landscape.
    if (mode.orientation == Orientation::Keep)
        mode_.orientation = kept;
    if (mode.paperSize != kCustomPaperSize)
        mode_.paperLength = mode_.paperWidth = 0;
    mode_.copies = std::max(mode.copies, 1);
    return true;
}

FontMetrics TQtPrintDevice::Metrics(const PrintFont& font) const
{
    return measurer_.Metrics(font);
}

int TQtPrintDevice::TextWidth(const PrintFont& font, std::string_view text) const
{
    return measurer_.TextWidth(font, text);
}

MonthCalendarExtent TQtPrintDevice::MeasureMonth(const PrintFont& font) const
{
    return measurer_.MeasureMonth(font);
}

bool TQtPrintDevice::WritesFile() const
{
    // Asking the QPrinter, not the choice, also covers the PDF writer that stands in when no
    // printer is found.
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

std::string TQtPrintDevice::DeviceName() const
{
    return WritesFile() ? std::string(kPdfDevice) : ToAnsi(printer_->printerName());
}

// --- the catalogue

bool PrintersInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::optional<PrinterChoice> TQtPrinterCatalogue::Find(const std::string& device) const
{
    if (device == kPdfDevice)
        return PrinterChoice{std::string(kPdfDevice), std::string(), std::nullopt};
    // Unlike the constructor's lookup, this one does not fall back: an unknown name gives nullopt,
    // so a caller can tell that the printer is not there.
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromAnsi(device));
    if (info.isNull())
        return std::nullopt;
    return PrinterChoice{device, std::string(), std::nullopt};  // the printing system has no ports
}

DeviceMode TQtPrinterCatalogue::CurrentMode(const PrinterChoice& printer) const
{
    // Leaving the mode out makes the device report the printer's own settings, not those of the
    // choice.
    const TQtPrintDevice device(PrinterChoice{printer.device, printer.port, std::nullopt});
    return device.Mode();
}

std::vector<PaperChoice> TQtPrinterCatalogue::Papers(const PrinterChoice& printer) const
{
    std::vector<PaperChoice> papers;
    const QPrinterInfo info =
        printer.device == kPdfDevice ? QPrinterInfo() : InstalledPrinter(printer.device);
    const QList<QPageSize> sizes = info.isNull() ? QList<QPageSize>{} : info.supportedPageSizes();
    // Sizes without a paper code are left out, since kCustomPaperSize alone would not say which
    // size was meant.
    auto add = [&papers](const QPageSize& size) {
        if (const int code = CodeOfPageSize(size); code != kCustomPaperSize)
            papers.push_back({code, ToAnsi(size.name())});
    };
    if (!sizes.isEmpty()) {
        for (const QPageSize& size : sizes)
            add(size);
        return papers;
    }
    // A PDF file takes any size: offer the common ones.
    for (const QPageSize::PageSizeId id :
         {QPageSize::Letter, QPageSize::Legal, QPageSize::ExecutiveStandard, QPageSize::A4, QPageSize::A5,
          QPageSize::Envelope10, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::EnvelopeMonarch})
        add(QPageSize(id));
    return papers;
}

std::vector<int> TQtPrinterCatalogue::Bins(const PrinterChoice&) const
{
    return {};  // the printing system names no bins
}

TPrinterCatalogue& WorkstationPrinters()
{
    static TQtPrinterCatalogue catalogue;
    return catalogue;
}

}  // namespace qv
