#include "printing/labels/EnvelopeReportPrinter.h"

#include "printing/address/AddressOrder.h"
#include "printing/labels/AddressBlock.h"
#include "printing/labels/Stationery.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Messages.h"

#include <algorithm>

namespace qv {
namespace {

/// The narrowest border of an envelope.
constexpr int kEnvelopeMargin = 64;
/// The address block starts this far left of the envelope's centre, and half a line below its middle.
constexpr int kAddressLeftOfCentre = 508;
constexpr int kAddressBelowMiddle = 254;

}  // namespace

TEnvelopeReportPrinter::TEnvelopeReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                               TPrintProgress* progress)
    : TReportPrinter(OneSided(job), device, mode, progress)
{
    // A custom size that gives no measures would make a sheet of nothing: the printer's paper stays then.
    // A printer that refuses the envelope's size, side or bin would print it on whatever paper it has: the
    // run is stopped instead.
    const bool measured = job.paperLength > 0 && job.paperWidth > 0;
    if (job.pageSize != kCustomPaperSize || measured)
        modeRefused_ = !SetPaperSize(job.pageSize);
    const PageExtent page = device.PhysicalPage();
    if (!modeRefused_ && page.width > 0 && page.height > 0) {
        if (page.width < page.height)
            modeRefused_ = !SetOrientation(Orientation::Landscape);
        if (!modeRefused_ && job.paperSource != kPrinterDefaultSource)
            modeRefused_ = !SetPaperSource(job.paperSource);
    }
}

Orientation TEnvelopeReportPrinter::LayoutPage(PageExtent physical)
{
    const PageExtent offset = Device().PrintingOffset();
    leftMargin = std::max(kEnvelopeMargin, offset.width);
    topMargin = std::max(kEnvelopeMargin, offset.height);
    bodyWidth = physical.width - leftMargin;
    bodyHeight = physical.height - topMargin;
    columnWidth = bodyWidth;
    pageWidth = physical.width;
    pageHeight = physical.height;
    return Orientation::Keep;
}

int TEnvelopeReportPrinter::Run()
{
    if (modeRefused_)
        return kRunFailed;
    BeginRun();
    pagesAcross = 1;
    pagesDown = 1;
    const int result = PrintEnvelopes();
    CloseSheets();
    RestoreSearch();
    return result;
}

Point TEnvelopeReportPrinter::AddressStart() const
{
    return {(leftMargin + bodyWidth - kAddressLeftOfCentre) / 2,
            -((topMargin + bodyHeight - kAddressBelowMiddle) / 2 + kAddressBelowMiddle / 2)};
}

bool TEnvelopeReportPrinter::AddressHoldsALine() const
{
    return !PageHoldsNoLine() && AddressStart().y - charHeight > BodyBottom();
}

int TEnvelopeReportPrinter::PrintEnvelopes()
{
    if (!AddressHoldsALine()) {
        // Said before the index is locked, so that no one waits for the user's answer.
        ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
        return kRunFailed;
    }
    const bool organizations = IncludesOrganizations(Job());
    return PrintEachAddress(*this, ReadMode::WithoutText, [&](TEntry& entry) {
        if (const int started = StartPage(); started != kRunDone)
            return started;
        PrintReturnAddress();
        PrintAddress(entry.buffers.address, organizations);
        return EndPage(false);
    });
}

void TEnvelopeReportPrinter::PrintReturnAddress()
{
    const PrintJob& job = Job();
    if (job.omitReturnAddress || job.returnAddress.empty())
        return;
    std::size_t position = 0;
    Rect rect{leftMargin, -topMargin, leftMargin + bodyWidth, BodyBottom()};
    (void)DrawWrappedText(Canvas(), Device(), bodyFont, job.returnAddress, position, rect, charHeight);
}

void TEnvelopeReportPrinter::PrintAddress(const Address& address, bool organizations)
{
    const Point start = AddressStart();
    x = start.x;
    y = DrawAddressBlock(Canvas(), address, organizations, start, leftMargin + bodyWidth, BodyBottom(),
                         charHeight);
}

}  // namespace qv
