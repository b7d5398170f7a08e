#pragma once

#include "printing/ReportPrinter.h"
#include "printing/calendar/CalendarWeek.h"

#include <string>
#include <vector>

// The Weekly and Monthly reports: a grid with one cell per day, in which each day's entries are listed with
// their time, assignees and text, under a framed month title, the report's title and the weekday headings,
// with three small month calendars in the header band or in the empty cells of the last week. Overflow
// pages, when the job asks for them, list every entry of the range with its whole text under date headings.
//
// A cell shows what fits of its day; a weekly page shows no day after the range, and leaves the rows after
// it empty. Pages end without the "Page %d" footer. The walk holds the date index's read lock only while the
// report is laid out, and reads each day afresh, since a page end lets the program answer and views walk.

namespace qv {

class TCalendarReportPrinter : public TReportPrinter {
public:
    /// Makes the job's range whole weeks (Weekly) or whole months (Monthly), in the week that the job's days
    /// and the user's first day of the week make, and the day being printed its first day.
    TCalendarReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                           TPrintProgress* progress = nullptr);

    /// The calendar pages, then the overflow pages. kRunDone, kSheetFull when the preview's sheet is drawn,
    /// or the failure or cancel of a page end, at which the run stops.
    int Run() override;
    /// Draws a calendar page's frame: the title box, the title, the grid with its weekday headings and the
    /// small calendars.
    int StartPage() override;
    Orientation LayoutPage(PageExtent physical) override;

    /// The week rows of the page being drawn; before the first, those that a weekly range asks for.
    int WeekRows() const { return weekRows_; }
    /// Whether the small calendars of the page being drawn are shown, and whether in the header band.
    bool CalendarsShown() const { return calendarsShown_; }
    bool CalendarsInHeader() const { return calendarsInHeader_; }

private:
    /// An entry as a cell or an overflow page lists it: its time and assignees, and its text.
    struct ListedEntry {
        std::string prefix;
        std::string text;
    };

    bool Weekly() const { return Job().kind == ReportKind::Weekly; }
    const PrintFont& SmallFont() const { return extraFonts[0]; }
    const PrintFont& MediumFont() const { return extraFonts[1]; }
    const PrintFont& LargeFont() const { return extraFonts[2]; }
    /// Of the report title and the weekday headings.
    const PrintFont& HeadingFont() const;
    /// Of the day numbers and the month title.
    const PrintFont& DayFont() const;

    /// The last day that the page shows: of its month, or of its week rows within the range.
    PackedDateTime LastDayOfPage() const;
    void DrawTitleBox();
    void PlaceHeader();
    void DrawTitle();
    void DrawGrid();
    void DrawSmallCalendars();

    int PrintPageDays(TEntry& entry);
    Rect CellOf(int row, DayPlace place) const;
    /// The day-number font, or a smaller one where the cell is lower than its line.
    const PrintFont& DayNumberFont(const Rect& cell) const;
    int PrintDay(TEntry& entry, const Rect& cell);
    void DrawCellEntry(const ListedEntry& listed, const Rect& area, int& top);

    int PrintOverflowPages(TEntry& entry);
    int GatherDay(TEntry& entry, PackedDateTime date, std::vector<ListedEntry>& listed);
    int StartOverflowPage();
    int NewOverflowPage(PackedDateTime heading);
    void DrawDateHeading(PackedDateTime date);
    int PrintOverflowEntry(const ListedEntry& listed, PackedDateTime date);

    ListedEntry ListEntry(const TEntry& entry) const;
    bool DateIndexReady() const;
    /// Tells the user that the page has no room, and ends the run.
    int NoRoom() const;

    TCalendarWeek week_;
    PackedDateTime pageFirstDay_;
    int entryLineHeight_ = 0;
    int headingLineHeight_ = 0;
    int gridHeight_ = 0;
    int headerBand_ = 0;
    int titleBoxWidth_ = 0;
    int weekRows_ = 1;
    int cellsTop_ = 0;  ///< the grid's top below the weekday headings
    int rowHeight_ = 0;
    Point calendarsAt_;
    MonthCalendarExtent calendarExtent_;
    bool calendarsShown_ = false;
    bool calendarsInHeader_ = false;
    std::optional<PackedDateTime> lastHeading_;  ///< on the overflow page being drawn
};

}  // namespace qv
