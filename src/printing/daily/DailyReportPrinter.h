#pragma once

#include "printing/ReportPrinter.h"

#include <optional>
#include <string>
#include <vector>

// The Daily planner: one page for each day from the job's from date to its to date. A page has a header with
// the weekday, the day, the month and year, the week and the day of the year, up to three small month
// calendars beside it, and a framed body, in two columns on the Full and Medium sizes, that holds the day's
// sections: "Schedule" on a time grid of quarter hours whose booked slots are shaded, "To Do", "Upcoming"
// and, when the day is today, "Overdue". A text that does not fit goes on in the next column or page, under
// its section's title again. The job's title is printed at the foot of each page, and a full sheet of small
// pages gets a row of month calendars below them.

namespace qv {

class TDailyReportPrinter : public TReportPrinter {
public:
    enum class Section : std::uint8_t { Schedule, ToDo, Upcoming, Overdue };

    /// Makes the header fonts (6, 14, 18 and 36 points of the job's face, normal weight) and measures the
    /// widest weekday name, month name and day number in them. The first day printed is the job's from date.
    TDailyReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                        TPrintProgress* progress = nullptr);

    /// The days from the printer's day to the job's to date, a page or more each.
    int Run() override;
    /// The title at the foot, the sheet calendars of a full sheet of small pages, and the base's page end
    /// without its page number.
    int EndPage(bool footer) override;
    /// The header, the calendars and the frame of the body.
    int StartPage() override;

    /// The sections that a day prints: four when it is today, else three.
    static int SectionsOfDay(PackedDateTime day, PackedDateTime today);

    /// The month calendars that fit beside the day's names, at most three.
    int CalendarsBesideHeader(int calendarWidth) const;

    int widestDayNumber = 0;  ///< in the 36-point font
    int widestMonthName = 0;  ///< in the 14-point font
    int widestWeekday = 0;    ///< in the 18-point font

private:
    /// An entry that a section's walk found, at the occurrence it found it.
    struct Found {
        RecordId record;
        PackedDateTime date;
        bool occurrence;  ///< of a series
    };

    int PrintDay();
    int PrintSection(TEntry& entry, Section section);
    /// The entries whose keys pass the section's date test, in the section's order.
    std::optional<std::vector<Found>> FindSectionEntries(TEntry& entry, Section section);
    /// Reads one entry that the walk has found and prints it when the job takes it.
    int PrintFound(TEntry& entry, Section section, const Found& found);
    int PrintSectionTitle(Section section, bool force);
    int PrintDailyEntry(TEntry& entry, Section section);
    /// The text lines of an entry after its first, continued in the next column or page as needed.
    int PrintRestOfText(std::string_view text, std::size_t position, Section section, int indent, bool inGrid,
                        int hourEnd, int& entryTop);
    int FillTimeGrid(const TEntry* entry);
    void DrawHourLabel(int minute);
    void CloseGridSegment(int fromY);
    void SkipSectionSpace(Section section);
    void PrintSheetCalendars();
    void DrawHeader();

    int BodyRight() const { return leftMargin + bodyWidth; }
    /// The right edge of what is drawn in the present column, short of the frame.
    int ColumnRight() const;
    /// Where the entries' texts end in the present column.
    int TextRight() const;
    int Gutter() const { return x + hourLabelWidth_; }
    void DrawGutter(int fromY, int toY);
    void RuleAcross(int atY);
    void Shade(const Rect& rect);
    int TitleBarHeight() const;
    void AdvanceGrid(int lines, int hourEnd);
    /// The lines that DrawWrappedText makes of a text in the width: 1 when it fits one, 0 when it is blank.
    int CountWrappedLines(const PrintFont& font, std::string_view text, int width) const;

    /// The entry's start in minutes of the day, and when it is booked until: its end on the same day, or its
    /// start.
    static int StartMinute(const TEntry& entry);
    static int BookedUntil(const TEntry& entry);
    bool InGrid(const TEntry& entry, Section section) const;
    int GridEnd() const;

    const PrintFont& SmallFont() const { return extraFonts[0]; }
    const PrintFont& MonthFont() const { return extraFonts[1]; }
    const PrintFont& WeekdayFont() const { return extraFonts[2]; }
    const PrintFont& DayFont() const { return extraFonts[3]; }

    int hourLabelWidth_ = 0;
    int dayStart_ = 8 * 60;
    int dayEnd_ = 17 * 60;
    bool separatorPending_ = false;
    int gridMinute_ = 0;
    int bookedUntil_ = 0;
    int lastLineY_ = 0;     ///< where the open hour of the grid began
    int segmentStart_ = 0;  ///< the minute at which the grid began in this column
    int ruleY_ = 1;         ///< where the last rule across the column was drawn; 1 lies above every page
    int yLimit_ = 0;        ///< the bottom of the last section title bar
    int sectionsOnPage_ = 0;
    PackedDateTime pageDay_;  ///< the day that the page shows
};

}  // namespace qv
