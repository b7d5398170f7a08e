#include "printing/ReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "resources/Strings.h"
#include "storage/Messages.h"
#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

/// The stamps under which printers keep their occurrences in the shared repeat table. Views count theirs
/// up from 1, so printers count down from -1 and the two never meet.
int gPrintersMade = 0;

/// The orientation of the sheet that holds several logical pages of a size, by PageSize (LogicalPageOf gives
/// the page's measures).
constexpr Orientation kSheetOrientations[kPageSizeCount] = {
    Orientation::Portrait,   // Full
    Orientation::Landscape,  // Medium
    Orientation::Landscape,  // Medium, pre-cut
    Orientation::Landscape,  // Small
    Orientation::Landscape,  // Small, pre-cut
    Orientation::Portrait,   // Pocket
};

/// A margin is the least it may be; the printing offset may ask for more, each page size in its own way.
struct Margins {
    int left;
    int top;
    int right;
};

Margins MarginsOf(PageSize size, PageExtent offset)
{
    switch (size) {
    case PageSize::Full: {
        const int left = std::max(120, offset.width);
        return {left, std::max(440, offset.height), left};
    }
    case PageSize::Medium:
    case PageSize::MediumPreCut:
        return {PastOffset(120, offset.width), PastOffset(410, offset.height), PastOffset(77, offset.width)};
    case PageSize::Small:
    case PageSize::SmallPreCut:
        return {PastOffset(100, offset.width), std::max(400, offset.height), PastOffset(70, offset.width)};
    case PageSize::Pocket: {
        // A printer that cannot print near the top edge has its header pushed down further still.
        const int top = PastOffset(280, offset.height) + (offset.height > 50 ? offset.height - 49 : 0);
        return {PastOffset(90, offset.width), top, PastOffset(70, offset.width)};
    }
    }
    return {};
}

FilterKind FilterKindOf(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Weekly:
    case ReportKind::Monthly:
        return FilterKind::AllButMessages;
    case ReportKind::GlobalList:
        return FilterKind::GlobalList;
    default:
        return FilterKind::General;
    }
}

}  // namespace

TReportPrinter::TReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode, TPrintProgress* progress)
    : bodyFont(job.font), job_(&job), device_(&device), mode_(mode), progress_(progress),
      canvas_(&output_.fronts), instance_(-++gPrintersMade), doubleSided_(job.doubleSided)
{
}

TReportPrinter::~TReportPrinter()
{
    RestoreSearch();
}

int TReportPrinter::Run()
{
    BeginRun();
    RestoreSearch();
    return kRunDone;
}

void TReportPrinter::BeginRun()
{
    PrintJob& job = Job();
    showAssignees = job.search.CountSelected() > 1;
    job.search.filter.SetKind(FilterKindOf(job.kind));
    if (job.searchStale && !job.PrintsSelection()) {
        // What cannot be computed is left out of the result, never let in; the report prints the rest.
        (void)job.search.Refresh();
        if (job.search.filter.Kind() == FilterKind::GlobalList)
            (void)job.search.RefreshVisible();
        job.searchStale = false;
    }
    if (!searchReplaced_) {
        savedSearch_ = gCurrentSearch;
        searchReplaced_ = true;
    }
    gCurrentSearch = &job.search;
    pageNumber = 0;

    // A printer that runs again, as a preview's may, lays the report out afresh.
    output_.fronts.Clear();
    output_.backs.Clear();
    canvas_ = &output_.fronts;
    stop = false;

    // The table is this printer's from now on: a view that uses it meanwhile finds its own positions gone
    // and brings them back, as the printer does with its own after every sheet.
    (void)RestoreOccurrences(job.kind == ReportKind::Daily);
}

void TReportPrinter::RestoreSearch()
{
    if (!searchReplaced_)
        return;
    gCurrentSearch = savedSearch_;
    searchReplaced_ = false;
}

bool TReportPrinter::RestoreOccurrences(bool daily)
{
    const TKeepError keep;
    const PackedDateTime date = day.IsDated() ? day.DateOnly() : gNow.DateOnly();
    const Overdue overdue = daily && CompareDates(date, gNow) <= 0 ? Overdue::Listed : Overdue::Skipped;
    return Job()
        .Session()
        .repeatTable.RestoreRepeatTableState(instance_, nullptr, occurrences_, date, overdue)
        .has_value();
}

void TReportPrinter::KeepOccurrences()
{
    TRepeatTable& table = Job().Session().repeatTable;
    if (table.ServedStamp() == instance_)
        table.SaveRepeatTableState(occurrences_);
}

// The page model.

bool TReportPrinter::ResetMapping()
{
    // Recorded sheets are measured from the sheet's own corner, so the printing offset moves nothing; only
    // a form's page margins do, and only for the kinds that print on one: a form that an earlier choice left
    // in the job moves nothing.
    pageOrigin = {};
    if (Job().form && IsFormKind(Job().kind)) {
        const FormLayoutData& form = Job().form->data;
        pageOrigin = {TenthsOfMillimetre(form.pageLeftMargin), -TenthsOfMillimetre(form.pageTopMargin)};
    }
    return true;
}

bool TReportPrinter::MeasurePage()
{
    const FontMetrics metrics = Device().Metrics(bodyFont);
    charHeight = metrics.height;
    averageWidth = metrics.averageWidth;

    PageExtent physical = Device().PhysicalPage();
    orientation = LayoutPage(physical);
    if (orientation != Orientation::Keep) {
        if (!SetOrientation(orientation))
            return false;
        physical = Device().PhysicalPage();
        orientation = LayoutPage(physical);
    }

    pagesAcross = 1;
    pagesDown = 1;
    if (Job().severalPerSheet && pageWidth > 0 && pageHeight > 0) {
        pagesAcross = std::max(1, physical.width / pageWidth);
        pagesDown = std::max(1, physical.height / pageHeight);
    }
    return true;
}

Orientation TReportPrinter::LayoutPage(PageExtent physical)
{
    if (HasOwnPaper(Job().kind)) {
        pageWidth = physical.width;
        pageHeight = physical.height;
        return Orientation::Portrait;
    }

    const PageSize size = PageSizeOf(Job().pageSize);
    const PageExtent offset = Device().PrintingOffset();
    const Margins margins = MarginsOf(size, offset);

    const PageExtent page = LogicalPageOf(size, physical);
    pageWidth = page.width;
    pageHeight = page.height;
    leftMargin = margins.left;
    topMargin = margins.top;
    bodyWidth = pageWidth - margins.left - margins.right;
    backShift = {margins.left - margins.right, 0};

    // The footer's line, and never less than the edge that the printer cannot print on.
    const int footerBand = std::max(charHeight + 63, offset.height + 1);
    bodyHeight = pageHeight - topMargin - footerBand;
    if (size == PageSize::Full) {
        const int printableHeight = 10 * Device().PrintableMillimetres().height;
        if (topMargin + bodyHeight > printableHeight)
            bodyHeight = printableHeight - topMargin - footerBand - 1;
    }
    columnWidth = IsSmallPage(size) ? bodyWidth : bodyWidth / 2;
    return Job().severalPerSheet ? kSheetOrientations[static_cast<int>(size)] : Orientation::Portrait;
}

bool TReportPrinter::PageHoldsNoLine() const
{
    return charHeight <= 0 || bodyWidth <= 0 || bodyHeight < charHeight;
}

int TReportPrinter::RowsPerSheet() const
{
    const int rows = Previewing() && Job().form && IsFormKind(Job().kind) ? previewLabelRows : pagesDown;
    return std::max(rows, 1);
}

int TReportPrinter::PagesPerSheet() const
{
    return std::max(pagesAcross, 1) * RowsPerSheet();
}

int TReportPrinter::PlaceCounter() const
{
    return doubleSided_ ? (pageNumber + 1) / 2 : pageNumber;
}

bool TReportPrinter::PageEndsSheet() const
{
    return PlaceCounter() % PagesPerSheet() == 0;
}

TSheetRecording& TReportPrinter::SideOf(int page)
{
    return doubleSided_ && page % 2 == 0 ? output_.backs : output_.fronts;
}

bool TReportPrinter::OnBackSide() const
{
    return canvas_ == &output_.backs;
}

int TReportPrinter::StartPage()
{
    if (PageHoldsNoLine()) {
        // An empty page that takes no line would be followed by another, and another.
        if (!noRoomShown_)
            ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
        noRoomShown_ = true;
        return kRunFailed;
    }

    ++pageNumber;
    TSheetRecording& side = SideOf(pageNumber);
    canvas_ = &side;

    const int across = std::max(pagesAcross, 1);
    const int place = (PlaceCounter() - 1) % PagesPerSheet();
    const int row = place / across;
    int column = place % across;
    if (OnBackSide())
        column = across - 1 - column;  // the back of a sheet's left page is its right one

    if (!side.SheetOpen())
        side.StartSheet();
    side.SetFont(bodyFont);
    SetPageOrigin(column, row);
    return kRunDone;
}

void TReportPrinter::SetPageOrigin(int column, int row)
{
    Point offset{pageOrigin.x + column * pageWidth, pageOrigin.y - row * pageHeight};
    if (OnBackSide()) {
        offset.x -= backShift.x;
        offset.y += backShift.y;
    }
    canvas_->SetOffset(offset);
}

int TReportPrinter::EndPage(bool footer)
{
    if (footer) {
        canvas_->SetFont(bodyFont);
        canvas_->Text({leftMargin, BodyBottom() - charHeight / 4},
                      Printf(LoadString(StringId::PageFooter), pageNumber));
    }
    if (progress_ != nullptr && !Previewing()) {
        KeepOccurrences();
        progress_->ShowPage(pageNumber);
    }

    if (PageEndsSheet()) {
        canvas_->EndSheet();
        if (Previewing()) {
            stop = true;
            return kSheetFull;
        }
    }
    if (progress_ == nullptr || Previewing())
        return kRunDone;
    // Views may move the shared table while the window keeps the program answering, as it does when it asks
    // for Cancel too: the table is brought back after the last of them.
    if (progress_->Cancelled())
        return kRunCancelled;
    return RestoreOccurrences(Job().kind == ReportKind::Daily) ? kRunDone : kRunFailed;
}

void TReportPrinter::CloseSheets()
{
    for (TSheetRecording* side : {&output_.fronts, &output_.backs}) {
        if (side->SheetOpen())
            side->EndSheet();
    }
}

void TReportPrinter::DrawPrintLine(Point from, Point to)
{
    canvas_->SetPen(Pen{});
    canvas_->Line(from, to);
}

// The printer's settings.

bool TReportPrinter::ChangeMode(const std::function<void(DeviceMode&)>& change)
{
    DeviceMode mode = Device().Mode();
    change(mode);
    if (mode.paperSize != kCustomPaperSize) {
        mode.paperLength = 0;
        mode.paperWidth = 0;
    }
    mode.copies = std::max(Job().copies, 1);
    if (!Device().ApplyMode(mode))
        return false;
    Job().printer.mode = Device().Mode();
    return ResetMapping();
}

bool TReportPrinter::SetOrientation(Orientation value)
{
    return ChangeMode([&](DeviceMode& mode) { mode.orientation = value; });
}

bool TReportPrinter::SetPaperSize(int code)
{
    return ChangeMode([&](DeviceMode& mode) {
        mode.paperSize = code;
        if (code == kCustomPaperSize) {
            mode.paperLength = Job().paperLength;
            mode.paperWidth = Job().paperWidth;
        }
    });
}

bool TReportPrinter::SetPaperSource(int bin)
{
    return ChangeMode([&](DeviceMode& mode) { mode.defaultSource = bin; });
}

// The entries.

bool TReportPrinter::MatchesSearch(TEntry& entry)
{
    return Job().search.filter.Accept(entry);
}

bool TReportPrinter::IncludeEntry(std::optional<RecordId> record, TEntry* entry, ReadMode mode)
{
    if (entry == nullptr || !record || mode == ReadMode::PositionOnly)
        return true;
    // The walk has read it already; reading it again would give a series its next occurrence.
    const bool readByWalk = walked_ && walked_->entry == entry && walked_->record == *record;
    if (!readByWalk && !entry->Read(*record, mode, LockType::Read))
        return false;
    if (!entry->CanView())
        return false;
    return Job().PrintsSelection() || MatchesSearch(*entry);
}

std::optional<RecordId> TReportPrinter::Accepted(TEntry& entry, std::optional<RecordId> record, ReadMode mode,
                                                 TypeMask types, bool forward)
{
    for (; record; record = forward ? entry.ReadNext(mode, types) : entry.ReadPrev(mode, types)) {
        walked_ = WalkedRecord{&entry, *record};
        const bool included = IncludeEntry(record, &entry, mode);
        walked_.reset();
        ErrorCode = Error::None;
        if (included)
            return record;
    }
    return std::nullopt;
}

std::optional<RecordId> TReportPrinter::FirstEntry(TEntry& entry, const IndexKey& key, ReadMode mode,
                                                   TypeMask types)
{
    return Accepted(entry, entry.ReadFirst(key, mode, false, types), mode, types, true);
}

std::optional<RecordId> TReportPrinter::LastEntry(TEntry& entry, const IndexKey& key, ReadMode mode,
                                                  TypeMask types)
{
    return Accepted(entry, entry.ReadLast(key, mode, false, types), mode, types, false);
}

std::optional<RecordId> TReportPrinter::NextEntry(TEntry& entry, ReadMode mode, TypeMask types)
{
    return Accepted(entry, entry.ReadNext(mode, types), mode, types, true);
}

std::optional<RecordId> TReportPrinter::PrevEntry(TEntry& entry, ReadMode mode, TypeMask types)
{
    return Accepted(entry, entry.ReadPrev(mode, types), mode, types, false);
}

std::unique_ptr<TReportPrinter> MakeMeasuredPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                                    TPrintProgress* progress)
{
    std::unique_ptr<TReportPrinter> printer = MakeReportPrinter(job, device, mode, progress);
    if (!printer || !printer->ResetMapping() || !printer->MeasurePage())
        return nullptr;
    return printer;
}

}  // namespace qv
