#pragma once

#include "entries/Entry.h"
#include "entries/recurrence/RepeatTableState.h"
#include "printing/PrintJob.h"
#include "printing/canvas/Canvas.h"
#include "printing/device/PrintDevice.h"
#include "storage/keyindex/IndexKey.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The base of every report printer. It owns what every report shares: the page model in tenths of a
// millimetre, the margins and body of a logical page for each page size, several logical pages on one sheet,
// the recording of back sides for a double-sided job, the sheet's start and end with the page count shown,
// and the walk over the entries that pass the job's search.
//
// A printer lays a whole report out into recordings before anything is printed (see Canvas.h). It lives for
// one run or one preview; the job outlives it.

namespace qv {

/// What a report printer returns, and its EndPage.
inline constexpr int kRunDone = 0;
inline constexpr int kSheetFull = 1;  ///< the preview's one sheet is drawn
inline constexpr int kRunFailed = -1;
inline constexpr int kRunCancelled = -2;

enum class PrintMode : std::uint8_t { Print, Preview };

/// The "Printing..." window while a report is laid out and printed. It keeps the program answering by
/// elapsed time, in both of its calls, and takes only its own Cancel.
class TPrintProgress {
public:
    virtual ~TPrintProgress() = default;
    /// Shows "Printing Page %d".
    virtual void ShowPage(int page) = 0;
    /// Once true it stays true.
    virtual bool Cancelled() = 0;
};

/// The sheets of one run: the fronts, and for a double-sided job the backs, each with its own sheet state.
struct PrintOutput {
    TSheetRecording fronts;
    TSheetRecording backs;
};

class TReportPrinter {
public:
    /// `progress` may be null, as it is in the preview and for the word-processor merge.
    TReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode, TPrintProgress* progress = nullptr);
    TReportPrinter(const TReportPrinter&) = delete;
    TReportPrinter& operator=(const TReportPrinter&) = delete;
    virtual ~TReportPrinter();

    /// Prints the whole report: kRunDone, or kSheetFull in the preview, or a failure or cancel.
    virtual int Run();
    /// Ends a logical page, with the "Page %d" footer when asked.
    virtual int EndPage(bool footer);
    /// Begins the next logical page.
    virtual int StartPage();
    /// Whether an entry passes the job's search filter.
    virtual bool MatchesSearch(TEntry& entry);
    /// Reads an entry and decides whether it prints. Without an entry object, a record or with
    /// ReadMode::PositionOnly it accepts without reading. An entry that the member may not view never
    /// prints, even from the selection. The entry that the walk has just read is not read again.
    virtual bool IncludeEntry(std::optional<RecordId> record, TEntry* entry, ReadMode mode);
    /// Sets the logical page measures for the physical page and says which orientation it wants.
    virtual Orientation LayoutPage(PageExtent physical);

    // The entry walk: the first entry at or after a key, the last at or before it, and on from there. Entries
    // that were deleted meanwhile and those that IncludeEntry refuses are passed over; at the end ErrorCode
    // is clear.
    std::optional<RecordId> FirstEntry(TEntry& entry, const IndexKey& key, ReadMode mode,
                                       TypeMask types = kAllTypes);
    std::optional<RecordId> LastEntry(TEntry& entry, const IndexKey& key, ReadMode mode,
                                      TypeMask types = kAllTypes);
    std::optional<RecordId> NextEntry(TEntry& entry, ReadMode mode, TypeMask types = kAllTypes);
    std::optional<RecordId> PrevEntry(TEntry& entry, ReadMode mode, TypeMask types = kAllTypes);

    /// The mapping: the page origin from the printing offset and the form's page margins.
    bool ResetMapping();
    /// Measures the body font and the page, lays the page out, and counts the pages on one sheet.
    bool MeasurePage();

    // Changes of the printer's settings, which the device takes at once; false when it refuses.
    bool SetOrientation(Orientation orientation);
    bool SetPaperSize(int code);  ///< kCustomPaperSize takes the job's paper length and width
    bool SetPaperSource(int bin);

    /// Puts the logical page at a column and row of the sheet; on a back side the shift is added.
    void SetPageOrigin(int column, int row);

    /// Whether an empty page of the measures that LayoutPage set holds no line of the body font: its body is
    /// lower than one line or has no width. StartPage then refuses to begin a page (kRunFailed) and tells
    /// the user once, so that a report whose margins or font leave no room ends instead of making page
    /// after empty page. A printer that measures its own kind of page tests it before it starts.
    bool PageHoldsNoLine() const;

    /// Ends the sheet that each side has open, as the end of a run leaves it. The recordings then hold
    /// whole sheets only.
    void CloseSheets();

    /// A solid thin black line. The thin pen stays set, on fronts and backs alike: whoever draws with
    /// another sets it again.
    void DrawPrintLine(Point from, Point to);

    PrintJob& Job() const { return *job_; }
    TPrintDevice& Device() const { return *device_; }
    bool Previewing() const { return mode_ == PrintMode::Preview; }
    /// Where drawing goes now: the fronts, or on an even page of a double-sided job the backs.
    TCanvas& Canvas() const { return *canvas_; }
    PrintOutput& Output() { return output_; }
    const PrintOutput& Output() const { return output_; }
    int PageNumber() const { return pageNumber; }

    /// The y of the body's bottom edge on the page.
    int BodyBottom() const { return -(topMargin + bodyHeight); }
    /// Whether `height` more fits between y and the body's bottom.
    bool Fits(int height) const { return y - height >= BodyBottom(); }

    // The page model, in tenths of a millimetre; y is negative on the page.

    PackedDateTime day;  ///< the day being printed, for the Daily, Weekly and Monthly reports
    int x = 0;           ///< the drawing position
    int y = 0;
    int averageWidth = 0;  ///< of the body font
    int charHeight = 0;
    bool stop = false;  ///< the preview's sheet is full; every Run loop ends
    int bodyHeight = 0;
    int bodyWidth = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int columnWidth = 0;
    int pageNumber = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int pagesAcross = 1;
    int pagesDown = 1;
    Point backShift;           ///< added on back sides
    int previewLabelRows = 0;  ///< the label rows of a sheet, in the preview
    Orientation orientation = Orientation::Keep;
    Point pageOrigin;  ///< where the first logical page's (0, 0) lies on the sheet: a form's page margins
    bool showAssignees = false;  ///< the search selects more than one assignee

    /// The four extra fonts of a subclass, and the body font.
    std::array<PrintFont, 4> extraFonts{};
    PrintFont bodyFont;

protected:
    /// The base part of Run, which every override calls first: the filter kind, the search run again when it
    /// is stale, the job's search made the current one, the page count set to 0, the recordings emptied and
    /// the stop flag cleared, and the repeat table taken over (see RestoreOccurrences). The override's scope
    /// ends when the printer does, or with RestoreSearch.
    void BeginRun();
    void RestoreSearch();

    /// Brings back this printer's occurrences of recurring entries, which views may have moved meanwhile,
    /// and makes the shared table this printer's: the first time, it is refreshed at the day being printed
    /// (today for reports without a day). False when the table could not be read; ErrorCode is kept.
    bool RestoreOccurrences(bool daily);
    /// Saves the table's positions as this printer's occurrences, while the table serves it.
    void KeepOccurrences();

    /// The logical pages on one sheet of a side.
    int PagesPerSheet() const;
    /// Whether the page being drawn is the last place of its sheet, so that ending it ends the sheet.
    bool PageEndsSheet() const;

private:
    /// The record that the walk has just read into an entry object.
    struct WalkedRecord {
        TEntry* entry;
        RecordId record;
    };

    TSheetRecording& SideOf(int page);
    bool OnBackSide() const;
    /// Of a page's place on the sheets of its side: the page number, or on both sides every other one.
    int PlaceCounter() const;
    int RowsPerSheet() const;
    bool ChangeMode(const std::function<void(DeviceMode&)>& change);
    /// The walk's record if IncludeEntry takes it, else the next one that it takes.
    std::optional<RecordId> Accepted(TEntry& entry, std::optional<RecordId> record, ReadMode mode,
                                     TypeMask types, bool forward);

    PrintJob* job_;
    TPrintDevice* device_;
    PrintMode mode_;
    TPrintProgress* progress_;
    PrintOutput output_;
    TCanvas* canvas_;
    /// The stamp of this printer's occurrences in the shared repeat table: below 0, so that it never meets
    /// a view's.
    int instance_;
    SavedTableState occurrences_;
    SearchResult* savedSearch_ = nullptr;
    bool searchReplaced_ = false;
    bool doubleSided_;  ///< the job's, as it was when the printer was made
    bool noRoomShown_ = false;
    std::optional<WalkedRecord> walked_;
};

/// Builds the printer of the job's kind. Nothing for a kind out of range.
std::unique_ptr<TReportPrinter> MakeReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                                  TPrintProgress* progress = nullptr);
/// Builds the printer of the job's kind with its page measured, as every run and preview begins. Nothing for
/// a kind out of range, or when the page cannot be measured.
std::unique_ptr<TReportPrinter> MakeMeasuredPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                                                    TPrintProgress* progress = nullptr);

}  // namespace qv
