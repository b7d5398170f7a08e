/*
 * Lays out a range of days as calendar pages and, on request, as overflow pages that list the
 * entries under date headings. The constructor settles the range; Run then repeats StartPage,
 * PrintPageDays and EndPage until the member day passes the job's last day, a step fails or stop
 * is set. StartPage fixes the page's first day, week rows and cell measures, which PrintPageDays
 * needs to place its days. Both kinds of page walk the main date index one day at a time and get
 * their text from ListEntry. Vertical positions are negative and fall towards the foot of the
 * page, so moving down subtracts from y.
 */
#include "printing/calendar/CalendarReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/kinds/EntryText.h"
#include "entries/recurrence/RepeatTable.h"
#include "platform/CodePage.h"
#include "printing/calendar/CalendarPage.h"
#include "printing/options/PrintOptions.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/userdef/Preferences.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kSmallPoints = 6;
constexpr int kMediumPoints = 14;
constexpr int kLargePoints = 18;
constexpr int kHugePoints = 36;

constexpr Pen kFramePen{4, PenStyle::Solid};
/// Between a column's edge and what its cells hold.
constexpr int kCellInset = 16;
/// Between the title box and the report title beside it.
constexpr int kTitleGap = 48;
/// Between the small calendars in the header band and the grid below them.
constexpr int kCalendarGap = 16;
/// The small calendars in the last week row stand this far below its top.
constexpr int kCalendarDrop = 9;
constexpr std::size_t kAssigneeLength = 13;
// Counts the lines after an entry's first one, so a single entry takes at most four lines of a
// cell.
constexpr int kContinuationLines = 3;

// Overflow pages: the prefix stands in a little, and continuation lines stand in on both sides by a
// quarter of an inch.
constexpr int kOverflowPrefixInset = 32;
constexpr int kOverflowIndent = 254;

/// "MARCH  2031", or for a page whose last day lies in the next month "MAR/APR  2031".
std::string MonthTitle(PackedDateTime first, PackedDateTime last)
{
    std::string title = AnsiUpper(MonthName(first.Month()));
    if (last.Month() != first.Month() || last.Year() != first.Year())
        title =
            AnsiUpper(MonthAbbreviation(first.Month())) + "/" + AnsiUpper(MonthAbbreviation(last.Month()));
    return title + "  " + std::to_string(first.Year());
}

/// Whether anything but blanks and line ends is left of the text.
bool TextLeft(std::string_view text, std::size_t position)
{
    // Trailing blanks and line ends do not count, so they cost no further line: for "Call\r\n"
    // with position 4 the answer is false. A position at or past the end is also false.
    return position < text.size() && text.find_first_not_of(" \r\n", position) != std::string_view::npos;
}

bool OnDay(const TEntry& entry, PackedDateTime date)
{
    // Compares the key under which the index found the entry, not the date in its header. The walk
    // runs on into later days by itself, so this test is what ends a day's list.
    return CompareDates(GetKeyDate(entry.currentKey), date) == 0;
}

}  // namespace

TCalendarReportPrinter::TCalendarReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                               TPrintProgress* progress)
    : TReportPrinter(job, device, mode, progress),
      week_(job.days, gDisplayOptions.Has(DisplayOption::WeekStartsMonday))
{
    // The body font's face, upright and of normal weight, in the sizes of the page's frame.
    const int points[] = {kSmallPoints, kMediumPoints, kLargePoints, kHugePoints};
    // The order of points must match the accessors: SmallFont, MediumFont and LargeFont read
    // places 0, 1 and 2 of extraFonts.
    for (std::size_t i = 0; i < extraFonts.size(); ++i)
        extraFonts[i] = PrintFont{.face = job.font.face, .weight = 0, .italic = false, .points = points[i]};
    // Both line heights are measured once, here, after the fonts are set. HeadingFont depends on
    // the job's page size, so that size must be final before the printer is made.
    headingLineHeight_ = device.Metrics(LargeFont()).height;
    entryLineHeight_ = device.Metrics(HeadingFont()).height;

    // An undated end is today or the other end; a from date after the to date prints the to date alone.
    const auto dated = [](PackedDateTime date) {
        return date.IsDated() ? std::optional(date) : std::nullopt;
    };
    const DateRange settled = SettleDateRange(dated(job.from), dated(job.to), gNow);
    DateSpan span{settled.from.DateOnly(), settled.to.DateOnly()};
    if (Weekly()) {
        span = week_.WholeWeeks(span);
        // Rounds a started week up: days 13 apart give (13 + 7) / 7 = 2 weeks, days 14 apart give
        // 3. A longer range is held to five rows and goes on over further pages.
        const int weeks = (GetDayNumber(span.to) - GetDayNumber(span.from) + kDaysPerWeek) / kDaysPerWeek;
        weekRows_ = job.oneWeekPerPage ? 1 : std::clamp(weeks, 1, 5);
    } else {
        span = {{span.from.Year(), span.from.Month(), 1},
                {span.to.Year(), span.to.Month(), MonthLength(span.to.Year(), span.to.Month())}};
        // Only a starting value, since StartPage sets the rows of each month as it comes.
        weekRows_ = 4;
    }
    // The widened range is written back into the caller's job, because the page loops, the
    // overflow pages and the range line all read it from there.
    job.from = span.from;
    job.to = span.to;
    day = job.from;
    pageFirstDay_ = job.from;
}

const PrintFont& TCalendarReportPrinter::HeadingFont() const
{
    return PageSizeOf(Job().pageSize) == PageSize::Pocket ? SmallFont() : MediumFont();
}

const PrintFont& TCalendarReportPrinter::DayFont() const
{
    return IsSmallPage(PageSizeOf(Job().pageSize)) ? MediumFont() : LargeFont();
}

Orientation TCalendarReportPrinter::LayoutPage(PageExtent physical)
{
    const CalendarPageLayout page =
        LayoutCalendarPage(PageSizeOf(Job().pageSize), physical, Device().PrintingOffset(),
                           Device().PrintableMillimetres(), Job().severalPerSheet);
    pageWidth = page.pageWidth;
    pageHeight = page.pageHeight;
    leftMargin = page.leftMargin;
    topMargin = page.topMargin;
    bodyWidth = page.bodyWidth;
    bodyHeight = page.bodyHeight;
    // The division drops a remainder: a body 1600 wide in seven columns gives 228 each, and the 4
    // left over stay between the last cell's edge and the frame.
    columnWidth = bodyWidth / week_.Columns();
    headerBand_ = page.headerBand;
    titleBoxWidth_ = page.titleBoxWidth;
    backShift = page.backShift;
    return page.orientation;
}

// --- The run --------------------------------------------------------------------------------------------

int TCalendarReportPrinter::Run()
{
    TDatabaseSession& session = Job().Session();
    TEntry entry(session);
    BeginRun();
    int result = kRunDone;
    {
        // The lock lives to the end of this block, so it is given up before the sheets are closed
        // and the search is restored. Those two steps also run after a failure.
        const TIndexLock lock(session.keyIndex, IndexKind::MainDate, LockType::Read);
        if (!lock || !session.repeatTable.RefreshRepeatTable(day))
            result = kRunFailed;
        // PrintPageDays moves day on, and leaves it at the first day that the page did not take;
        // the next StartPage begins from there.
        while (result == kRunDone && !stop && day <= Job().to) {
            result = StartPage();
            if (result == kRunDone)
                result = PrintPageDays(entry);
            // When stop is set the page is left without EndPage, and the run reports kSheetFull
            // below.
            if (result == kRunDone && !stop)
                result = EndPage(false);
        }
        // The calendar pages have moved day past the range, so the overflow pages need it set back
        // first.
        day = Job().from;
        if (result == kRunDone && !stop && Job().overflowPages)
            result = PrintOverflowPages(entry);
        // A preview that draws its sheet again starts from the first day.
        day = Job().from;
    }
    CloseSheets();
    RestoreSearch();
    if (result == kRunDone && stop)
        return kSheetFull;
    return result;
}

bool TCalendarReportPrinter::DateIndexReady() const
{
    // A page end lets the program answer, and a view that walks meanwhile makes its own index current.
    return Job().Session().keyIndex.Lock(IndexKind::MainDate, LockType::Read);
}

int TCalendarReportPrinter::NoRoom() const
{
    ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
    // Returned as a result code so that a caller can show the message and end the run in one
    // return statement.
    return kRunFailed;
}

TCalendarReportPrinter::ListedEntry TCalendarReportPrinter::ListEntry(const TEntry& entry) const
{
    ListedEntry listed;
    const int minute = entry.Header().mainDate.Minute();
    // Only schedules show a time, and a minute value above kEndOfDay counts as having none.
    if (entry.Type() == EntryType::Schedule && minute <= kEndOfDay)
        listed.prefix = FormatTime(minute, TimePadding::None);
    if (showAssignees) {
        if (const std::string who = FormatWho(entry, kAssigneeLength); !who.empty())
            listed.prefix += " " + who + ":";
    }
    // The blank at the end belongs to the prefix, so its measured width is exactly where the text
    // begins. An entry without time and assignees keeps an empty prefix and starts at the edge.
    if (!listed.prefix.empty())
        listed.prefix += ' ';
    listed.text = PrintedText(entry);
    return listed;
}

// --- A calendar page ------------------------------------------------------------------------------------

int TCalendarReportPrinter::StartPage()
{
    // The base class goes first, and its failure or cancel is handed on before anything of the
    // calendar is drawn.
    if (const int started = TReportPrinter::StartPage(); started != kRunDone)
        return started;
    calendarsShown_ = false;
    calendarsInHeader_ = false;
    pageFirstDay_ = day.DateOnly();
    // A monthly page starts at the first of its month and may need a different number of rows each
    // time. A weekly page keeps the rows that the constructor chose.
    if (!Weekly()) {
        pageFirstDay_ = {day.Year(), day.Month(), 1};
        weekRows_ = week_.RowsOfMonth(day.Year(), day.Month());
    }

    // The order matters: PlaceHeader sets y, x and the grid's height, DrawTitle stands on that y,
    // and DrawGrid then moves y below the weekday headings and finds the row height that
    // DrawSmallCalendars may need.
    DrawTitleBox();
    PlaceHeader();
    DrawTitle();
    DrawGrid();
    // Without this test, days would be placed in cells of no height or width.
    if (rowHeight_ <= 0 || columnWidth <= 0)
        return NoRoom();
    if (calendarsShown_)
        DrawSmallCalendars();
    return kRunDone;
}

void TCalendarReportPrinter::DrawTitleBox()
{
    const Rect box{leftMargin, -topMargin, leftMargin + titleBoxWidth_, -topMargin - headerBand_};
    TCanvas& canvas = Canvas();
    // The shade goes down before the frame, so that it does not cover the inner half of the
    // frame's line.
    canvas.Fill(box, Previewing() ? kPreviewShade : kPaperShade);
    canvas.SetPen(kFramePen);
    canvas.Frame(box);

    const std::string title = MonthTitle(pageFirstDay_, LastDayOfPage());
    const int width = Device().TextWidth(DayFont(), title);
    canvas.SetFont(DayFont());
    // Half of the spare room goes on each side: a title 443 wide in a box of 843 starts 200 from
    // the box's left edge.
    canvas.Text({box.left + (box.Width() - width) / 2, box.top - (headerBand_ - headingLineHeight_) / 2},
                title);
}

PackedDateTime TCalendarReportPrinter::LastDayOfPage() const
{
    if (!Weekly())
        return week_.PrintedDaysOfMonth(pageFirstDay_.Year(), pageFirstDay_.Month()).to;
    // A weekly page shows no day after the range, and a 5-day week no weekend.
    const PackedDateTime rowsEnd = AddDays(pageFirstDay_, std::int64_t{kDaysPerWeek} * weekRows_ - 1);
    return week_.PrintedDays({pageFirstDay_, std::min(rowsEnd, Job().to.DateOnly())}).to;
}

void TCalendarReportPrinter::PlaceHeader()
{
    calendarExtent_ = MeasurePrintMonth(*this);
    // Estimates a row as if the calendars stayed out of the header: the body less the title band
    // and the weekday headings, which take one and a half lines. The calendars are dropped unless
    // one fits strictly inside such a row and a column.
    const int rowRoom = (bodyHeight - headerBand_ - 3 * entryLineHeight_ / 2) / weekRows_;
    calendarsShown_ = calendarExtent_.height < rowRoom && calendarExtent_.width < columnWidth;

    y = -topMargin - headerBand_;
    x = leftMargin + titleBoxWidth_ + kTitleGap;
    const PackedDateTime lastDay = week_.PrintedDaysOfMonth(pageFirstDay_.Year(), pageFirstDay_.Month()).to;
    calendarsInHeader_ = calendarsShown_ && week_.CalendarsGoInHeader(Weekly(), lastDay);
    // The three calendars take the last three columns, one column apart, wherever they stand.
    const int calendarsLeft = leftMargin + bodyWidth - 3 * columnWidth;
    if (calendarsInHeader_) {
        // The grid starts below the calendars instead of below the title band and gives up the
        // same height, so its bottom stays at the body's edge. The title moves to the left margin.
        y = -topMargin - calendarExtent_.height - kCalendarGap;
        x = leftMargin;
        gridHeight_ = bodyHeight - calendarExtent_.height - kCalendarGap;
        calendarsAt_ = {calendarsLeft, -topMargin};
        calendarsShown_ = calendarsLeft >= leftMargin;
        calendarsInHeader_ = calendarsShown_;
    } else {
        gridHeight_ = bodyHeight - headerBand_;
        // Centres each calendar in its column: 281 wide against 241 leaves 20 on the left. Only x
        // is known here, since y depends on the row height that DrawGrid finds later.
        calendarsAt_.x = calendarsLeft + (columnWidth - calendarExtent_.width) / 2;
    }
}

void TCalendarReportPrinter::DrawTitle()
{
    if (Job().title.empty())
        return;
    // A long title ends where the small calendars begin, or at the body's edge; it never runs into them or
    // onto the page beside.
    const int right = calendarsInHeader_ ? calendarsAt_.x - kTitleGap : leftMargin + bodyWidth;
    // The title's line ends at y, so it rests on the top edge of the grid.
    const int top = y + entryLineHeight_;
    Canvas().SetFont(HeadingFont());
    Canvas().Text({x, top}, Job().title, Rect{x, top, right, y});
}

void TCalendarReportPrinter::DrawGrid()
{
    TCanvas& canvas = Canvas();
    const int right = leftMargin + bodyWidth;
    x = leftMargin;
    canvas.SetPen(kFramePen);
    canvas.Frame({leftMargin, y, right, y - gridHeight_});

    // The weekday headings, each in its own cell.
    const int headingRow = 3 * entryLineHeight_ / 2;
    const PrintFont& font = HeadingFont();
    // One test against the widest name decides for all the columns, so that the headings are cut
    // alike.
    const bool narrow = columnWidth < Device().TextWidth(font, WeekdayName(kWednesday + 1));  // the widest
    canvas.SetFont(font);
    for (int column = 0; column < week_.Columns(); ++column) {
        const int left = leftMargin + column * columnWidth;
        const bool shared = week_.SharesWeekend() && column == week_.Columns() - 1;
        const std::string heading = CutHeading(week_.ColumnName(column), narrow, shared);
        const int width = Device().TextWidth(font, heading);
        // A heading that is still too wide starts at the column's left edge, since centring would
        // push it into the column before.
        canvas.Text({width < columnWidth ? left + (columnWidth - width) / 2 : left, y}, heading);
        if (column > 0)
            canvas.Line({left, y}, {left, y - headingRow});
    }
    canvas.Line({leftMargin, y - headingRow}, {right, y - headingRow});

    // From here y and gridHeight_ describe the cells alone. The function uses up the values that
    // PlaceHeader set, so it can run only once for each PlaceHeader.
    y -= headingRow;
    gridHeight_ -= headingRow;
    cellsTop_ = y;
    // The rows share the height in whole units, and the rest stays below the last one: 1503 in
    // five rows gives 300 each and 3 over.
    rowHeight_ = gridHeight_ / weekRows_;
    if (rowHeight_ <= 0)
        return;

    // Taken from the grid's height and not from the rows, so the column lines reach the frame in
    // spite of the remainder.
    const int bottom = y - gridHeight_;
    for (int column = 1; column < week_.Columns(); ++column) {
        const int left = leftMargin + column * columnWidth;
        DrawPrintLine({left, y}, {left, bottom});
    }
    for (int row = 1; row < weekRows_; ++row)
        DrawPrintLine({leftMargin, y - row * rowHeight_}, {right, y - row * rowHeight_});
    if (week_.SharesWeekend()) {
        const int left = leftMargin + (week_.Columns() - 1) * columnWidth;
        const PackedDateTime monthEnd = {pageFirstDay_.Year(), pageFirstDay_.Month(),
                                         MonthLength(pageFirstDay_.Year(), pageFirstDay_.Month())};
        // A month's last row holds a Sunday of that month only when the month ends on one;
        // otherwise the line that halves the weekend cell is left out of that row.
        const bool lastHalved = Weekly() || WeekdayOf(monthEnd) == kSunday;
        for (int row = 0; row < weekRows_; ++row) {
            if (row == weekRows_ - 1 && !lastHalved)
                continue;
            const int middle = y - row * rowHeight_ - rowHeight_ / 2;
            DrawPrintLine({left, middle}, {right, middle});
        }
    }
}

void TCalendarReportPrinter::DrawSmallCalendars()
{
    // Measured up from the body's bottom by one row height, which is why the grid must be drawn
    // first.
    if (!calendarsInHeader_)
        calendarsAt_.y = -topMargin - bodyHeight + rowHeight_ - kCalendarDrop;
    // Starts one month back and steps forward: a page of January 2031 shows December 2030, January
    // and February 2031.
    PackedDateTime shown = pageFirstDay_;
    (void)DateAdd(shown, -1, DateUnit::Months);
    for (int i = 0; i < 3; ++i) {
        const bool thisMonth = gNow.Month() == shown.Month() && gNow.Year() == shown.Year();
        const PackedDateTime marked =
            thisMonth ? gNow.DateOnly() : PackedDateTime{shown.Year(), shown.Month(), 1, kNoTime};
        DrawPrintMonth(*this, shown.Month(), shown.Year(), {calendarsAt_.x + i * columnWidth, calendarsAt_.y},
                       marked);
        (void)DateAdd(shown, 1, DateUnit::Months);
    }
}

// --- The days of a page ---------------------------------------------------------------------------------

int TCalendarReportPrinter::PrintPageDays(TEntry& entry)
{
    TRepeatTable& repeats = Job().Session().repeatTable;
    // For a month, rows are counted from its first printed day, which may come after the 1st when
    // the week leaves out days.
    const PackedDateTime firstRow =
        Weekly() ? pageFirstDay_ : week_.PrintedDaysOfMonth(pageFirstDay_.Year(), pageFirstDay_.Month()).from;
    // The loop uses the member day itself, so either break leaves the next page's first day in it.
    for (; day <= Job().to; day = AddDays(day, 1)) {
        if (!Weekly() && (day.Month() != pageFirstDay_.Month() || day.Year() != pageFirstDay_.Year()))
            break;
        // A day without a place, such as one that a 5-day week leaves out, prints nothing but is
        // still passed here. Such days at the end of the range therefore do not start a page of
        // their own.
        if (const auto place = week_.PlaceOf(day)) {
            const int row = week_.RowOffset(firstRow, day);
            if (row >= weekRows_)
                break;
            if (const int printed = PrintDay(entry, CellOf(row, *place)); printed != kRunDone)
                return printed;
        }
        // Comes after the day is printed, and for days without a cell too, so that no passed day
        // is missed. A day that breaks the loop is left for the next page.
        if (!repeats.RefreshRepeatKeysOnDate(day))
            return kRunFailed;
    }
    return kRunDone;
}

Rect TCalendarReportPrinter::CellOf(int row, DayPlace place) const
{
    const int left = leftMargin + place.column * columnWidth;
    // With cellsTop_ at -400 and rows of 300, row 1 runs from -700 to -1000, and its halves meet
    // at -850.
    Rect cell{left, cellsTop_ - row * rowHeight_, left + columnWidth, cellsTop_ - (row + 1) * rowHeight_};
    const int middle = cell.top - rowHeight_ / 2;
    if (place.part == DayPlace::Part::UpperHalf)
        cell.bottom = middle;
    else if (place.part == DayPlace::Part::LowerHalf)
        cell.top = middle;
    return cell;
}

const PrintFont& TCalendarReportPrinter::DayNumberFont(const Rect& cell) const
{
    // A half cell of a small page is lower than the day-number font: its number takes the largest font
    // that stays inside it, so that it never crosses the line that halves the cell. Both halves are
    // measured as the upper one, which the rounding leaves the lower, so that their numbers match.
    const int room = cell.Height() < rowHeight_ ? rowHeight_ / 2 : rowHeight_;
    for (const PrintFont* font : {&DayFont(), &bodyFont})
        if (Device().Metrics(*font).height <= room)
            return *font;
    // The last resort is not measured, so it is used even in a cell lower than its line.
    return SmallFont();
}

int TCalendarReportPrinter::PrintDay(TEntry& entry, const Rect& cell)
{
    TCanvas& canvas = Canvas();
    const PrintFont& numberFont = DayNumberFont(cell);
    canvas.SetFont(numberFont);
    canvas.Text({cell.left + kCellInset, cell.top}, std::to_string(day.Day()));

    // Entries start below the day number and keep the inset on both sides.
    const Rect area{cell.left + kCellInset, cell.top - Device().Metrics(numberFont).height,
                    cell.right - kCellInset, cell.bottom};
    if (!DateIndexReady())
        return kRunFailed;
    int top = area.top;
    auto found = FirstEntry(entry, MakeDayKey(day), ReadMode::Full);
    // An entry is begun only while a whole line still fits. The entries that follow in a full cell
    // are left out, and the overflow pages can list them.
    while (found && OnDay(entry, day) && top - charHeight >= area.bottom) {
        DrawCellEntry(ListEntry(entry), area, top);
        found = NextEntry(entry, ReadMode::Full);
    }
    // A walk that finds nothing more may have reached the end of the index or failed, and only
    // ErrorCode tells the two apart. After a stop for lack of room found is still true.
    if (!found && ErrorCode != Error::None)
        return kRunFailed;
    return kRunDone;
}

void TCalendarReportPrinter::DrawCellEntry(const ListedEntry& listed, const Rect& area, int& top)
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(bodyFont);
    int textLeft = area.left;
    if (!listed.prefix.empty()) {
        canvas.Text({area.left, top}, listed.prefix, Rect{area.left, top, area.right, top - charHeight});
        textLeft += Device().TextWidth(bodyFont, listed.prefix);
    }
    // Carries on from the first line to the continuation lines, so that these start where the
    // first one stopped.
    std::size_t position = 0;
    // A prefix that fills the line leaves no room beside it; the text then begins on the
    // continuation lines.
    if (textLeft < area.right) {
        Rect line{textLeft, top, area.right, top - charHeight};
        DrawWrappedText(canvas, Device(), bodyFont, listed.text, position, line, charHeight);
    }
    top -= charHeight;

    // What is left continues below, indented, on a few more lines.
    const int bottom = std::max(area.bottom, top - kContinuationLines * charHeight);
    if (TextLeft(listed.text, position) && top - charHeight >= bottom) {
        Rect rest{area.left + 2 * averageWidth, top, area.right, bottom};
        // Moves down by the lines really drawn, so a short text leaves the rest of its room to the
        // next entry.
        top -=
            DrawWrappedText(canvas, Device(), bodyFont, listed.text, position, rest, charHeight) * charHeight;
    }
}

// --- Overflow pages -------------------------------------------------------------------------------------

int TCalendarReportPrinter::PrintOverflowPages(TEntry& entry)
{
    TRepeatTable& repeats = Job().Session().repeatTable;
    // The calendar pages have been through the whole range by now, so the repeats are made ready
    // again from its first day.
    if (!repeats.RefreshRepeatTable(day))
        return kRunFailed;
    lastHeading_.reset();
    if (const int started = StartOverflowPage(); started != kRunDone)
        return started;

    std::vector<ListedEntry> listed;
    while (day <= Job().to) {
        const PackedDateTime date = day;
        if (const int gathered = GatherDay(entry, date, listed); gathered != kRunDone)
            return gathered;
        // The walk comes back at this day when nothing is on it, at the next day that has something.
        if (day != date)
            continue;
        // As on the calendar pages, the day's repeat keys are refreshed after it has been read and
        // before the walk goes on.
        if (!repeats.RefreshRepeatKeysOnDate(date))
            return kRunFailed;
        // The entries below are printed under date, since day already names the next day to read.
        day = AddDays(date, 1);
        for (const ListedEntry& one : listed)
            if (const int printed = PrintOverflowEntry(one, date); printed != kRunDone)
                return printed;
    }
    return stop ? kRunDone : EndPage(false);
}

int TCalendarReportPrinter::GatherDay(TEntry& entry, PackedDateTime date, std::vector<ListedEntry>& listed)
{
    // A page end lets the program answer, and views may walk meanwhile: a day is read whole before any of
    // it is drawn.
    listed.clear();
    if (!DateIndexReady())
        return kRunFailed;
    auto found = FirstEntry(entry, MakeDayKey(date), ReadMode::Full);
    if (!found) {
        if (ErrorCode != Error::None)
            return kRunFailed;
        // Nothing lies at or after this date, so day is put past the range and the caller's loop
        // ends.
        day = AddDays(Job().to, 1);
        return kRunDone;
    }
    if (const PackedDateTime next = GetKeyDate(entry.currentKey).DateOnly(); next > date) {
        TRepeatTable& repeats = Job().Session().repeatTable;
        // Empty days are not jumped over unseen: with nothing from the 3rd to the 6th and an entry
        // on the 7th, the keys of those four days are refreshed and day becomes the 7th. The
        // range's end bounds the loop, as the next entry may lie far beyond it.
        for (PackedDateTime passed = date; passed < next && passed <= Job().to; passed = AddDays(passed, 1))
            if (!repeats.RefreshRepeatKeysOnDate(passed))
                return kRunFailed;
        day = next;
        return kRunDone;
    }
    while (found && OnDay(entry, date)) {
        listed.push_back(ListEntry(entry));
        found = NextEntry(entry, ReadMode::Full);
    }
    if (!found && ErrorCode != Error::None)
        return kRunFailed;
    return kRunDone;
}

int TCalendarReportPrinter::StartOverflowPage()
{
    // Names the base class on purpose, since this class's own StartPage would draw a calendar
    // grid.
    if (const int started = TReportPrinter::StartPage(); started != kRunDone)
        return started;
    const PrintFont& font = MediumFont();
    const int lineHeight = Device().Metrics(font).height;
    const std::string range =
        FormatDate(Job().from, DateStyle::Year) + "-" + FormatDate(Job().to, DateStyle::Year);
    Canvas().SetFont(font);
    Canvas().Text({leftMargin, -topMargin}, range);
    y = -topMargin - lineHeight;
    DrawPrintLine({leftMargin, y}, {leftMargin + bodyWidth, y});
    y -= lineHeight / 4;
    x = leftMargin;
    lastHeading_.reset();
    // A page that has no room for a date heading and one line under it would never end.
    return Fits(Device().Metrics(Bold(bodyFont)).height + charHeight) ? kRunDone : NoRoom();
}

int TCalendarReportPrinter::NewOverflowPage(PackedDateTime heading)
{
    // No new page is begun once stop is set, even though the result is then kRunDone, so the
    // caller has to test stop as well.
    if (const int ended = EndPage(false); ended != kRunDone || stop)
        return ended;
    if (const int started = StartOverflowPage(); started != kRunDone)
        return started;
    DrawDateHeading(heading);
    return kRunDone;
}

void TCalendarReportPrinter::DrawDateHeading(PackedDateTime date)
{
    const PrintFont bold = Bold(bodyFont);
    Canvas().SetFont(bold);
    Canvas().Text({leftMargin, y}, FormatDate(date, DateStyle::Weekday));
    y -= Device().Metrics(bold).height;
    // Keeps the next entries of the same date from repeating the heading. Room is not tested here;
    // the callers see to that first.
    lastHeading_ = date.DateOnly();
}

int TCalendarReportPrinter::PrintOverflowEntry(const ListedEntry& listed, PackedDateTime date)
{
    // An empty lastHeading_ equals no date, so the first entry on a fresh overflow page gets a
    // heading too.
    if (lastHeading_ != date.DateOnly()) {
        // A heading stays with the first line under it.
        if (!Fits(Device().Metrics(Bold(bodyFont)).height + charHeight)) {
            // The new page draws the heading itself, which is why only the other branch calls
            // DrawDateHeading.
            if (const int next = NewOverflowPage(date); next != kRunDone || stop)
                return next;
        } else {
            DrawDateHeading(date);
        }
    }

    TCanvas& canvas = Canvas();
    const int right = leftMargin + bodyWidth;
    std::size_t position = 0;
    // The first pass runs even when the text is empty, so an entry that has only a time or
    // assignees still gets its line.
    for (bool first = true; first || TextLeft(listed.text, position); first = false) {
        if (!Fits(charHeight)) {
            // An entry may run over the page's end; its date heading is then repeated above the
            // rest of its text.
            if (const int next = NewOverflowPage(date); next != kRunDone || stop)
                return next;
        }
        // Set again for each line, because a page change leaves the bold heading font in the
        // canvas.
        canvas.SetFont(bodyFont);
        int left = leftMargin + kOverflowIndent;
        int lineRight = right - kOverflowIndent;
        if (first) {
            left = leftMargin + kOverflowPrefixInset;
            canvas.Text({left, y}, listed.prefix);
            left += Device().TextWidth(bodyFont, listed.prefix);
            lineRight = right;
        }
        const std::size_t before = position;
        if (left < lineRight) {
            Rect line{left, y, lineRight, y - charHeight};
            DrawWrappedText(canvas, Device(), bodyFont, listed.text, position, line, charHeight);
        }
        y -= charHeight;
        // A line that takes nothing would come again forever.
        if (!first && position == before)
            break;
    }
    return kRunDone;
}

}  // namespace qv
