#pragma once

#include "entries/Address.h"
#include "printing/canvas/Canvas.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The small text operations that the report printers share: a one-line caption of an address, the lines
// of an address for lists and books, word-wrapped drawing, the longest part of a text that fits a line, the
// date tests of the Daily planner's sections, a month calendar on the page and an entry's text with its tab
// stops and page breaks.

namespace qv {

class TEntry;
class TReportPrinter;

/// First name, a blank and the last name, then " - " and the organization and " - " and the first phone
/// number, each part only when it is there.
std::string EntryCaption(const Address& address);

/// What a report prints as an entry's text: an address's caption, the text of any other entry.
std::string PrintedText(const TEntry& entry);

/// The part of `text` from `from` to `end` as a wrapped line is drawn: without the blanks, CR and LF at its
/// end, and with each tab made a blank, since a wrapped line has no tab stops (FitTextLine and
/// DrawWrappedText take a tab as the blank between two words).
std::string ShownLine(std::string_view text, std::size_t from, std::size_t end);

/// What FitTextLine does with a first word that is wider than the whole line.
enum class WideWord {
    Broken,  ///< it is broken after the last character that fits, and at least one is taken
    Whole,   ///< it is taken whole, and the caller sees from the width that it does not fit
};

/// The end of the longest part of `text` from `from` on that fits the rectangle's width on one line, after
/// leading blanks: it breaks after a blank or tab, at CR, LF or CR LF, or at the end; a first word wider than
/// the line is broken or taken whole, as `wide` says. The rectangle's right edge becomes its left edge plus
/// the width of what is taken, and its bottom its top less one line. `from` is moved past the leading blanks.
std::size_t FitTextLine(const TTextMeasurer& measurer, const PrintFont& font, std::string_view text,
                        std::size_t& from, Rect& rect, int lineHeight, WideWord wide = WideWord::Broken);

/// Draws the text from `position` line by line from the rectangle's top, each line as FitTextLine finds it
/// without the blanks, CR and LF at its end and with its tabs as blanks, until the next line would not fit
/// its height or the text ends.
/// A word wider than the rectangle goes on in the next line, so that nothing is cut off. Returns the number
/// of lines; `position` is left at the first character not drawn, the rectangle's bottom at the next line's
/// top and its right edge at its left plus the widest line.
int DrawWrappedText(TCanvas& canvas, const TTextMeasurer& measurer, const PrintFont& font,
                    std::string_view text, std::size_t& position, Rect& rect, int lineHeight);

/// The tests of the Daily planner's sections on the entry's current index key.
enum class DateRangeMode { Schedule, ToDo, Upcoming, Overdue };
bool EntryInDateRange(DateRangeMode mode, const TEntry& entry, PackedDateTime date);

/// Which lines FormatAddressText makes.
struct AddressTextOptions {
    bool organizationFirst = false;
    std::size_t lineLength = 45;
    int indent = 0;  ///< blanks before the lines after the first, 0 to 22
    bool addressLines = true;
    bool nameLines = true;
    bool phoneLines = true;
};

/// The printable lines of an address, each cut to the line length.
std::vector<std::string> FormatAddressText(const Address& address, const AddressTextOptions& options);

/// The address's phone numbers that are not empty, in the order of their slots, each with its slot's label
/// and `lineLength` characters long (PadLabel); at most `most` of them.
std::vector<std::string> PhoneLines(const Address& address, std::size_t lineLength,
                                    std::size_t most = std::tuple_size_v<decltype(Address::phones)>);

/// The size of a small month calendar in the printer's smallest font (its first extra font).
MonthCalendarExtent MeasurePrintMonth(const TReportPrinter& printer);
/// Draws the calendar of a month at a point, marking the day of `marked` when it lies in that month.
void DrawPrintMonth(TReportPrinter& printer, int month, int year, Point at, PackedDateTime marked);

/// Prints a text of several lines at x within the width, from the printer's y on, ending and starting pages
/// as it needs. The tab interval is the entry's; 0 counts as 8. kRunDone, or the result of a page end that
/// failed.
int PrintTextBlock(TReportPrinter& printer, std::string_view text, int tabInterval, int x, int width,
                   bool footer);

}  // namespace qv
