#pragma once

#include "printing/ReportPrinter.h"
#include "printing/list/FormLetter.h"
#include "printing/list/ListColumns.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The list reports (Schedule, Task, Notes, Address, Messages and Global List) as a table: a title on the
// first page, a header line, the column titles between two rules, one bold row per entry with the chosen
// columns spread across the body, the entry's text under its row, and a footer on every page. The same
// printer prints form letters, one letter for each address made from the mail-merge note, and for the
// word-processor merge writes the word processor's data file instead of printing.

namespace qv {

struct Address;

/// A title, header or footer with the first "[Date]" replaced by the long date, the first "[Time]" by the
/// time of day and the first "#" by the page number, codes matched with their case; a later repeat of a
/// code stays as written.
std::string ExpandHeaderCodes(std::string_view text, int page, PackedDateTime now);

/// Prints kinds 8 to 15. Run gives kRunDone, kSheetFull when the preview's sheet is drawn, kRunFailed, or
/// kRunCancelled, also when the user has been told why nothing prints (no mail-merge note, or no room for a
/// line on the page).
class TListReportPrinter : public TReportPrinter {
public:
    TListReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                       TPrintProgress* progress = nullptr);
    ~TListReportPrinter() override;

    int Run() override;
    /// Draws the job's footer in the line below the body, then ends the page as the base does, without its
    /// own footer.
    int EndPage(bool footer) override;
    /// The title on the first page, the header, and unless only text is printed the column titles between
    /// two rules.
    int StartPage() override;
    /// With a date range, also the entry's date must lie within it: on a Global List not sorted by date due
    /// its time of change, else the day that the planners list it under (the finish date of a finished task,
    /// the sent date of a message, else the main date).
    bool IncludeEntry(std::optional<RecordId> record, TEntry* entry, ReadMode mode) override;
    /// The page sizes with the job's own margins, each raised to the printer's unprintable border.
    Orientation LayoutPage(PageExtent physical) override;

    /// A column placed across the body: its x and width, in tenths of a millimetre; x is -1 for one that
    /// did not find room.
    struct PlacedColumn {
        std::uint8_t id = kNoColumn;
        std::string title;
        int width = 0;
        int x = -1;
    };
    /// The columns of the run, laid out from a copy of the job's list: a column that does not fit this page
    /// is left out of the report, never out of the job.
    const std::vector<PlacedColumn>& Columns() const { return columns_; }
    /// Whether the run prints only the entries' texts, one entry on each page: with Text Only, or when no
    /// column found room.
    bool PrintsTextOnly() const { return textOnly_; }

    /// Draws a title, header or footer line justified within the body, cut off at the rectangle.
    void DrawJustified(std::string_view text, const Rect& rect, Justification justification);

private:
    /// Lays the columns out for the page that MeasurePage has measured.
    void PrepareColumns();
    int PrintReport();
    int WriteMergeData();
    /// The column of a field code with its width, when it is printable and finds room beside those that
    /// took `usedWidth` before it; its width is then counted into `usedWidth`.
    std::optional<PlacedColumn> TakeRoom(std::uint8_t id, int& usedWidth) const;
    /// Spreads what the columns leave of the body's width between them.
    void PlaceColumns(int usedWidth);
    /// The gap under the line above the column titles, which the rows keep too.
    int TitleGap() const { return std::max(rowHeight_ / 8, 2); }
    bool PageHoldsARow() const;
    int NewPage();
    int PrintRow(TEntry& entry);
    void PrintCell(const PlacedColumn& column, std::size_t index, TEntry& entry);
    int PrintAddressLines(const Address& address);
    /// A text at the left margin across the body, from y on.
    int PrintText(std::string_view text, int tabInterval);
    Rect CellRect(std::size_t index, int height) const;

    std::vector<PlacedColumn> columns_;
    std::vector<std::string>
        addressBlock_;  ///< of the current address, for the Address List and form letters
    PrintFont rowFont_;
    int rowAverageWidth_ = 0;
    int rowHeight_ = 0;
    std::optional<std::size_t> nameAddressPlace_;  ///< indexes in columns_
    std::optional<std::size_t> phonePlace_;
    bool nameColumn_ = false;
    bool addressColumn_ = false;
    bool printText_ = false;
    bool textOnly_ = false;
    bool onePerPage_ = false;
    PackedDateTime now_;
    std::string letter_;  ///< the form-letter note's text
    int letterTabs_ = 0;
};

}  // namespace qv
