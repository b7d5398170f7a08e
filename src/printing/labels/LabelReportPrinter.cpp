/*
 * Prints one address into each cell of a form of labels or rotary cards. LayoutPage makes one cell
 * the logical page, so the base's page sequence steps from label to label, and SetSheetOfLabels
 * fixes how many cells a sheet holds. PrintLabels checks the form, outlines the sheet in a preview
 * and hands each address to PrintLabel, which draws it between StartPage and EndPage. Run refuses
 * a job without a form, on which the other methods rely, and cuts the long sheets of continuous
 * stock into pages at the end.
 */
#include "printing/labels/LabelReportPrinter.h"

#include "printing/address/AddressOrder.h"
#include "printing/labels/AddressBlock.h"
#include "printing/labels/ContinuousStock.h"
#include "printing/labels/Stationery.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Messages.h"

#include <algorithm>
#include <cstdint>

namespace qv {
namespace {

/// A rotary card's phone lines are as wide as its narrow stock allows.
constexpr std::size_t kCardPhoneLine = 21;

/// Thousandths of an inch to tenths of a millimetre, rounded: a place far down a sheet comes out where the
/// form puts it.
int RoundedTenths(long long thousandths)
{
    // The 500 rounds to the nearest tenth: 1030 thousandths give 261620, which comes out as 262
    // and not 261. The product is taken in long long, so a far row of a large form does not
    // overflow int.
    return static_cast<int>((thousandths * 254 + 500) / 1000);
}

}  // namespace

// OneSided changes the caller's job while the base's arguments are evaluated, so the base
// constructor already finds doubleSided false.
TLabelReportPrinter::TLabelReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                         TPrintProgress* progress)
    : TReportPrinter(OneSided(job), device, mode, progress)
{
}

Orientation TLabelReportPrinter::LayoutPage(PageExtent physical)
{
    if (!Job().form) {
        pageWidth = physical.width;
        pageHeight = physical.height;
        return Orientation::Portrait;
    }
    const FormLayoutData& form = Job().form->data;
    // A cell is the label plus the gap after it, so a step of pageWidth or pageHeight lands on the
    // next label's corner. The body is measured from the label alone, without the gap.
    pageWidth = TenthsOfMillimetre(form.labelWidth + form.columnGap);
    pageHeight = TenthsOfMillimetre(form.labelHeight + form.rowGap);
    leftMargin = TenthsOfMillimetre(form.leftMargin);
    topMargin = TenthsOfMillimetre(form.topMargin);
    bodyWidth = TenthsOfMillimetre(form.labelWidth - form.leftMargin - form.rightMargin);
    bodyHeight = TenthsOfMillimetre(form.labelHeight - form.topMargin - form.bottomMargin);
    columnWidth = bodyWidth;
    return Orientation::Portrait;
}

int TLabelReportPrinter::Run()
{
    if (!Job().form)
        return kRunFailed;
    BeginRun();
    const int result = PrintLabels();
    CloseSheets();
    // The cutting comes after CloseSheets, so that the last sheet is finished too. Fronts and
    // backs are cut by the same length and count.
    if (continuousSheets_ > 1) {
        PrintOutput& output = Output();
        output.fronts = CutIntoPages(output.fronts, pageLength_, continuousSheets_);
        output.backs = CutIntoPages(output.backs, pageLength_, continuousSheets_);
    }
    RestoreSearch();
    return result;
}

bool TLabelReportPrinter::PrintsCards() const
{
    return Job().kind == ReportKind::RotaryCards || Job().form->cards;
}

bool TLabelReportPrinter::FormHoldsALine() const
{
    const FormLayoutData& form = Job().form->data;
    return form.labelWidth > 0 && form.labelHeight > 0 && bodyWidth > 0 && charHeight > 0 &&
           bodyHeight > charHeight;
}

bool TLabelReportPrinter::FormFitsPaper() const
{
    // A label beyond the paper's edge would be lost without a word; a millimetre is left for rounding.
    constexpr std::int64_t kTolerance = 10;
    const FormLayout& layout = *Job().form;
    const FormLayoutData& form = layout.data;
    const PageExtent paper = Device().PhysicalPage();
    if (paper.width <= 0 || paper.height <= 0)
        return true;  // a printer that gives no measures is taken at its word
    // Both sides are in tenths of a millimetre. Three labels of 2625 thousandths with gaps of 125
    // and a margin of 188 reach 8313, or 2111 tenths, and so pass on paper at least 2101 wide.
    if (LabelRunLength(form.pageLeftMargin, form.across, form.labelWidth, form.columnGap) >
        paper.width + kTolerance)
        return false;
    return layout.continuous || LabelRunLength(form.pageTopMargin, form.down, form.labelHeight,
                                               form.rowGap) <= paper.height + kTolerance;
}

void TLabelReportPrinter::SetSheetOfLabels()
{
    FormLayout& layout = *Job().form;
    FormLayoutData& form = layout.data;
    // The counts are raised in the job's own form, not in a copy. StartPosition clamps to
    // pagesAcross and OutlineSheet divides by it, so it must be at least 1.
    form.across = std::max<std::uint16_t>(form.across, 1);
    form.down = std::max<std::uint16_t>(form.down, 1);
    pagesAcross = form.across;
    pagesDown = form.down;
    continuousSheets_ = 1;
    if (layout.continuous && !Previewing()) {
        pageLength_ = Device().PhysicalPage().height;
        if (pageLength_ <= 0)
            pageLength_ = kUnmeasuredPageLength;
        const ContinuousRun run = LayOutContinuousStock(pageLength_, form.labelHeight + form.rowGap);
        pagesDown = run.down;
        continuousSheets_ = run.sheets;
    }

    // A row count that is already set is kept. A form one row down would preview a single row of
    // labels, so as many rows as the paper's height holds are shown instead.
    if (Previewing() && previewLabelRows <= 0) {
        previewLabelRows = form.down;
        if (form.down == 1 && pageHeight > 0)
            previewLabelRows = std::max(1, Device().PhysicalPage().height / pageHeight);
    }
}

int TLabelReportPrinter::StartPosition() const
{
    const FormLayoutData& form = Job().form->data;
    const int rows = Previewing() ? previewLabelRows : pagesDown;
    // A first label outside the sheet is pulled to the nearest edge. With 3 across, row 2 and
    // column 3 give 1 * 3 + 2 = 5, the place of the sixth label.
    const int column = std::clamp<int>(form.firstColumn, 1, pagesAcross);
    const int row = std::clamp<int>(form.firstRow, 1, std::max(rows, 1));
    return (row - 1) * pagesAcross + (column - 1);
}

int TLabelReportPrinter::PrintLabels()
{
    // This has to come first: the checks, StartPosition and OutlineSheet work from the counts that
    // it sets.
    SetSheetOfLabels();
    if (!FormHoldsALine()) {
        ShowMessageRes(StringId::LabelFormUnusable, Severity::Warning);
        return kRunFailed;
    }
    if (!FormFitsPaper()) {
        ShowMessageRes(StringId::LabelFormTooLarge, Severity::Warning);
        return kRunFailed;
    }
    const bool organizations = IncludesOrganizations(Job());

    if (Previewing()) {
        if (const int outlined = OutlineSheet(); outlined != kRunDone)
            return outlined;
    }
    // OutlineSheet may have gone through StartPage already, so the start is set again for the
    // addresses.
    pageNumber = StartPosition();
    return PrintEachAddress(*this, ReadMode::WithoutText,
                            [&](TEntry& entry) { return PrintLabel(entry.buffers.address, organizations); });
}

int TLabelReportPrinter::OutlineSheet()
{
    // The outlines and the addresses share the one sheet that the preview shows: the outlines are drawn
    // into it without ending a page, and the addresses then go through the same places again.
    const int start = StartPosition();
    const int positions = pagesAcross * previewLabelRows;
    if (start >= positions)
        return kRunDone;
    pageNumber = start;
    if (const int started = StartPage(); started != kRunDone)
        return started;
    for (int place = start; place < positions; ++place) {
        SetPageOrigin(place % pagesAcross, place / pagesAcross);
        PlaceExactly();
        DrawOutline();
    }
    return kRunDone;
}

void TLabelReportPrinter::PlaceExactly()
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return;
    // The cell that the page origin names, measured from the form's own thousandths rather than by adding up
    // whole tenths of a millimetre, which would drift over a long sheet.
    const FormLayoutData& form = Job().form->data;
    const Point at = Canvas().Offset();
    // The offset was set in whole steps of pageWidth and pageHeight, so dividing by them recovers
    // the cell's indexes. y falls down the sheet, hence the reversed subtraction for the row.
    const int column = (at.x - pageOrigin.x) / pageWidth;
    const int row = (pageOrigin.y - at.y) / pageHeight;
    // With labels 1030 thousandths apart, row 10 lies 2616 tenths down; adding up a rounded 262
    // would put it at 2620.
    Canvas().SetOffset({pageOrigin.x + RoundedTenths(1LL * column * (form.labelWidth + form.columnGap)),
                        pageOrigin.y - RoundedTenths(1LL * row * (form.labelHeight + form.rowGap))});
}

void TLabelReportPrinter::DrawOutline()
{
    const FormLayoutData& form = Job().form->data;
    const int columnGap = TenthsOfMillimetre(form.columnGap);
    const int rowGap = TenthsOfMillimetre(form.rowGap);
    // The outline runs half a gap past the label to the right and below, which leaves the other
    // half free before the next cell's outline.
    const Rect outline{0, 0, pageWidth - columnGap / 2, rowGap / 2 - pageHeight};
    TCanvas& canvas = Canvas();
    if (!PrintsCards()) {
        canvas.RoundFrame(outline, pageWidth * 20 / 610, pageHeight * 20 / 250);
        return;
    }

    // The card rests on its holder's two rails by the notches in its bottom edge.
    canvas.Frame(outline);
    const int b = outline.bottom;
    const int w = pageHeight * 64 / 550;
    const int d = pageWidth * 127 / 1016;
    for (const int left : {pageWidth / 2 - 2 * w, pageWidth / 2 + 2 * w}) {
        canvas.Polyline({{left, b},
                         {left + w / 6, b + d / 3},
                         {left, b + d / 2},
                         {left, b + d},
                         {left + w, b + d},
                         {left + w, b + d / 2},
                         {left + w - w / 6, b + d / 3},
                         {left + w, b}});
    }
}

int TLabelReportPrinter::PrintLabel(const Address& address, bool organizations)
{
    if (const int started = StartPage(); started != kRunDone)
        return started;
    PlaceExactly();
    x = leftMargin;
    y = -topMargin;
    const int bottom = BodyBottom();
    const auto fits = [&] { return y - charHeight > bottom; };
    const auto draw = [&](const std::string& line) {
        Canvas().Text({x, y}, line, Rect{x, y, x + bodyWidth, y - charHeight});
        y -= charHeight;
    };

    // The block returns the y where it stopped, and a card's phones go on from there after a blank
    // line. They share the block's bottom, and the first number that does not fit ends them.
    y = DrawAddressBlock(Canvas(), address, organizations, {x, y}, x + bodyWidth, bottom, charHeight);
    if (PrintsCards()) {
        y -= charHeight;
        for (const std::string& phone : PhoneLines(address, kCardPhoneLine)) {
            if (!fits())
                break;
            draw(phone);
        }
    }
    return EndPage(false);
}

}  // namespace qv
