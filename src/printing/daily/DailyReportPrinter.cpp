#include "printing/daily/DailyReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/kinds/EntryText.h"
#include "printing/text/PrintText.h"
#include "resources/Strings.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/userdef/Preferences.h"

#include <algorithm>

namespace qv {
namespace {

constexpr int kSlotMinutes = 15;
constexpr int kHeaderPoints[] = {6, 14, 18, 36};  ///< the small, month, weekday and day fonts
constexpr int kHeavyPen = 4;                      ///< 0.4 mm, for the frame and the title bars
constexpr int kEntryIndent = 10;
constexpr int kCalendarGap = 20;
constexpr int kNoCalendarHeaderTop = 50;
constexpr int kSheetCalendarLeft = 127;
constexpr int kSheetCalendarDrop = 190;
constexpr int kMaxHeaderCalendars = 3;
constexpr int kSectionSpaceLines = 12;
constexpr int kLeastLinesAfterSpace = 10;
constexpr std::size_t kDateLength = 17;
constexpr std::size_t kAssigneesLength = 16;

constexpr StringId kSectionTitles[] = {StringId::DailySchedule, StringId::DailyToDo, StringId::DailyUpcoming,
                                       StringId::DailyOverdue};

/// How each section reads its entries: the index, where it starts, its direction and the date test.
struct SectionWalk {
    IndexKind index;
    bool forward;
    bool endsWithTheDay;  ///< stops at the first entry dated after the day
    DateRangeMode test;
};

constexpr SectionWalk kSectionWalks[] = {
    {IndexKind::ScheduleDate, true, true, DateRangeMode::Schedule},
    {IndexKind::DateAndKind, true, true, DateRangeMode::ToDo},
    {IndexKind::AdvanceNotice, true, false, DateRangeMode::Upcoming},
    {IndexKind::DateAndKind, false, false, DateRangeMode::Overdue},
};

IndexKey SectionStart(TDailyReportPrinter::Section section, PackedDateTime day)
{
    if (section == TDailyReportPrinter::Section::Overdue)
        return MakeLastDateKindKey(AddDays(day, -1));
    return MakeDayKey(day);
}

std::string HourLabel(int minute)
{
    const int hour = minute / kMinutesPerHour;
    // Both forms begin with a blank, which keeps the hour off the frame's heavy rule.
    if (gDisplayOptions.Has(DisplayOption::MilitaryTime))
        return Printf(" %2d   ", hour);
    const int onClock = hour % 12 == 0 ? 12 : hour % 12;
    return Printf(" %2d%s ", onClock, hour < 12 ? "AM" : "PM");
}

/// The next full hour after a minute, at most the end of the day.
int HourEndOf(int minute)
{
    return std::min((minute / kMinutesPerHour + 1) * kMinutesPerHour, kMinutesPerDay);
}

}  // namespace

TDailyReportPrinter::TDailyReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                         TPrintProgress* progress)
    : TReportPrinter(job, device, mode, progress)
{
    day = job.from;
    for (std::size_t i = 0; i < extraFonts.size(); ++i) {
        extraFonts[i] = job.font;
        extraFonts[i].weight = 0;
        extraFonts[i].points = kHeaderPoints[i];
    }
    for (int weekday = 1; weekday <= kDaysPerWeek; ++weekday)
        widestWeekday = std::max(widestWeekday, device.TextWidth(WeekdayFont(), WeekdayName(weekday)));
    for (int month = 1; month <= kMonthsPerYear; ++month)
        widestMonthName = std::max(widestMonthName, device.TextWidth(MonthFont(), MonthName(month)));
    for (int number = 1; number <= 31; ++number)
        widestDayNumber = std::max(widestDayNumber, device.TextWidth(DayFont(), std::to_string(number)));
}

int TDailyReportPrinter::SectionsOfDay(PackedDateTime day, PackedDateTime today)
{
    return CompareDates(day, today) == 0 ? 4 : 3;
}

int TDailyReportPrinter::CalendarsBesideHeader(int calendarWidth) const
{
    if (calendarWidth <= 0)
        return 0;
    const int space = bodyWidth - (std::max(widestMonthName, widestWeekday) + widestDayNumber) - 60;
    int count = 0;
    while (count < kMaxHeaderCalendars && space - count * (calendarWidth + kCalendarGap) > calendarWidth)
        ++count;
    return count;
}

// --- The run
// ------------------------------------------------------------------------------------------------------

int TDailyReportPrinter::Run()
{
    BeginRun();
    hourLabelWidth_ =
        std::max(Device().TextWidth(bodyFont, " 12PM "), Device().TextWidth(bodyFont, " 12AM "));
    dayStart_ = std::clamp<int>(gPreferences.businessDayStart, 0, kMinutesPerDay - 1);
    dayEnd_ = std::clamp<int>(gPreferences.businessDayEnd, dayStart_, kMinutesPerDay);

    // A column that takes no title bar and line of text below it would make page after page.
    if (!PageHoldsNoLine() &&
        (bodyHeight < TitleBarHeight() + charHeight || columnWidth <= 2 * kEntryIndent)) {
        ShowMessageRes(StringId::ReportNoRoomForLine, Severity::Warning);
        RestoreSearch();
        return kRunFailed;
    }

    TRepeatTable& table = Job().Session().repeatTable;
    (void)table.RefreshRepeatTable(day.DateOnly(), Placement::OnOrAfter,
                                   CompareDates(day, gNow) <= 0 ? Overdue::Listed : Overdue::Skipped);
    KeepOccurrences();

    int result = kRunDone;
    while (!stop && CompareDates(day, Job().to) <= 0 && result == kRunDone)
        result = PrintDay();
    CloseSheets();
    RestoreSearch();
    return result;
}

int TDailyReportPrinter::PrintDay()
{
    TEntry entry(Job().Session(), ViewType::DailyPlanner);
    const int sections = SectionsOfDay(day, gNow);
    if (const int started = StartPage(); started != kRunDone)
        return started;

    int result = kRunDone;
    for (int n = 0; n < sections && result == kRunDone && !stop; ++n) {
        const auto section = static_cast<Section>(n);
        result = PrintSectionTitle(section, false);
        if (result == kRunDone && !stop)
            result = PrintSection(entry, section);
        if (result == kRunDone && !stop && section == Section::Schedule)
            result = FillTimeGrid(nullptr);
        if (result == kRunDone && !stop)
            SkipSectionSpace(section);
    }
    if (result != kRunDone || stop)
        return result;

    ClearEndOfIndex();
    TRepeatTable& table = Job().Session().repeatTable;
    (void)table.RefreshRepeatKeysOnDate(day.DateOnly());
    KeepOccurrences();
    day = AddDays(day, 1);
    return EndPage(false);
}

int TDailyReportPrinter::PrintSection(TEntry& entry, Section section)
{
    if (section == Section::Schedule) {
        gridMinute_ = dayStart_;
        bookedUntil_ = 0;
        separatorPending_ = false;
        segmentStart_ = dayStart_;
        lastLineY_ = y;
    }
    const std::optional<std::vector<Found>> found = FindSectionEntries(entry, section);
    if (!found)
        return kRunFailed;
    for (const Found& each : *found) {
        if (const int printed = PrintFound(entry, section, each); printed != kRunDone || stop)
            return printed;
    }
    return kRunDone;
}

std::optional<std::vector<TDailyReportPrinter::Found>>
TDailyReportPrinter::FindSectionEntries(TEntry& entry, Section section)
{
    // Only the keys are walked, and the index is given back before anything is printed: a page's end lets the
    // views repaint, and they would take the index from under the walk.
    const SectionWalk& walk = kSectionWalks[static_cast<int>(section)];
    const TIndexLock lock(Job().Session().keyIndex, walk.index, LockType::Read);
    if (!lock)
        return std::nullopt;
    const IndexKey start = SectionStart(section, day.DateOnly());
    constexpr ReadMode kKeysOnly = ReadMode::PositionOnly;
    std::vector<Found> found;
    for (auto record = walk.forward ? FirstEntry(entry, start, kKeysOnly)
                                    : LastEntry(entry, start, kKeysOnly);
         record; record = walk.forward ? NextEntry(entry, kKeysOnly) : PrevEntry(entry, kKeysOnly)) {
        if (walk.endsWithTheDay && CompareDates(GetKeyDate(entry.currentKey), day) > 0)
            break;
        if (EntryInDateRange(walk.test, entry, day))
            found.push_back({*record, GetKeyDate(entry.currentKey), entry.occurrenceFlag});
    }
    if (ErrorCode != Error::None && !ClearEndOfIndex())
        return std::nullopt;
    return found;
}

int TDailyReportPrinter::PrintFound(TEntry& entry, Section section, const Found& found)
{
    if (!IncludeEntry(found.record, &entry, ReadMode::Full)) {
        ErrorCode = Error::None;  // deleted meanwhile, or not for this report
        return kRunDone;
    }
    // A series is read at the occurrence where its key stands now; the walk found it at this one.
    if (found.occurrence)
        entry.Header().mainDate = found.date.WithMinute(entry.Header().mainDate.Minute());

    if (section == Section::Schedule) {
        if (const int filled = FillTimeGrid(&entry); filled != kRunDone || stop)
            return filled;
    }
    const int printed = PrintDailyEntry(entry, section);
    if (section == Section::Schedule)
        bookedUntil_ = std::max(bookedUntil_, BookedUntil(entry));
    return printed;
}

// --- Pages
// --------------------------------------------------------------------------------------------------------

int TDailyReportPrinter::StartPage()
{
    if (const int started = TReportPrinter::StartPage(); started != kRunDone)
        return started;
    pageDay_ = day;
    DrawHeader();

    TCanvas& canvas = Canvas();
    canvas.SetPen(Pen{kHeavyPen});
    canvas.Frame({leftMargin, -topMargin, BodyRight(), BodyBottom()});
    if (columnWidth < bodyWidth)
        canvas.Line({leftMargin + columnWidth, -topMargin}, {leftMargin + columnWidth, BodyBottom()});
    canvas.SetPen(Pen{});
    canvas.SetFont(bodyFont);
    x = leftMargin;
    y = -topMargin;
    yLimit_ = y;
    sectionsOnPage_ = 0;
    return kRunDone;
}

void TDailyReportPrinter::DrawHeader()
{
    TCanvas& canvas = Canvas();
    TPrintDevice& device = Device();
    const std::string weekday(WeekdayName(GetWeekday(pageDay_)));
    const std::string number = std::to_string(pageDay_.Day());
    const std::string month(MonthName(pageDay_.Month()));
    const std::string year = std::to_string(pageDay_.Year());
    const std::string week = FormatWeekNumber(pageDay_);
    const std::string dayOfYear = FormatDayOfYear(pageDay_);

    const int headerRight = leftMargin + std::max(widestMonthName, widestWeekday) + widestDayNumber + 40;
    const MonthCalendarExtent calendar = MeasurePrintMonth(*this);
    const int calendars = CalendarsBesideHeader(calendar.width);
    const int top = calendars > 0 ? -(topMargin - calendar.height - 50)
                                  : -std::max(device.PrintingOffset().height, kNoCalendarHeaderTop);

    const int weekdayHeight = device.Metrics(WeekdayFont()).height;
    const int monthHeight = device.Metrics(MonthFont()).height;
    const int dayHeight = device.Metrics(DayFont()).height;
    const int smallHeight = device.Metrics(SmallFont()).height;

    canvas.SetFont(WeekdayFont());
    canvas.Text({leftMargin, top}, weekday);
    canvas.SetFont(DayFont());
    canvas.Text({headerRight - device.TextWidth(DayFont(), number), top}, number);
    canvas.SetFont(MonthFont());
    canvas.Text({leftMargin, top - weekdayHeight}, month);
    canvas.Text({leftMargin, top - weekdayHeight - monthHeight}, year);
    canvas.SetFont(SmallFont());
    canvas.Text({headerRight - device.TextWidth(SmallFont(), week), top - dayHeight}, week);
    canvas.Text({headerRight - device.TextWidth(SmallFont(), dayOfYear), top - dayHeight - smallHeight},
                dayOfYear);

    if (calendars == 0)
        return;
    // Three calendars show the month before as well; they end at the body's right edge.
    PackedDateTime shown(pageDay_.Year(), pageDay_.Month(), 1);
    if (calendars == kMaxHeaderCalendars)
        (void)DateAdd(shown, -1, DateUnit::Months);
    int left = BodyRight() - calendars * calendar.width - (calendars - 1) * kCalendarGap;
    for (int n = 0; n < calendars; ++n) {
        DrawPrintMonth(*this, shown.Month(), shown.Year(), {left, top}, pageDay_.DateOnly());
        left += calendar.width + kCalendarGap;
        (void)DateAdd(shown, 1, DateUnit::Months);
    }
}

int TDailyReportPrinter::EndPage(bool /*footer*/)
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(bodyFont);
    canvas.Text({leftMargin, BodyBottom() - charHeight / 4}, Job().title);
    PrintSheetCalendars();
    return TReportPrinter::EndPage(false);
}

void TDailyReportPrinter::PrintSheetCalendars()
{
    const PageSize size = PageSizeOf(Job().pageSize);
    const bool small = size == PageSize::Small || size == PageSize::SmallPreCut;
    if (!small || PagesPerSheet() <= 1 || !PageEndsSheet())
        return;

    const MonthCalendarExtent calendar = MeasurePrintMonth(*this);
    if (calendar.width <= 0)
        return;
    SetPageOrigin(0, 0);
    PackedDateTime shown(pageDay_.Year(), pageDay_.Month(), 1);
    (void)DateAdd(shown, -1, DateUnit::Months);
    const int sheetWidth = pagesAcross * pageWidth;
    const int top = -(topMargin + bodyHeight + kSheetCalendarDrop);
    for (int left = kSheetCalendarLeft; left + calendar.width <= sheetWidth;
         left += calendar.width + kCalendarGap) {
        DrawPrintMonth(*this, shown.Month(), shown.Year(), {left, top}, pageDay_.DateOnly());
        (void)DateAdd(shown, 1, DateUnit::Months);
    }
}

// --- Sections
// -----------------------------------------------------------------------------------------------------

int TDailyReportPrinter::TitleBarHeight() const
{
    return Device().Metrics(WeekdayFont()).height + 4;
}

int TDailyReportPrinter::ColumnRight() const
{
    // Short of the heavy rule that ends the column.
    return std::min(x + columnWidth, BodyRight()) - 2;
}

int TDailyReportPrinter::TextRight() const
{
    // As far from the column's rule as the text's indent is from its left edge, where the rule under an
    // entry ends.
    return std::min(x + columnWidth, BodyRight()) - kEntryIndent;
}

void TDailyReportPrinter::Shade(const Rect& rect)
{
    Canvas().Fill(rect, Previewing() ? kPreviewShade : kPaperShade);
}

int TDailyReportPrinter::PrintSectionTitle(Section section, bool force)
{
    const int barHeight = TitleBarHeight();
    // A bar with no line under it would stand alone at the foot of its column.
    if (force || !Fits(barHeight + charHeight)) {
        y = -topMargin;
        if (columnWidth >= bodyWidth || x > leftMargin) {
            if (const int ended = EndPage(false); ended != kRunDone || stop)
                return ended;
            if (const int started = StartPage(); started != kRunDone)
                return started;
        } else {
            x += columnWidth;
            sectionsOnPage_ = 0;
        }
        segmentStart_ = gridMinute_;
    }
    ++sectionsOnPage_;

    TCanvas& canvas = Canvas();
    const Rect bar{x, y, ColumnRight(), y - barHeight};
    Shade(bar);
    canvas.SetPen(Pen{kHeavyPen});
    canvas.Line({bar.left, bar.top}, {bar.right, bar.top});
    canvas.Line({bar.left, bar.bottom}, {bar.right, bar.bottom});
    canvas.SetPen(Pen{});
    const std::string_view title = LoadString(kSectionTitles[static_cast<int>(section)]);
    canvas.SetFont(WeekdayFont());
    canvas.Text({bar.left + (bar.Width() - Device().TextWidth(WeekdayFont(), title)) / 2, bar.top - 2},
                title);
    canvas.SetFont(bodyFont);
    y = bar.bottom;
    yLimit_ = y;
    lastLineY_ = y;
    ruleY_ = y;
    return kRunDone;
}

void TDailyReportPrinter::SkipSectionSpace(Section section)
{
    if (section == Section::Overdue)
        return;
    int target = y - kSectionSpaceLines * charHeight;
    if (sectionsOnPage_ > 1 || target - kLeastLinesAfterSpace * charHeight < BodyBottom())
        target = BodyBottom();
    // Each line left free is a dotted line to write on.
    TCanvas& canvas = Canvas();
    canvas.SetPen(Pen{0, PenStyle::Dotted});
    while (y - charHeight >= target) {
        y -= charHeight;
        canvas.Line({x + kEntryIndent, y}, {TextRight(), y});
    }
    canvas.SetPen(Pen{});
    y = target;
}

// --- The time grid
// ------------------------------------------------------------------------------------------------

int TDailyReportPrinter::GridEnd() const
{
    return std::min(dayEnd_ + kMinutesPerHour, kMinutesPerDay);
}

int TDailyReportPrinter::StartMinute(const TEntry& entry)
{
    const int minute = entry.Header().mainDate.Minute();
    return minute == kNoTime ? 0 : minute;
}

int TDailyReportPrinter::BookedUntil(const TEntry& entry)
{
    const ScheduleFields& schedule = entry.Header().schedule;
    const int start = StartMinute(entry);
    if (!schedule.HasEnd() || !schedule.EndsSameDay())
        return start;
    return std::min(start + schedule.Length(), kMinutesPerDay);
}

bool TDailyReportPrinter::InGrid(const TEntry& entry, Section section) const
{
    const int start = StartMinute(entry);
    return section == Section::Schedule && start >= dayStart_ && start < GridEnd();
}

void TDailyReportPrinter::DrawGutter(int fromY, int toY)
{
    if (fromY != toY)
        DrawPrintLine({Gutter(), fromY}, {Gutter(), toY});
}

void TDailyReportPrinter::RuleAcross(int atY)
{
    DrawPrintLine({x, atY}, {ColumnRight(), atY});
    ruleY_ = atY;
}

void TDailyReportPrinter::DrawHourLabel(int minute)
{
    Canvas().SetFont(bodyFont);
    Canvas().Text({x, y}, HourLabel(minute));
}

void TDailyReportPrinter::CloseGridSegment(int fromY)
{
    if (fromY == y)
        return;
    DrawGutter(fromY, y);
    RuleAcross(y);
}

int TDailyReportPrinter::FillTimeGrid(const TEntry* entry)
{
    const std::optional<int> start = entry ? std::optional(StartMinute(*entry)) : std::nullopt;
    if (start && *start < dayStart_)
        return kRunDone;
    const int end = GridEnd();
    if (gridMinute_ >= end)
        return kRunDone;

    while (gridMinute_ < end) {
        if (gridMinute_ % kMinutesPerHour == 0 && (!start || *start >= gridMinute_) && Fits(charHeight)) {
            if (separatorPending_ || (gridMinute_ == dayStart_ && y < yLimit_))
                RuleAcross(y);
            separatorPending_ = false;
            DrawHourLabel(gridMinute_);
            if (gridMinute_ != segmentStart_)
                CloseGridSegment(lastLineY_);
            lastLineY_ = y;
        }
        if (start && *start < gridMinute_ + kSlotMinutes) {
            // The entry prints on this slot's line.
            DrawGutter(lastLineY_, y);
            if (y != lastLineY_)
                RuleAcross(y);
            return kRunDone;
        }
        if (Fits(charHeight)) {
            const int top = y;
            y -= charHeight;
            if (gridMinute_ < bookedUntil_) {
                // Short of a rule at the slot's top, which was drawn before the shade.
                Shade({Gutter() + 1, top == ruleY_ ? top - 2 : top, ColumnRight(), y});
            }
            gridMinute_ += kSlotMinutes;
        } else {
            DrawGutter(lastLineY_, BodyBottom());
            if (const int moved = PrintSectionTitle(Section::Schedule, true); moved != kRunDone || stop)
                return moved;
        }
    }
    CloseGridSegment(lastLineY_);
    lastLineY_ = y;
    return kRunDone;
}

int TDailyReportPrinter::CountWrappedLines(const PrintFont& font, std::string_view text, int width) const
{
    if (TrimEnd(text).empty())
        return 0;
    if (Device().TextWidth(font, text) <= width)
        return 1;
    int lines = 0;
    for (std::size_t position = 0; position < text.size(); ++lines) {
        std::size_t from = position;
        Rect line{0, 0, width, 0};
        position = FitTextLine(Device(), font, text, from, line, charHeight);
        if (from == text.size())
            break;
    }
    return lines;
}

void TDailyReportPrinter::AdvanceGrid(int lines, int hourEnd)
{
    gridMinute_ = std::min(gridMinute_ + lines * kSlotMinutes, std::max(hourEnd, gridMinute_));
}

// --- Entries
// ------------------------------------------------------------------------------------------------------

int TDailyReportPrinter::PrintDailyEntry(TEntry& entry, Section section)
{
    const bool inGrid = InGrid(entry, section);
    const int indent = inGrid ? hourLabelWidth_ + kEntryIndent : kEntryIndent;
    const int hourEnd = HourEndOf(StartMinute(entry));
    if (y == yLimit_)
        y -= charHeight / 8;

    const std::string text = PrintedText(entry);
    std::string prefix;
    switch (section) {
    case Section::Schedule:
        prefix = std::string(TrimEnd(FormatTime(StartMinute(entry), TimePadding::None)));
        if (const std::string end = entry.FormatEnd(); !end.empty())
            prefix += "-" + std::string(TrimEnd(end));
        break;
    case Section::Upcoming:
    case Section::Overdue:
        prefix = FormatDate(entry.Header().mainDate, DateStyle::Automatic, kDateLength);
        break;
    case Section::ToDo:
        break;
    }
    if (showAssignees) {
        if (const std::string who = FormatWho(entry, kAssigneesLength); !who.empty())
            prefix += (prefix.empty() ? "(" : " (") + who + ")";
    }
    // A text without a prefix starts at the indent, as its further lines do.
    if (!prefix.empty())
        prefix += ' ';

    const PrintFont bold = Bold(bodyFont);
    // A prefix too long for the line, as a date with assignees is on a narrow page, takes lines of its own,
    // and they stay together.
    const int prefixLines = CountWrappedLines(bold, prefix, TextRight() - (x + indent));
    if (!Fits(std::max(prefixLines, 1) * charHeight)) {
        if (inGrid)
            DrawGutter(lastLineY_, BodyBottom());
        if (const int moved = PrintSectionTitle(section, true); moved != kRunDone || stop)
            return moved;
    }
    int entryTop = y;

    TCanvas& canvas = Canvas();
    const int left = x + indent;
    const int right = TextRight();
    int textLeft = left;
    if (prefixLines == 1) {
        canvas.SetFont(bold);
        canvas.Text({left, y}, prefix, Rect{left, y, right, y - charHeight});
        textLeft += Device().TextWidth(bold, prefix);
    } else if (prefixLines > 1) {
        std::size_t drawn = 0;
        Rect area{left, y, right, BodyBottom()};
        (void)DrawWrappedText(canvas, Device(), bold, prefix, drawn, area, charHeight);
        y = area.bottom + charHeight;  // on the prefix's last line, which the text then leaves
        textLeft = right;
        if (inGrid)
            AdvanceGrid(prefixLines - 1, hourEnd);
    }
    canvas.SetFont(bodyFont);

    std::size_t position = 0;
    if (textLeft < right) {
        std::size_t from = 0;
        Rect line{textLeft, y, right, y};
        // A first word too long for the rest of the line behind the prefix starts on the next one, where it
        // has the whole width; one too long for that is broken.
        const WideWord wide = textLeft == left ? WideWord::Broken : WideWord::Whole;
        const std::size_t end = FitTextLine(Device(), bodyFont, text, from, line, charHeight, wide);
        if (line.Width() <= right - textLeft) {
            canvas.Text({textLeft, y}, ShownLine(text, from, end), Rect{textLeft, y, right, y - charHeight});
            position = end;
        }
    }
    y -= charHeight;
    if (inGrid)
        AdvanceGrid(1, hourEnd);

    if (const int rest = PrintRestOfText(text, position, section, indent, inGrid, hourEnd, entryTop);
        rest != kRunDone || stop)
        return rest;

    if (inGrid) {
        DrawGutter(entryTop, y);
        separatorPending_ = gridMinute_ >= hourEnd;
    } else if (y > BodyBottom()) {
        DrawPrintLine({x + kEntryIndent, y}, {TextRight(), y});
    }
    y = std::max(y, BodyBottom());
    return kRunDone;
}

int TDailyReportPrinter::PrintRestOfText(std::string_view text, std::size_t position, Section section,
                                         int indent, bool inGrid, int hourEnd, int& entryTop)
{
    bool freshColumn = false;
    while (TrimStart(text.substr(std::min(position, text.size())), " \t\r\n").size() > 0) {
        Rect area{x + indent, y, TextRight(), BodyBottom()};
        const int lines = DrawWrappedText(Canvas(), Device(), bodyFont, text, position, area, charHeight);
        y = area.bottom;
        if (inGrid)
            AdvanceGrid(lines, hourEnd);
        if (position >= text.size())
            break;
        // The column is full: the text goes on under the section's title in the next one.
        if (lines == 0 && freshColumn)
            return kRunFailed;  // not one line fits a column; guarded against before the run
        if (inGrid)
            DrawGutter(entryTop, BodyBottom());
        if (const int moved = PrintSectionTitle(section, true); moved != kRunDone || stop)
            return moved;
        freshColumn = true;
        entryTop = y;
    }
    return kRunDone;
}

}  // namespace qv
