/*
 * Prints the address book and the phone book, entry by entry, into framed pages. Run wraps
 * PrintBook, which begins the first page and lets PrintEachAddress feed it entries in the job's
 * sort order. An entry is first turned into finished lines, so that its height is known before a
 * page break is decided. The drawing position y and the flag pageBegun then pass from entry to
 * entry: LineDone moves y down and clears the flag, and NextPage sets it when a page is replaced.
 * The page measures must be set by LayoutPage before Run starts.
 */
#include "printing/address/AddressReportPrinter.h"

#include "entries/format/AddressText.h"
#include "printing/address/AddressOrder.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Messages.h"

#include <algorithm>

namespace qv {
namespace {

/// A phone line of the Phone Book.
constexpr std::size_t kPhoneLine = 39;
constexpr int kPhoneSlots = 6;

/// The Address Book's lines: at most 45 characters, the lines after the first indented by 4 blanks.
constexpr std::size_t kAddressLine = 45;
constexpr int kAddressIndent = 4;

/// The text starts this far in from the frame, and ends this far before it.
constexpr int kTextInset = 10;
constexpr int kTextEndInset = 20;
/// The leader stops this far short of the name and of the phone column.
constexpr int kLeaderGap = 10;
/// A line that would come closer than this to the frame's bottom goes on the next page.
constexpr int kBottomClearance = 8;
/// The phone column is this many average characters wide.
constexpr int kPhoneColumnChars = 34;
constexpr int kFramePen = 4;

/// A page of the books in tenths of a millimetre: the reserve stands right of and below the body.
struct BookPage {
    PageExtent page;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    Orientation orientation = Orientation::Portrait;
};

/// The margins of each page size, as the printer's unprintable border raises them.
BookPage BookPageOf(PageSize size, PageExtent physical, PageExtent offset)
{
    // The offset is the printer's unprintable border, and the larger of it and the fixed margin
    // wins: with v = 200 the full page gets a top margin of 200 instead of 185, and 201 below.
    const int h = offset.width;
    const int v = offset.height;
    const int below = std::max(60, v + 1);
    switch (size) {
    case PageSize::Full:
        return {physical, std::max(120, h), std::max(120, h), std::max(185, v), below, Orientation::Keep};
    case PageSize::Medium:
    case PageSize::MediumPreCut:
        return {LogicalPageOf(size),   std::max(120, h + 1), std::max(77, h + 1), std::max(185, v + 1), below,
                Orientation::Landscape};
    case PageSize::Small:
    case PageSize::SmallPreCut:
        return {LogicalPageOf(size),   std::max(100, h), std::max(70, h + 1), std::max(170, v), below,
                Orientation::Landscape};
    case PageSize::Pocket:
        return {LogicalPageOf(size), std::max(90, h),     std::max(70, h + 1),
                std::max(170, v),    std::max(60, v - 1), Orientation::Portrait};
    }
    // Reached only for a size that no case names: the whole physical page without margins.
    return {physical, 0, 0, 0, 0, Orientation::Portrait};
}

}  // namespace

// The first phone shares the name's line, so 4 phones need 4 lines and none still needs 1. A
// second line raises that to at least 2. The size becomes an int before 1 is taken off, as an
// unsigned 0 would wrap round.
int PhoneBookLines::LineCount() const
{
    const int count = 1 + std::max(0, static_cast<int>(phones.size()) - 1);
    return secondLine.empty() ? count : std::max(count, 2);
}

PhoneBookLines MakePhoneBookLines(const Address& address, bool organizationFirst, int phoneNumbers,
                                  int nameAndOrganization)
{
    PhoneBookLines lines;
    // An organization leads when the sort asks for it, or when the address has neither a first nor
    // a last name to show. An empty organization never leads, whatever the sort.
    const bool byOrganization = !address.organization.empty() &&
                                (organizationFirst || ((!address.HasLast() || address.last.empty()) &&
                                                       (!address.HasFirst() || address.first.empty())));
    lines.name = byOrganization ? address.organization : FormatAddressName(address, Unnamed::None);

    // The second line carries whichever of name and organization did not lead. It is left out when
    // it is empty or would repeat the first line.
    if (nameAndOrganization == nameorg::kBoth) {
        const std::string other = byOrganization ? FormatAddressName(address) : address.organization;
        if (!other.empty() && other != lines.name)
            lines.secondLine = "   " + other;
    }

    // A count outside 1 to 6 means all six slots: both 0 and 9 ask for 6, while 3 stays 3.
    const std::size_t wanted = phoneNumbers <= 0 || phoneNumbers > kPhoneSlots ? kPhoneSlots : phoneNumbers;
    lines.phones = PhoneLines(address, kPhoneLine, wanted);
    return lines;
}

TAddressReportPrinter::TAddressReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                             TPrintProgress* progress)
    : TReportPrinter(job, device, mode, progress)
{
}

// Turns the margins into the body's measures. Both body sizes are what the margins leave of the
// page, so a full page 2100 wide with margins of 120 has a body of 1860 before the printable area
// is applied.
Orientation TAddressReportPrinter::LayoutPage(PageExtent physical)
{
    const PageSize size = PageSizeOf(Job().pageSize);
    const BookPage book = BookPageOf(size, physical, Device().PrintingOffset());
    pageWidth = book.page.width;
    pageHeight = book.page.height;
    leftMargin = book.left;
    topMargin = book.top;
    bodyWidth = pageWidth - book.left - book.right;
    bodyHeight = pageHeight - book.top - book.bottom;
    if (size == PageSize::Full) {
        // The driver's printable area is the last word on how far the body may reach.
        const PageExtent printable = Device().PrintableMillimetres();
        // Whole millimetres become tenths, less one: 180 mm limits the body to 1799. A measure of
        // 0 sets no limit.
        if (printable.width > 0)
            bodyWidth = std::min(bodyWidth, 10 * printable.width - 1);
        if (printable.height > 0)
            bodyHeight = std::min(bodyHeight, 10 * printable.height - 1);
    }
    columnWidth = IsSmallPage(size) ? bodyWidth : bodyWidth / 2;
    // Unless the body was cut to the printable area, this comes to the left margin minus the right
    // one: 120 and 77 give 43.
    backShift = {bodyWidth + 2 * leftMargin - pageWidth, 0};
    // The size's own orientation counts only when several logical pages share a sheet.
    return Job().severalPerSheet ? book.orientation : Orientation::Portrait;
}

int TAddressReportPrinter::StartPage()
{
    // The base goes first, because the canvas to draw on depends on the page that it begins;
    // Canvas is asked for only afterwards.
    if (const int started = TReportPrinter::StartPage(); started != kRunDone)
        return started;
    TCanvas& canvas = Canvas();
    canvas.SetPen({kFramePen, PenStyle::Solid});
    canvas.Frame({leftMargin, -topMargin, leftMargin + bodyWidth, BodyBottom()});
    canvas.SetPen({});
    // The title stands above the frame, since y grows upwards: with a line height of 40 it starts
    // 50 above the frame's top edge. Only the first page has it.
    if (pageNumber == 1 && !Job().title.empty())
        canvas.Text({leftMargin, -topMargin + charHeight * 5 / 4}, Job().title);
    // The first line starts a third of a line below the frame's top. PageHoldsALine counts on this
    // same distance.
    y = -topMargin - charHeight / 3;
    return kRunDone;
}

int TAddressReportPrinter::EndPage(bool footer)
{
    y = -topMargin;
    return TReportPrinter::EndPage(footer);
}

int TAddressReportPrinter::NextPage(bool& pageBegun)
{
    if (const int ended = EndPage(false); ended != kRunDone)
        return ended;
    // Set before any line is drawn, so that the caller knows the page is still empty and does not
    // break it again.
    pageBegun = true;
    return StartPage();
}

bool TAddressReportPrinter::PageHoldsALine() const
{
    // The same test that BreakUnlessRoom makes for one line at the top of a new page. With a line
    // height of 40 the body must be at least 13 + 40 + 8 = 61 high.
    return bodyWidth > 0 && charHeight > 0 && bodyHeight - charHeight / 3 - charHeight >= kBottomClearance;
}

int TAddressReportPrinter::Run()
{
    BeginRun();
    // The result is kept while the sheets are closed and the search is put back, so both happen
    // after a failure or a cancel too.
    const int result = PrintBook();
    CloseSheets();
    RestoreSearch();
    return result;
}

int TAddressReportPrinter::PrintBook()
{
    if (!PageHoldsALine()) {
        ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
        return kRunFailed;
    }
    const bool organizationFirst = Job().sortBy == SortBy::Organization;
    const bool phoneBook = Job().kind == ReportKind::PhoneBook;
    // Entries are read no further than the report needs: the phone book never prints their text,
    // and the address book reads it in full only when the job asks for all of it.
    ReadMode mode = ReadMode::WithoutText;
    if (!phoneBook && Job().amountOfText == AmountOfText::Full)
        mode = ReadMode::Full;
    else if (!phoneBook && Job().amountOfText != AmountOfText::None)
        mode = ReadMode::ListLine;

    // The page begins before the walk, so a printed report without any matching entry still yields
    // one framed page.
    if (const int started = StartPage(); started != kRunDone)
        return started;
    bool pageBegun = true;
    x = leftMargin + kTextInset;
    // The phone column takes 34 average characters but never more than half the body. With a left
    // margin of 120 and a body of 1800, a character width of 20 puts it at 1240; a width of 30
    // would give 900, so it stays at the middle, 1020.
    phoneColumn_ =
        std::max(leftMargin + bodyWidth - kPhoneColumnChars * averageWidth, leftMargin + bodyWidth / 2);

    const int printed = PrintEachAddress(*this, mode, [&](TEntry& entry) {
        return phoneBook ? PrintPhoneBookEntry(entry.buffers.address, organizationFirst, pageBegun)
                         : PrintAddressBookEntry(entry, organizationFirst, pageBegun);
    });
    if (printed != kRunDone)
        return printed;
    // The walk reports a full preview sheet as done, so the preview is told apart here; its open
    // page is left to CloseSheets. In print, the last page is still open and is ended now.
    if (!Previewing() && !stop) {
        const int ended = EndPage(false);
        return ended == kSheetFull ? kRunDone : ended;
    }
    return kRunDone;
}

int TAddressReportPrinter::BreakUnlessRoom(int lines, bool& pageBegun)
{
    // A block that fits is kept together. With the body's bottom at -2700 and a line height of 40,
    // three lines need y at -2572 or higher. On an empty page the answer is always to go on, since
    // a block taller than a page would fit no better on the next; its lines then break one by one.
    if (pageBegun || y - lines * charHeight >= BodyBottom() + kBottomClearance)
        return kRunDone;
    return NextPage(pageBegun);
}

int TAddressReportPrinter::MakeRoomForLine(bool& pageBegun)
{
    // The page ends only when a line is waiting for the next one, so that the last page is never blank.
    return BreakUnlessRoom(1, pageBegun);
}

void TAddressReportPrinter::LineDone(bool& pageBegun)
{
    y -= charHeight;
    pageBegun = false;
}

int TAddressReportPrinter::PrintAddressBookEntry(TEntry& entry, bool organizationFirst, bool& pageBegun)
{
    const Address& address = entry.buffers.address;
    AddressTextOptions options;
    options.organizationFirst = organizationFirst;
    options.lineLength = kAddressLine;
    options.indent = kAddressIndent;
    const std::vector<std::string> lines = FormatAddressText(address, options);

    if (const int broke = BreakUnlessRoom(static_cast<int>(lines.size()), pageBegun); broke != kRunDone)
        return broke;
    const int right = leftMargin + bodyWidth;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const int room = MakeRoomForLine(pageBegun); room != kRunDone)
            return room;
        TCanvas& canvas = Canvas();  // a page of its own may have begun, on the back of a sheet
        // The rule between two entries runs through the middle of the blank line that the previous
        // entry left. At the top of a page there is nothing to separate, so it is omitted.
        if (i == 0 && !pageBegun)
            DrawPrintLine({leftMargin, y + charHeight / 2}, {right, y + charHeight / 2});
        canvas.Text({x, y}, lines[i], Rect{x, y, right, y - charHeight});
        LineDone(pageBegun);
    }

    // Leaves a blank line after the address, which separates it from its own text or from the next
    // entry. An address without lines on an empty page leaves none.
    if (!pageBegun)
        y -= charHeight;
    const std::string& text = entry.buffers.text;
    // Leading blanks and line breaks are dropped, and a text of nothing else counts as no text, so
    // it costs no extra space.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (Job().amountOfText == AmountOfText::None || start == std::string::npos)
        return kRunDone;

    const int textX = x + Device().TextWidth(bodyFont, "   ");
    const int printed =
        PrintTextBlock(*this, std::string_view(text).substr(start), entry.Header().tabInterval, textX,
                       right - kTextEndInset - textX, false);
    if (printed != kRunDone)
        return printed;
    // Text now stands on the page even if the address gave no line and the flag was still set.
    // Without this the next entry would be drawn without its dividing rule and without a test for
    // room.
    pageBegun = false;
    y -= charHeight;
    return kRunDone;
}

int TAddressReportPrinter::PrintPhoneBookEntry(const Address& address, bool organizationFirst,
                                               bool& pageBegun)
{
    const PhoneBookLines lines =
        MakePhoneBookLines(address, organizationFirst, Job().phoneNumbers, Job().nameAndOrganization);
    const int count = lines.LineCount();
    // Tested for the whole entry, so that a name and its phones stay on one page where they fit.
    if (const int broke = BreakUnlessRoom(count, pageBegun); broke != kRunDone)
        return broke;

    const int right = leftMargin + bodyWidth;
    const int leaderEnd = phoneColumn_ - kLeaderGap;
    // A name too long for its place is cut a character's width before the phones, not run into them.
    const int nameRight = phoneColumn_ - std::max(kLeaderGap, averageWidth);
    for (int i = 0; i < count; ++i) {
        if (const int room = MakeRoomForLine(pageBegun); room != kRunDone)
            return room;
        TCanvas& canvas = Canvas();  // a page of its own may have begun, on the back of a sheet
        const auto phone = static_cast<std::size_t>(i);
        if (i == 0) {
            canvas.Text({x, y}, lines.name, Rect{x, y, nameRight, y - charHeight});
            const int from = x + Device().TextWidth(bodyFont, lines.name) + kLeaderGap;
            // The leader needs space between the name and the phone column. With x at 130, a name
            // 400 wide and the column at 1240, it runs from 540 to 1230; a name that reaches the
            // column gets none.
            if (from < leaderEnd) {
                canvas.SetPen({1, PenStyle::Dotted});
                canvas.Line({from, y - charHeight / 2}, {leaderEnd, y - charHeight / 2});
                canvas.SetPen({});
            }
        } else if (i == 1 && !lines.secondLine.empty()) {
            canvas.Text({x, y}, lines.secondLine, Rect{x, y, nameRight, y - charHeight});
        }
        // Phones and left-hand lines advance together, and either side may run out first: a second
        // line can stand without a phone, and later phones without a name.
        if (phone < lines.phones.size())
            canvas.Text({phoneColumn_, y}, lines.phones[phone], Rect{phoneColumn_, y, right, y - charHeight});
        LineDone(pageBegun);
    }
    return kRunDone;
}

}  // namespace qv
