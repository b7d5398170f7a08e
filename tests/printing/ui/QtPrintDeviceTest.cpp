/*
 * Checks how stored paper and bin codes turn into Qt page sizes and paper sources, and how a print
 * device applies a DeviceMode and reports the resulting page. Most device tests write to the PDF
 * device, so they do not depend on the printers of the workstation. The catalogue test looks up
 * that same PDF device and asks for its papers, bins and current mode.
 */
#include "printing/ui/QtPrintDevice.h"

#include "printing/ui/PaperSizes.h"

#include <QPrinter>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::Contains;
using testing::Field;
using testing::IsEmpty;

TEST(PaperSizes, StoredCodesNameTheirPapersAndUnknownOnesNone)
{
    // Rows with a size are checked in both directions, from code to page and back. The custom code
    // names no page by itself, since its measures are stored separately.
    const struct {
        int code;
        std::optional<QPageSize::PageSizeId> size;
    } cases[] = {
        {1, QPageSize::Letter},      {5, QPageSize::Legal},       {7, QPageSize::ExecutiveStandard},
        {9, QPageSize::A4},          {11, QPageSize::A5},         {20, QPageSize::Envelope10},
        {27, QPageSize::EnvelopeDL}, {28, QPageSize::EnvelopeC5}, {kCustomPaperSize, std::nullopt},
        {-3, std::nullopt},          {30000, std::nullopt},
    };
    for (const auto& [code, size] : cases) {
        const std::optional<QPageSize> page = PageSizeOfCode(code);
        // Has to be an ASSERT, because the lines below dereference the page whenever the row has a
        // size.
        ASSERT_EQ(page.has_value(), size.has_value()) << code;
        if (!size)
            continue;
        EXPECT_EQ(page->id(), *size) << code;
        EXPECT_EQ(CodeOfPageSize(*page), code) << code;
    }
    EXPECT_EQ(CodeOfPageSize(*CustomPageSize(2000, 1000)), kCustomPaperSize);
    // A page needs two positive sides: zero and negative ones give no page at all.
    EXPECT_FALSE(CustomPageSize(0, 1000));
    EXPECT_FALSE(CustomPageSize(2000, -1));
}

TEST(PaperSizes, BinCodesNameTheirSourcesAndOthersLeaveTheChoiceToThePrinter)
{
    // Bins 7 and 12 give Auto just as the printer's default does, so a bin code cannot be
    // recovered from the source.
    const struct {
        int bin;
        QPrinter::PaperSource source;
    } cases[] = {
        {kUpperBin, QPrinter::OnlyOne},          {2, QPrinter::Lower}, {kManualFeed, QPrinter::Manual},
        {kEnvelopeFeeder, QPrinter::Envelope},   {7, QPrinter::Auto},  {14, QPrinter::Cassette},
        {kPrinterDefaultSource, QPrinter::Auto}, {12, QPrinter::Auto},
    };
    for (const auto& [bin, source] : cases)
        EXPECT_EQ(PaperSourceOfBin(bin), source) << bin;
}

// Without an argument the device gets a default DeviceMode, which means Letter in portrait, 2159 x
// 2794 tenths of a millimetre.
TQtPrintDevice PdfDevice(std::optional<DeviceMode> mode = DeviceMode{})
{
    return TQtPrintDevice(PrinterChoice{kPdfDevice, {}, mode});
}

TEST(QtPrintDevice, MeasuresThePaperOfItsModeInTenthsOfAMillimetre)
{
    // Letter is 8.5 x 11 inches, or 215.9 x 279.4 mm, hence 2159 x 2794. Landscape swaps the sides
    // of A4. The envelope's 4.125 inches are 104.775 mm and round to 1048. For a custom size
    // paperWidth is the first side and paperLength the second.
    const struct {
        const char* name;
        DeviceMode mode;
        PageExtent page;
    } cases[] = {
        {"Letter", DeviceMode{}, {2159, 2794}},
        {"A4 landscape", DeviceMode{.orientation = Orientation::Landscape, .paperSize = 9}, {2970, 2100}},
        {"Envelope #10", DeviceMode{.paperSize = 20}, {1048, 2413}},
        {"a custom size",
         DeviceMode{.paperSize = kCustomPaperSize, .paperLength = 2159, .paperWidth = 1397},
         {1397, 2159}},
    };
    for (const auto& [name, mode, page] : cases) {
        TQtPrintDevice device = PdfDevice(mode);
        EXPECT_EQ(device.PhysicalPage(), page) << name;
        EXPECT_EQ(device.PrintingOffset(), (PageExtent{0, 0})) << name;  // a PDF has no unprintable edge
        // Whole millimetres, cut off and not rounded: 2159 tenths give 215.
        EXPECT_EQ(device.PrintableMillimetres(), (PageExtent{page.width / 10, page.height / 10})) << name;
        EXPECT_EQ(device.Mode().paperSize, mode.paperSize) << name;
        EXPECT_TRUE(device.WritesFile()) << name;
        EXPECT_EQ(device.DeviceName(), kPdfDevice) << name;
    }
}

TEST(QtPrintDevice, RefusesAPaperItCannotMakeAndKeepsItsMode)
{
    TQtPrintDevice device = PdfDevice();
    // Both modes are tried on one device, so the second round also shows that the first refusal
    // left nothing behind.
    for (const DeviceMode refused :
         {DeviceMode{.paperSize = 30000},
          DeviceMode{.paperSize = kCustomPaperSize, .paperLength = 0, .paperWidth = 900}}) {
        EXPECT_FALSE(device.ApplyMode(refused));
        EXPECT_EQ(device.PhysicalPage(), (PageExtent{2159, 2794}));
        EXPECT_EQ(device.Mode().paperSize, 1);
    }
    // Keep leaves the orientation as it was; a change of paper turns nothing.
    ASSERT_TRUE(device.ApplyMode(DeviceMode{.orientation = Orientation::Landscape}));
    // Landscape comes from the call before, so A4 measures 2970 x 2100. The copies asked for are
    // 0, but the device holds at least one.
    ASSERT_TRUE(device.ApplyMode(DeviceMode{.orientation = Orientation::Keep, .paperSize = 9, .copies = 0}));
    EXPECT_EQ(device.PhysicalPage(), (PageExtent{2970, 2100}));
    // The mode reports the orientation in force, not the Keep that was passed in.
    EXPECT_EQ(device.Mode().orientation, Orientation::Landscape);
    EXPECT_EQ(device.Mode().copies, 1);
    // A bin asked for, and then the printer's own again.
    ASSERT_TRUE(device.ApplyMode(DeviceMode{.paperSize = 9, .defaultSource = kManualFeed}));
    EXPECT_EQ(device.Printer().paperSource(), QPrinter::Manual);
    // Going back to the default has to set the source again, or the printer would stay on manual
    // feed.
    ASSERT_TRUE(device.ApplyMode(DeviceMode{.paperSize = 9, .defaultSource = kPrinterDefaultSource}));
    EXPECT_EQ(device.Printer().paperSource(), QPrinter::Auto);
    EXPECT_EQ(device.Mode().defaultSource, kPrinterDefaultSource);
}

TEST(QtPrintDevice, MeasuresTextAsThePlayerDrawsIt)
{
    const TQtPrintDevice device = PdfDevice();
    const TQtTextMeasurer measurer;
    const PrintFont font{"Liberation Serif", 0, false, 12};
    // Text is measured in two places, by the device and by the measurer, and the two must agree
    // exactly.
    EXPECT_EQ(device.TextWidth(font, "Ann Adams"), measurer.TextWidth(font, "Ann Adams"));
    EXPECT_EQ(device.Metrics(font).height, measurer.Metrics(font).height);
    // Guards against both sides being equal only because neither measured anything.
    EXPECT_GT(device.TextWidth(font, "Ann Adams"), 0);
}

TEST(QtPrintDevice, WithoutInstalledPrintersEveryChoiceWritesAPdf)
{
    // With real printers installed, a name in the list below might not end up as a PDF, so the
    // test is skipped.
    if (PrintersInstalled())
        GTEST_SKIP() << "this workstation has printers";
    for (const char* device : {"", "No Such Printer 4711", kPdfDevice})
        EXPECT_TRUE(TQtPrintDevice(PrinterChoice{device, {}, std::nullopt}).WritesFile()) << device;
}

TEST(PrinterCatalogue, KnowsThePdfPrinterWithItsPapersAndNoBins)
{
    TPrinterCatalogue& printers = WorkstationPrinters();
    const std::optional<PrinterChoice> pdf = printers.Find(kPdfDevice);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->device, kPdfDevice);
    // The catalogue does not fall back to the PDF device for an unknown name, although a device
    // created with that name may write a PDF.
    EXPECT_FALSE(printers.Find("No Such Printer 4711"));
    const std::vector<PaperChoice> papers = printers.Papers(*pdf);
    // Codes 1, 9 and 20 are Letter, A4 and the #10 envelope, as in the tables above.
    EXPECT_THAT(papers, Contains(Field(&PaperChoice::code, 1)));
    EXPECT_THAT(papers, Contains(Field(&PaperChoice::code, 9)));
    EXPECT_THAT(papers, Contains(Field(&PaperChoice::code, 20)));
    EXPECT_THAT(printers.Bins(*pdf), IsEmpty());
    EXPECT_GT(printers.CurrentMode(*pdf).paperSize, 0);
}

}  // namespace
}  // namespace qv
