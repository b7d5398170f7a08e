/*
 * Prints the list reports and form letters, and writes the data file for a word processor's merge.
 * Run takes the time once and goes either to PrintReport or to WriteMergeData, which prints no
 * page. PrintReport chooses the columns, gets the index order from OrderOf and walks the entries;
 * each goes through PrintRow, PrintAddressLines and PrintText, which share the downward-moving y
 * and break to a new page when room runs out. The columns must be prepared before the first
 * StartPage, because it draws their titles. The order's index stays locked for as long as the walk
 * lasts.
 */
#include "printing/list/ListReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/format/AddressText.h"
#include "entries/format/DateText.h"
#include "entries/format/DurationText.h"
#include "entries/format/NumberText.h"
#include "entries/keys/EntryKeys.h"
#include "entries/kinds/EntryFields.h"
#include "entries/kinds/EntryText.h"
#include "printing/address/AddressOrder.h"
#include "printing/merge/MailMerge.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/Text.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/settings/Profile.h"

#include <algorithm>

namespace qv {
namespace {

using F = EntryFieldCode;

/// The lines of an address block, and a phone label's line.
constexpr std::size_t kAddressLineLength = 45;
constexpr std::size_t kPhoneLineLength = 40;
/// The long date of the "[Date]" code.
constexpr std::size_t kHeaderDateLength = 20;
/// The names, assignees and categories of a cell.
constexpr std::size_t kNamesLength = 16;
constexpr std::size_t kDateLength = 30;

/// The order in which a list walks its entries.
struct ListOrder {
    IndexKind index = IndexKind::MainDate;
    bool backward = false;
    IndexKey start{};
    std::optional<PackedDateTime> until;  ///< the walk stops at the first entry whose main date is later
};

bool PrintsFinishedTasks(const PrintJob& job)
{
    return (job.include & include::kFinished) != 0;
}

IndexKey HighestKey()
{
    IndexKey key;
    key.fill(0xFF);
    return key;
}

// Turns the job's kind and sorting into an index, a direction and the two ends of the walk. Only
// forward orders get an end date, since a backward walk meets the latest entries first. Orders
// without one leave a date range to IncludeEntry.
ListOrder OrderOf(const PrintJob& job)
{
    ListOrder order;
    const std::optional<PackedDateTime> dated =
        job.PrintsDateRange() ? std::optional<PackedDateTime>(job.to) : std::nullopt;
    switch (job.kind) {
    case ReportKind::ScheduleList: {
        order.index = IndexKind::ScheduleDate;
        // IncludeEntry refuses what lies before a range, so the walk may as well start there.
        if (dated)
            order.start = MakeDayKey(job.from);
        // Without a range the schedule stops a month after job.from: from 10 March, the last day
        // listed is 10 April. DateAdd changes monthLater in place.
        PackedDateTime monthLater = job.from;
        (void)DateAdd(monthLater, 1, DateUnit::Months);
        order.until = dated ? *dated : monthLater;
        break;
    }
    case ReportKind::TaskList:
        if (PrintsFinishedTasks(job)) {
            order.index = IndexKind::FinishedTasks;
            order.backward = true;
        } else {
            order.index = IndexKind::OpenTasks;
            order.until = dated;
        }
        break;
    case ReportKind::NotesList:
        if (job.sortBy == SortBy::DateDue) {
            order.index = IndexKind::NoteDay;
            order.until = dated;
        } else {
            order.index = IndexKind::ListOrder;
        }
        break;
    case ReportKind::MessagesList:
        order.index = IndexKind::Sent;
        order.backward = true;
        break;
    case ReportKind::GlobalList:
        if (job.sortBy == SortBy::DateDue) {
            order.index = IndexKind::MainDate;
            order.start = MakeDayKey(job.from);
            order.until = dated;
        } else {
            order.index = IndexKind::Modified;
            order.backward = true;
        }
        break;
    default:  // the Address List, form letters and the word-processor merge
        order.index = AddressIndexOf(job.sortBy);
        if (job.sortBy == SortBy::DateDue)
            order.until = dated;
        break;
    }
    if (order.backward)
        order.start = HighestKey();
    return order;
}

/// The date by which IncludeEntry judges an entry against the job's date range: the one that the list is
/// ordered by. A Global List not sorted by date due goes by the time of change, every other list by the day
/// under which the planners show the entry: a finished task's finishing, a message's sending.
PackedDateTime RangeDateOf(const PrintJob& job, const TEntry& entry)
{
    if (job.kind == ReportKind::GlobalList && job.sortBy != SortBy::DateDue)
        return entry.Header().modified;
    return ListedDate(entry.Header());
}

bool IsFormLetter(const PrintJob& job)
{
    return job.kind == ReportKind::MailMerge;
}

bool HasAddressBlock(const PrintJob& job)
{
    return job.kind == ReportKind::AddressList || IsFormLetter(job);
}

// The text of one cell, empty where the field does not apply to the entry. The block holds the
// address lines that PrintReport has already formatted, and is empty for an entry without them.
std::string CellText(std::uint8_t id, const TEntry& entry, const std::vector<std::string>& block)
{
    const EntryHeader& header = entry.Header();
    const bool task = IsTask(entry.Type());
    switch (static_cast<F>(id)) {
    case F::Date:
        return FormatDate(header.mainDate, DateStyle::Automatic, kDateLength);
    case F::AlarmTime:
        return FormatTime(header.alarm.Minute(), TimePadding::Aligned);
    case F::AdvanceNotice:
        return FormatDuration(header.advanceNotice.Count(), DurationStyle::Count,
                              ToDurationUnit(header.advanceNotice.Unit()));
    case F::BeginTime:
        return FormatTime(header.mainDate.Minute(), TimePadding::Aligned);
    case F::EndTime:
        return entry.FormatEnd();
    case F::DateFinished:
        return task ? FormatDate(header.task.finished, DateStyle::Automatic, kDateLength) : std::string();
    case F::Priority:
        return task ? FormatPriority(header.task.priority) : std::string();
    case F::ElapsedTime: {
        if (!task)
            return {};
        const bool stopped = header.typeByte.Has(TypeFlag::StopwatchStopped);
        std::string text =
            FormatElapsedTime(header.task.stopwatchStart, header.task.stopwatchTenths, stopped);
        // An asterisk marks a time still running: the stopwatch is not stopped and the task has no
        // finishing date.
        if (!stopped && !header.task.finished.IsDated())
            text += '*';
        return text;
    }
    case F::StartDate:
        return task ? FormatDate(header.task.stopwatchStart, DateStyle::Automatic, kDateLength)
                    : std::string();
    case F::StartTime:
        return task ? FormatTime(header.task.stopwatchStart.Minute(), TimePadding::Aligned) : std::string();
    case F::EmailAddress:
        return entry.Type() == EntryType::Address ? entry.buffers.address.email : std::string();
    case F::FromTo:
        return FormatFrom(entry, kNamesLength);
    case F::Assignee:
        return FormatWho(entry, kNamesLength, ColumnForm::Long);
    case F::Category:
        return FormatCat(entry, kNamesLength, ColumnForm::Long);
    // Only the block's first line stands in the row; PrintAddressLines prints the rest below it.
    case F::Name:
    case F::Address:
        return block.empty() ? std::string() : block.front();
    case F::Phone: {
        if (entry.Type() != EntryType::Address)
            return {};
        const std::vector<std::string> first = PhoneLines(entry.buffers.address, kPhoneLineLength, 1);
        return first.empty() ? std::string() : first.front();
    }
    default:
        return {};
    }
}

}  // namespace

// The texts.

std::string ExpandHeaderCodes(std::string_view text, int page, PackedDateTime now)
{
    // A header's longest is what is expanded, of a title too.
    std::string expanded(text.substr(0, std::min(text.size(), PrintJob::kHeaderLength)));
    // Each code is looked for in what the user wrote, so that a replacement is never taken for a code.
    struct Code {
        std::string_view name;
        std::string value;
    };
    const Code codes[] = {
        {"[Date]", FormatDate(now, DateStyle::WeekdayAndYear, kHeaderDateLength)},
        {"[Time]", FormatTime(now.Minute(), TimePadding::None)},
        {"#", std::to_string(page)},
    };
    struct Found {
        std::size_t at;
        const Code* code;
    };
    std::vector<Found> found;
    // Each code is replaced once, at its first occurrence: on page 3, "# / #" becomes "3 / #".
    for (const Code& code : codes)
        if (const std::size_t at = expanded.find(code.name); at != std::string::npos)
            found.push_back({at, &code});
    // Replacing from right to left keeps the earlier positions valid. In "# on [Date]" the date at
    // 5 goes in first, and the # is still at 0 however long the date is.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at > b.at; });
    for (const Found& each : found)
        expanded.replace(each.at, each.code->name.size(), each.code->value);
    return expanded;
}

// The printer.

TListReportPrinter::TListReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                       TPrintProgress* progress)
    : TReportPrinter(job, device, mode, progress)
{
}

TListReportPrinter::~TListReportPrinter() = default;

// Splits the logical page into margins and body, in tenths of a millimetre, and answers how the
// paper is to be turned. The drawing takes its left edge and width from these values, so columns
// can be placed only after this has run.
Orientation TListReportPrinter::LayoutPage(PageExtent physical)
{
    const PrintJob& job = Job();
    const PageSize size = PageSizeOf(job.pageSize);
    Orientation wanted = Orientation::Keep;
    switch (size) {
    case PageSize::Medium:
    case PageSize::MediumPreCut:
    case PageSize::Small:
    case PageSize::SmallPreCut: {
        const PageExtent printable = Device().PrintableMillimetres();
        wanted =
            printable.width < 20 || printable.height < 27 ? Orientation::Portrait : Orientation::Landscape;
        break;
    }
    case PageSize::Pocket:
        wanted = Orientation::Portrait;
        break;
    case PageSize::Full:
        break;
    }
    const PageExtent page = LogicalPageOf(size, physical);
    pageWidth = page.width;
    pageHeight = page.height;

    const PageExtent offset = Device().PrintingOffset();
    // No margin is smaller than the device's printing offset: a margin of 30 with an offset of 42
    // becomes 42. The same offset serves both opposite sides.
    leftMargin = std::max(TenthsOfMillimetre(job.margins.left), offset.width);
    const int right = std::max(TenthsOfMillimetre(job.margins.right), offset.width);
    topMargin = std::max(TenthsOfMillimetre(job.margins.top), offset.height);
    const int bottom = std::max(TenthsOfMillimetre(job.margins.bottom), offset.height);
    bodyWidth = pageWidth - leftMargin - right;
    bodyHeight = pageHeight - topMargin - bottom;
    columnWidth = bodyWidth;
    // The difference of the margins shifts a back page sideways: left 250 and right 150 give 100,
    // equal margins nothing.
    backShift = {leftMargin - right, 0};
    return job.severalPerSheet ? wanted : Orientation::Portrait;
}

// Reserves a column's width, or gives nothing when the code is no printable column or the room is
// used up. With an average width of 20, a column of 12 characters is 280 wide and takes 320 of the
// body, the extra 40 being space beside it. usedWidth grows only on success, so a narrower column
// tried later may still fit.
std::optional<TListReportPrinter::PlacedColumn> TListReportPrinter::TakeRoom(std::uint8_t id,
                                                                             int& usedWidth) const
{
    const std::optional<ReportColumn> column = ReportColumnOf(id);
    if (!column)
        return std::nullopt;
    const int width = (column->characters + 2) * rowAverageWidth_;
    if (usedWidth + 2 * rowAverageWidth_ + width >= bodyWidth)
        return std::nullopt;
    usedWidth += width + 2 * rowAverageWidth_;
    // The x of -1 marks a column without a place until PlaceColumns gives it one.
    return PlacedColumn{id, column->title, width, -1};
}

// Chooses the columns that fit and settles what the report prints around them. StartPage and
// PageHoldsARow both read its results, so PrintReport calls it before either.
void TListReportPrinter::PrepareColumns()
{
    const PrintJob& job = Job();
    rowFont_ = Bold(bodyFont);
    const FontMetrics metrics = Device().Metrics(rowFont_);
    rowHeight_ = metrics.height;
    rowAverageWidth_ = metrics.averageWidth;

    columns_.clear();
    nameAddressPlace_.reset();
    phonePlace_.reset();
    const ColumnList& chosen = job.columns;
    const auto isChosen = [&](F field) {
        return std::find(chosen.begin(), chosen.end(), ColumnId(field)) != chosen.end();
    };
    nameColumn_ = isChosen(F::Name);
    addressColumn_ = isChosen(F::Address);
    const bool textChosen = isChosen(F::Text);

    // The address lines go into the Name column when there is one; "Text" is no column.
    std::vector<std::uint8_t> wanted;
    for (const std::uint8_t id : chosen)
        if (id != kNoColumn && id != ColumnId(F::Text) && !(id == ColumnId(F::Address) && nameColumn_))
            wanted.push_back(id);
    // The names are what an Address List is for: on a page too narrow for every column, the Name/Address
    // column takes its room first, and the others share what is left in their order.
    std::vector<std::optional<PlacedColumn>> placed(wanted.size());
    int usedWidth = 0;
    const std::size_t names = static_cast<std::size_t>(
        std::find_if(wanted.begin(), wanted.end(),
                     [](std::uint8_t id) { return id == ColumnId(F::Name) || id == ColumnId(F::Address); }) -
        wanted.begin());
    // names equals wanted.size() when neither Name nor Address was chosen; then nothing goes first
    // and the loop below tries every column.
    if (names < wanted.size())
        placed[names] = TakeRoom(wanted[names], usedWidth);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (i != names)
            placed[i] = TakeRoom(wanted[i], usedWidth);

    // Columns without room drop out here, so the remembered places are indexes into columns_ and
    // not into the job's list.
    for (std::optional<PlacedColumn>& column : placed) {
        if (!column)
            continue;
        const std::uint8_t id = column->id;
        columns_.push_back(std::move(*column));
        if (id == ColumnId(F::Name) || id == ColumnId(F::Address)) {
            nameAddressPlace_ = columns_.size() - 1;
            if (id == ColumnId(F::Name) && addressColumn_)
                columns_.back().title = LoadString(StringId::ListNameAddressTitle);
        } else if (id == ColumnId(F::Phone)) {
            phonePlace_ = columns_.size() - 1;
        }
    }

    // When no column was chosen or none fits, the report falls back to texts alone, and StartPage,
    // PrintRow and PrintAddressLines leave out the table.
    textOnly_ = job.amountOfText == AmountOfText::TextOnly || columns_.empty();
    onePerPage_ = textOnly_ || job.amountOfText == AmountOfText::FullOnePerPage || IsFormLetter(job);
    printText_ = job.kind != ReportKind::AddressList || textChosen;
    PlaceColumns(usedWidth);
}

void TListReportPrinter::PlaceColumns(int usedWidth)
{
    const int count = static_cast<int>(columns_.size());
    if (count == 0)
        return;
    // The room left over is shared among the gaps: a body of 1800 with 1500 used by three columns
    // gives two gaps of 150. A single column has no gap, and the test also avoids dividing by
    // zero.
    const int gap = count > 1 ? (bodyWidth - usedWidth) / (count - 1) : 0;
    const int right = leftMargin + bodyWidth;
    int at = leftMargin;
    for (PlacedColumn& column : columns_) {
        // A column that would start at or past the right edge keeps its x of -1, and the drawing
        // skips it.
        if (at >= right)
            break;
        column.x = at;
        at += column.width + gap;
    }
}

// The area for a cell's text, from y down by height. For columns at 100 and 500 and an average
// width of 20, the first cell ends at 480. The last cell runs to the body's right edge, as does
// one whose neighbour got no place.
Rect TListReportPrinter::CellRect(std::size_t index, int height) const
{
    const int left = columns_[index].x;
    int right = leftMargin + bodyWidth;
    // A text too wide for its column stops a character short of the next one, so that the two never run
    // together.
    if (index + 1 < columns_.size() && columns_[index + 1].x > left)
        right = std::max(left, columns_[index + 1].x - averageWidth);
    return {left, y, right, y - height};
}

// The text is measured in bodyFont, so that font must be selected when this draws. Centring a text
// 300 wide in a body of 1800 with a left margin of 200 starts it at 200 + 900 - 150 = 950.
void TListReportPrinter::DrawJustified(std::string_view text, const Rect& rect, Justification justification)
{
    const int width = Device().TextWidth(bodyFont, text);
    int at = leftMargin;
    if (justification == Justification::Right)
        at = leftMargin + bodyWidth - width;
    else if (justification == Justification::Centred)
        at = leftMargin + bodyWidth / 2 - width / 2;
    Canvas().Text({at, rect.top}, text, rect);
}

// Begins a page and leaves y where its first row or line goes. Once the base has succeeded come
// the title, on page 1 alone, the header and, unless only texts are printed, the column titles
// between two lines. PageHoldsARow adds up the same heights, so a change here belongs there too.
int TListReportPrinter::StartPage()
{
    if (const int started = TReportPrinter::StartPage(); started != kRunDone)
        return started;
    const PrintJob& job = Job();
    TCanvas& canvas = Canvas();
    const int right = leftMargin + bodyWidth;
    y = -topMargin;
    const auto headingLine = [&](const std::string& text, Justification justification) {
        DrawJustified(ExpandHeaderCodes(text, pageNumber, now_), {leftMargin, y, right, y - charHeight},
                      justification);
        y -= charHeight;
    };
    if (pageNumber == 1 && !job.title.empty())
        headingLine(job.title, job.titleJustification);
    if (!job.header.empty())
        headingLine(job.header, job.headerJustification);
    if (textOnly_)
        return kRunDone;

    DrawPrintLine({leftMargin, y}, {right, y});
    canvas.SetFont(rowFont_);
    const int gap = TitleGap();
    y -= gap;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].x >= 0)
            canvas.Text({columns_[i].x, y}, columns_[i].title, CellRect(i, rowHeight_));
    y -= rowHeight_ + gap;
    DrawPrintLine({leftMargin, y}, {right, y});
    y -= gap;
    canvas.SetFont(bodyFont);
    return kRunDone;
}

// The footer is drawn here, from the body's bottom down into the margin, with this printer's codes
// expanded. The base is passed false because the footer has been dealt with by then.
int TListReportPrinter::EndPage(bool footer)
{
    const PrintJob& job = Job();
    if (footer && !job.footer.empty()) {
        const int top = BodyBottom();
        Canvas().SetFont(bodyFont);
        DrawJustified(ExpandHeaderCodes(job.footer, pageNumber, now_),
                      {leftMargin, top, leftMargin + bodyWidth, top - charHeight}, job.footerJustification);
    }
    return TReportPrinter::EndPage(false);
}

bool TListReportPrinter::IncludeEntry(std::optional<RecordId> record, TEntry* entry, ReadMode mode)
{
    if (!TReportPrinter::IncludeEntry(record, entry, mode))
        return false;
    if (entry == nullptr || !record || mode == ReadMode::PositionOnly || !Job().PrintsDateRange())
        return true;
    const PackedDateTime date = RangeDateOf(Job(), *entry);
    // Both ends of the range count as inside, and a date whose year is 0 does not pass.
    return date.Year() != 0 && CompareDates(date, Job().from) >= 0 && CompareDates(date, Job().to) <= 0;
}

int TListReportPrinter::NewPage()
{
    if (const int ended = EndPage(true); ended != kRunDone)
        return ended;
    return StartPage();
}

// Tells whether a page can take its headings, one row and one line under it; without that,
// breaking to a new page would not give PrintRow the room it needs. The title is counted although
// only page 1 has it.
bool TListReportPrinter::PageHoldsARow() const
{
    if (PageHoldsNoLine())
        return false;
    const PrintJob& job = Job();
    int top = (job.header.empty() ? 0 : charHeight) + (job.title.empty() ? 0 : charHeight);
    // This is the title row with its three gaps, as StartPage spends them, then an entry's row and
    // the gap above it. The charHeight added in the return is the line under the row.
    if (!textOnly_)
        top += rowHeight_ + 3 * TitleGap() + rowHeight_ + charHeight;
    return top + charHeight <= bodyHeight;
}

int TListReportPrinter::PrintRow(TEntry& entry)
{
    if (textOnly_)
        return kRunDone;
    // The row needs its gap, its own height and one more line, so that it does not stand alone at
    // the foot of a page. With charHeight 40 and rowHeight_ 45 that is 125 above the body's
    // bottom. After a break the gap is left out.
    if (y - charHeight - rowHeight_ < BodyBottom() + charHeight) {
        if (const int broke = NewPage(); broke != kRunDone)
            return broke;
    } else {
        y -= charHeight;
    }
    TCanvas& canvas = Canvas();
    canvas.SetFont(rowFont_);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].x >= 0)
            PrintCell(columns_[i], i, entry);
    canvas.SetFont(bodyFont);
    y -= rowHeight_;
    return kRunDone;
}

void TListReportPrinter::PrintCell(const PlacedColumn& column, std::size_t index, TEntry& entry)
{
    const std::string text = CellText(column.id, entry, addressBlock_);
    if (!text.empty())
        Canvas().Text({column.x, y}, text, CellRect(index, rowHeight_));
}

// Prints what the row had no space for: the block and the phones from their second line on, each
// in its own column. Each pass uses one line of the page, so a block of 4 lines beside 2 numbers
// takes 3 passes.
int TListReportPrinter::PrintAddressLines(const Address& address)
{
    // The block's further lines and the further phone numbers run down side by side, until both are out.
    // With only the texts printed no column is shown, and the lines under a row have no row.
    const bool blockShown = !textOnly_ && nameAddressPlace_ && columns_[*nameAddressPlace_].x >= 0;
    const bool phonesShown = !textOnly_ && phonePlace_ && columns_[*phonePlace_].x >= 0;
    std::size_t line = 1;
    // The first number stands in the row itself.
    const std::vector<std::string> phones =
        phonesShown ? PhoneLines(address, kPhoneLineLength) : std::vector<std::string>();
    std::size_t phone = 1;
    while ((blockShown && line < addressBlock_.size()) || phone < phones.size()) {
        if (y - charHeight < BodyBottom()) {
            if (const int broke = NewPage(); broke != kRunDone)
                return broke;
        }
        TCanvas& canvas = Canvas();
        if (blockShown && line < addressBlock_.size())
            canvas.Text({columns_[*nameAddressPlace_].x, y}, addressBlock_[line],
                        CellRect(*nameAddressPlace_, charHeight));
        // line counts on past the block's end while phones remain; the size tests keep it from
        // being used as an index then.
        ++line;
        if (phone < phones.size()) {
            canvas.Text({columns_[*phonePlace_].x, y}, phones[phone], CellRect(*phonePlace_, charHeight));
            ++phone;
        }
        y -= charHeight;
    }
    return kRunDone;
}

int TListReportPrinter::PrintText(std::string_view text, int tabInterval)
{
    // An empty text has no lines, and takes no room under its row.
    if (text.empty())
        return kRunDone;
    return PrintTextBlock(*this, text, tabInterval, leftMargin, bodyWidth, true);
}

int TListReportPrinter::Run()
{
    BeginRun();
    // One time serves the whole run, so that [Date] and [Time] read the same on each page.
    now_ = GetPackedNow();
    const int result = Job().kind == ReportKind::WordProcessorMerge ? WriteMergeData() : PrintReport();
    CloseSheets();
    RestoreSearch();
    return result;
}

int TListReportPrinter::PrintReport()
{
    PrintJob& job = Job();
    TDatabaseSession& session = job.Session();

    if (IsFormLetter(job)) {
        TEntry note(session);
        if (!session.mailMergeNote) {
            ShowMessageRes(StringId::FormLetterNoNote, Severity::Warning);
            return kRunCancelled;
        }
        if (!note.Read(*session.mailMergeNote, ReadMode::Full, LockType::None) ||
            note.Type() != EntryType::Note || !note.CanView()) {
            // The failed read is answered by the message, so its error is cleared and does not
            // linger for a later check of ErrorCode.
            ErrorCode = Error::None;
            ShowMessageRes(StringId::FormLetterNoteUnreadable, Severity::Warning);
            return kRunCancelled;
        }
        letter_ = note.buffers.text;
        letterTabs_ = note.Header().tabInterval;
    }

    PrepareColumns();
    if (!PageHoldsARow()) {
        ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
        return kRunCancelled;
    }

    const ListOrder order = OrderOf(job);
    if (job.kind == ReportKind::MessagesList && !job.PrintsSelection()) {
        MessageList list = MessageList::Incoming;
        FilterKind kind = FilterKind::Incoming;
        // History wins over outgoing when both bits are set, and incoming is what remains when
        // neither is.
        if ((job.include & include::kHistory) != 0) {
            list = MessageList::History;
            kind = FilterKind::History;
        } else if ((job.include & include::kOutgoing) != 0) {
            list = MessageList::Outgoing;
            kind = FilterKind::Outgoing;
        }
        job.search.filter.SetKind(kind);
        // The result becomes one message list; a later run of another kind computes the search afresh.
        job.searchStale = true;
        if (!job.search.BuildVisible(list))
            return kRunFailed;
    } else if (job.kind == ReportKind::GlobalList && !job.PrintsSelection()) {
        if (!job.search.RefreshVisible())
            return kRunFailed;
    }

    // Each entry is read no further than the report needs: a form letter takes the address without
    // the entry's own text, Limited and None take the list line, and other amounts the full entry.
    ReadMode mode = ReadMode::ListLine;
    if (IsFormLetter(job))
        mode = ReadMode::WithoutText;
    else if (job.amountOfText != AmountOfText::Limited && job.amountOfText != AmountOfText::None)
        mode = ReadMode::Full;

    const TIndexLock lock(session.keyIndex, order.index, LockType::Read);
    if (!lock)
        return kRunFailed;
    day = job.from;
    // Up to a date bound a series is listed at each of its occurrences, each key moving on once it is read;
    // a list without one lists each series once. The table goes back to its own walk when the list ends.
    session.repeatTable.SetAdvancing(order.until.has_value());
    // The guard covers each return from here on, among them those inside the loop.
    const TScopeGuard notAdvancing([&session] { session.repeatTable.SetAdvancing(false); });
    if (!RestoreOccurrences(false) ||
        !session.repeatTable.RefreshRepeatTable(day.DateOnly(), Placement::OnOrAfter,
                                                order.until ? Overdue::Skipped : Overdue::Listed))
        return kRunFailed;

    if (const int started = StartPage(); started != kRunDone)
        return started;
    if (!textOnly_)
        y += charHeight;  // the first row's gap takes it back

    const bool organizationFirst = job.sortBy == SortBy::Organization;
    TEntry entry(session);
    auto record = order.backward ? LastEntry(entry, order.start, mode) : FirstEntry(entry, order.start, mode);
    // The "Printing..." window is asked about a cancel only at page ends, where the base keeps and brings
    // back this printer's occurrences around it.
    while (record) {
        // The index stands each entry at its listed date, which is where a bound ends the walk.
        if (order.until && CompareDates(ListedDate(entry.Header()), *order.until) > 0)
            break;
        const bool isAddress = entry.Type() == EntryType::Address;
        // Cleared for each entry, so that an entry of another type does not show the lines of the
        // address before it.
        addressBlock_.clear();
        if (HasAddressBlock(job) && isAddress && (nameColumn_ || addressColumn_)) {
            AddressTextOptions options;
            options.organizationFirst = organizationFirst;
            options.lineLength = kAddressLineLength;
            options.addressLines = addressColumn_;
            options.nameLines = nameColumn_;
            options.phoneLines = false;
            addressBlock_ = FormatAddressText(entry.buffers.address, options);
        }

        // The steps form a chain: once one gives something other than kRunDone, the later prints
        // are passed over and the method returns that result.
        int result = PrintRow(entry);
        if (result == kRunDone && HasAddressBlock(job) && isAddress)
            result = PrintAddressLines(entry.buffers.address);
        // A Global List is offered no name or address column, so an address shows its caption
        // above its text, with a blank line between them.
        if (result == kRunDone && job.kind == ReportKind::GlobalList && isAddress) {
            result = PrintText(EntryCaption(entry.buffers.address), entry.Header().tabInterval);
            y -= charHeight;
        }
        if (result == kRunDone) {
            if (IsFormLetter(job) && isAddress)
                result = PrintText(PrintFormLetter(letter_, entry.buffers.address), letterTabs_);
            else if (printText_ && !IsFormLetter(job))
                result = PrintText(entry.buffers.text, entry.Header().tabInterval);
        }
        if (result != kRunDone)
            return result;
        // When stop is set the walk ends early, and the code below answers kSheetFull without
        // ending the page.
        if (stop)
            break;

        // The next entry is read before the page is broken, so the last one is not followed by an
        // empty page.
        record = order.backward ? PrevEntry(entry, mode) : NextEntry(entry, mode);
        if (record && onePerPage_) {
            if (const int broke = NewPage(); broke != kRunDone)
                return broke;
        }
    }
    // An empty record means either the end of the index or a failed read. ErrorCode tells them
    // apart, and is looked at before the run can count as done.
    if (ErrorCode != Error::None)
        return kRunFailed;
    if (stop)
        return kSheetFull;
    return EndPage(true);
}

// Writes the addresses to a data file in the job's order instead of printing them. It succeeds
// only when the directories were published, each line was written and the file was closed. A file
// step that fails shows a message with the path and ends in kRunFailed.
int TListReportPrinter::WriteMergeData()
{
    PrintJob& job = Job();
    TDatabaseSession& session = job.Session();
    const std::string programDirectory = MergeProgramDirectory(session);
    const std::string databaseDirectory = MergeDatabaseDirectory(session);
    const auto refuse = [](const std::string& path) {
        ErrorCode = Error::None;
        ShowMessage(Printf(LoadString(StringId::MergeFileNotWritten), path.c_str()), Severity::Warning);
        return kRunFailed;
    };
    if (!PublishMergeDirectories(programDirectory, databaseDirectory))
        return refuse(TProfile::OpenWorkstationProfile().FileName());

    std::unique_ptr<TMergeDataFile> file = TMergeDataFile::Create(databaseDirectory);
    if (!file)
        return refuse(databaseDirectory + std::string(kMergeDataFileName));

    // The merge falls under OrderOf's default case, which gives no backward order, so FirstEntry
    // and NextEntry are enough for the walk.
    const ListOrder order = OrderOf(job);
    const TIndexLock lock(session.keyIndex, order.index, LockType::Read);
    if (!lock)
        return kRunFailed;
    TEntry entry(session);
    for (auto record = FirstEntry(entry, order.start, ReadMode::WithoutText); record;
         record = NextEntry(entry, ReadMode::WithoutText)) {
        if (order.until && CompareDates(ListedDate(entry.Header()), *order.until) > 0)
            break;
        if (entry.Type() != EntryType::Address)
            continue;
        // A line that is cut off would give the word processor a letter with half an address.
        if (!file->Write(entry))
            return refuse(file->Path());
    }
    if (ErrorCode != Error::None)
        return kRunFailed;
    // Close can report a failure too, so the run counts as done only after it.
    if (!file->Close())
        return refuse(file->Path());
    return kRunDone;
}

}  // namespace qv
