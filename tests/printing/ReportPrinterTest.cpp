/*
 * Tests the base class of the report printers through a test print device and reads the results
 * back from recorded sheets instead of paper. Most tests set fields of the fixture's job, build a
 * printer on it, call ResetMapping and MeasurePage, and then draw pages with StartPage and
 * EndPage. Small derived printers open up the parts a plain base object cannot show: a whole Run,
 * the entry walk and the start of a run. Progress doubles stand in for the window to record page
 * numbers, press Cancel or disturb the shared repeat table. The last tests cover the choice of
 * printer class for a report kind and the rights check on selected entries.
 */
#include "printing/ReportPrinter.h"

#include "entries/DatabaseSession.h"
#include "entries/recurrence/RepeatTable.h"
#include "printing/address/AddressReportPrinter.h"
#include "printing/calendar/CalendarReportPrinter.h"
#include "printing/daily/DailyReportPrinter.h"
#include "printing/labels/EnvelopeReportPrinter.h"
#include "printing/labels/LabelReportPrinter.h"
#include "printing/labels/ReportFixture.h"
#include "printing/list/ListReportPrinter.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/storfmgr/Records.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "support/printing/TestPrintDevice.h"

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

// The page model, the placing of pages on sheets and their sides, and the entry walk of the printers' base.
// The test printer's Letter sheet is 2159 x 2794; a 10-point body font is 40 high.

namespace qv::test {
namespace {

// A progress double that records the page numbers shown and can ask for a stop. The length of the
// list doubles as the counter for Cancel, so a test that clears the list also starts that count
// again.
class TRecordingProgress : public TPrintProgress {
public:
    void ShowPage(int page) override { pages.push_back(page); }
    // The test is "at least", so once the limit is reached the answer stays true on later calls.
    // With cancelAfter 2 it is false after page 1 and true after page 2.
    bool Cancelled() override { return cancelAfter > 0 && static_cast<int>(pages.size()) >= cancelAfter; }

    std::vector<int> pages;
    int cancelAfter = 0;  ///< pages shown before Cancel is pressed; 0 never
};

/// The texts of a recording, sheet by sheet, with where they were drawn.
std::vector<std::vector<draw::Text>> TextsBySheet(const TSheetRecording& recording)
{
    // A sheet without text still gets an empty entry, so an index into the result is the sheet's
    // index in the recording. The placement test relies on this to tell which sheet a page went
    // to.
    std::vector<std::vector<draw::Text>> sheets;
    for (const Sheet& sheet : recording.Sheets())
        sheets.push_back(TextsOf(sheet));
    return sheets;
}

// The fixture of most tests here. It takes the job and device of the address report fixture, but
// empties the job's search so that a test begins without a result set of its base.
class ReportPrinterTest : public TAddressReportTest {
protected:
    void SetUp() override
    {
        TAddressReportTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone and control comes
        // back here. The check keeps job_ from being used when the base did not finish setting it
        // up.
        if (!HasFatalFailure())
            job_->search.Clear();
    }

    /// Prints `pages` pages, each with its number at the body's top-left corner.
    static void PrintPages(TReportPrinter& printer, int pages, std::vector<int>* ends = nullptr)
    {
        // The loop also ends when the printer sets its stop flag, so `ends` can hold fewer results
        // than the pages asked for. A preview of two pages to a sheet leaves two results out of
        // five.
        for (int page = 1; page <= pages && !printer.stop; ++page) {
            // ASSERT needs a function returning void and leaves only this helper, not the test
            // that called it. That is why the results go out through a pointer and not as a return
            // value.
            ASSERT_EQ(printer.StartPage(), kRunDone);
            // Heights are negative downwards from the page's top, so a top margin of 410 is drawn
            // at y -410. The position is relative to the page, and the canvas offset moves it to
            // the page's place on the sheet.
            printer.Canvas().Text({printer.leftMargin, -printer.topMargin}, std::to_string(page));
            // False leaves the footer out, so each page puts exactly one text on its sheet and the
            // tests can count pages by counting texts.
            const int ended = printer.EndPage(false);
            if (ends != nullptr)
                ends->push_back(ended);
        }
    }
};

// Follows the margins and body from stored page size, unprintable offset and printable height.
// With Full and no offset the body is 2159 - 120 - 120 = 1919 wide and 2794 - 440 - 103 = 2251
// high. An offset of 200 makes the footer band 201, which gives 2794 - 440 - 201 = 2153.
TEST_F(ReportPrinterTest, LaysOutEachPageSizeWithinThePrintersOffset)
{
    struct Measures {
        // Sizes 0 to 2 have two columns and columnWidth is half the body, rounded down: 1859 gives
        // 929. Sizes 3 to 5 have one column, as wide as the body.
        int pageWidth, pageHeight, left, top, bodyWidth, bodyHeight, columnWidth;
        bool operator==(const Measures&) const = default;
    };
    const struct {
        const char* what;
        // The stored number, kept as an int so that values outside the known sizes can be tried.
        // Both 9 and -1 come out with the measures of Full at the same offset.
        int pageSize;
        PageExtent offset;
        int printableHeight;  ///< millimetres
        Measures expected;
    } cases[] = {
        // Full: the body less the footer band of 40 + 63, or of the offset + 1 when that is more.
        {"Full, offset 150 x 200", 0, {150, 200}, 270, {2159, 2794, 150, 440, 1859, 2153, 929}},
        {"Full, offset 150 x 500", 0, {150, 500}, 270, {2159, 2794, 150, 500, 1859, 1793, 929}},
        {"Full, no offset", 0, {0, 0}, 270, {2159, 2794, 120, 440, 1919, 2251, 959}},
        {"Full, held to the printable height", 0, {0, 0}, 250, {2159, 2794, 120, 440, 1919, 1956, 959}},
        {"Medium", 1, {0, 0}, 270, {1397, 2159, 120, 410, 1200, 1646, 600}},
        {"Medium, offset 150 x 200", 1, {150, 200}, 270, {1397, 2159, 151, 410, 1095, 1548, 547}},
        {"Medium pre-cut", 2, {0, 0}, 270, {1397, 2159, 120, 410, 1200, 1646, 600}},
        {"Small", 3, {0, 0}, 270, {930, 1714, 100, 400, 760, 1211, 760}},
        {"Small, offset 150 x 450", 3, {150, 450}, 270, {930, 1714, 151, 450, 628, 813, 628}},
        {"Small pre-cut", 4, {0, 0}, 270, {930, 1714, 100, 400, 760, 1211, 760}},
        {"Pocket", 5, {0, 0}, 270, {719, 1270, 90, 280, 559, 887, 559}},
        {"Pocket, offset 60 x 60", 5, {60, 60}, 270, {719, 1270, 90, 291, 559, 876, 559}},
        {"Pocket, offset 100 x 300", 5, {100, 300}, 270, {719, 1270, 101, 552, 517, 417, 517}},
        {"a stored size out of range", 9, {150, 200}, 270, {2159, 2794, 150, 440, 1859, 2153, 929}},
        {"a negative stored size", -1, {0, 0}, 270, {2159, 2794, 120, 440, 1919, 2251, 959}},
    };
    for (const auto& [what, pageSize, offset, printableHeight, expected] : cases) {
        device_.offset = offset;
        // Millimetres here against tenths of a millimetre in the measures: 250 stands for 2500,
        // which is less than the Letter height of 2794 and so shortens the body.
        device_.printable = PageExtent{200, printableHeight};
        Job().pageSize = pageSize;
        // The printer is built anew for each case, after the device and job have been changed, so
        // no measures carry over from the case before.
        TReportPrinter printer(Job(), device_, PrintMode::Print);
        ASSERT_TRUE(printer.MeasurePage()) << what;
        const Measures measured{printer.pageWidth, printer.pageHeight, printer.leftMargin, printer.topMargin,
                                printer.bodyWidth, printer.bodyHeight, printer.columnWidth};
        EXPECT_EQ(measured, expected) << what;
        EXPECT_EQ(printer.orientation, Orientation::Portrait)
            << what << ": one page to a sheet stands upright";
    }
}

// The expected counts follow from how many whole pages fit on the turned sheet. Landscape Letter
// is 2794 x 2159, so three Small pages of 930 take 2790 across. Upright, three Pocket pages of 719
// take 2157 of 2159, and two of 1270 take 2540 of 2794.
TEST_F(ReportPrinterTest, PutsSeveralPagesOnASheetInTheOrientationThatHoldsThem)
{
    const struct {
        const char* what;
        PageSize size;
        Orientation orientation;
        int across, down;
    } cases[] = {
        {"Full", PageSize::Full, Orientation::Portrait, 1, 1},
        {"Medium on landscape Letter", PageSize::Medium, Orientation::Landscape, 2, 1},
        {"Small on landscape Letter", PageSize::Small, Orientation::Landscape, 3, 1},
        {"Pocket on upright Letter", PageSize::Pocket, Orientation::Portrait, 3, 2},
    };
    for (const auto& [what, size, orientation, across, down] : cases) {
        // The device and its list of applied modes outlive the printer of one case. Both are reset
        // so that the size check below counts the changes of this case alone.
        device_.mode = DeviceMode{};
        device_.applied.clear();
        Job().pageSize = static_cast<int>(size);
        Job().severalPerSheet = true;
        Job().copies = 3;
        TReportPrinter printer(Job(), device_, PrintMode::Print);
        ASSERT_TRUE(printer.MeasurePage()) << what;
        EXPECT_EQ(printer.orientation, orientation) << what;
        EXPECT_EQ(printer.pagesAcross, across) << what;
        EXPECT_EQ(printer.pagesDown, down) << what;
        // One measuring applies the mode exactly once, even for a single upright page.
        ASSERT_EQ(device_.applied.size(), 1U) << what;
        EXPECT_EQ(device_.applied[0].orientation, orientation) << what;
        EXPECT_EQ(device_.applied[0].copies, 3) << what << ": every change carries the job's copies";
        ASSERT_TRUE(Job().printer.mode) << what;
        EXPECT_EQ(Job().printer.mode->orientation, orientation)
            << what << ": the job keeps what the printer took";
    }
}

// The settings are changed one after another on the same printer, so each check also sees what the
// earlier steps left. The custom size comes from the job's paper measures, width first in the
// extent, while a numbered size must clear those measures again.
TEST_F(ReportPrinterTest, ChangesThePrintersSettingsAndReportsARefusal)
{
    Job().paperLength = 2413;
    Job().paperWidth = 1048;
    TReportPrinter printer(Job(), device_, PrintMode::Print);

    ASSERT_TRUE(printer.SetPaperSize(kCustomPaperSize));
    EXPECT_EQ(device_.PhysicalPage(), (PageExtent{1048, 2413}));
    ASSERT_TRUE(printer.SetPaperSize(9));
    EXPECT_EQ(device_.PhysicalPage(), TTestPrintDevice::kA4);
    EXPECT_EQ(device_.mode.paperLength, 0) << "a size of its own has no custom measures";
    ASSERT_TRUE(printer.SetPaperSource(kManualFeed));
    EXPECT_EQ(device_.mode.defaultSource, kManualFeed);
    EXPECT_EQ(device_.mode.copies, 1);

    // From here on the device turns down any mode. The refusal has to reach the caller both
    // directly and through MeasurePage, which sets an orientation itself.
    device_.refuseModes = true;
    EXPECT_FALSE(printer.SetOrientation(Orientation::Landscape));
    EXPECT_FALSE(printer.MeasurePage()) << "the page asks for an orientation, which the printer refuses";
}

// Odd pages go to the fronts and even pages to the backs. With two to a sheet the columns of a
// back run the other way, so page 2 lies behind page 1 once the paper is turned: page 1 is at x
// 120 and page 2 at 1397 + 120 - 43 = 1474. Page 4 takes the left column at 77.
TEST_F(ReportPrinterTest, PlacesPagesOnBothSidesWithMirroredColumnsAndTheBackShift)
{
    // Medium: left margin 120, right 77, so a back side is moved 43 to the left. Pages go to the fronts and
    // backs by turns; each side fills its own sheets.
    struct Placed {
        std::string page;
        int sheet;
        int x;
        bool operator==(const Placed&) const = default;
    };
    const struct {
        const char* what;
        bool severalPerSheet;
        std::vector<Placed> fronts;
        std::vector<Placed> backs;
    } cases[] = {
        {"one page to a sheet",
         false,
         {{"1", 0, 120}, {"3", 1, 120}, {"5", 2, 120}},
         {{"2", 0, 120 - 43}, {"4", 1, 120 - 43}}},
        {"two pages to a sheet",
         true,
         {{"1", 0, 120}, {"3", 0, 1397 + 120}, {"5", 1, 120}},
         {{"2", 0, 1397 + 120 - 43}, {"4", 0, 120 - 43}}},
    };
    for (const auto& [what, severalPerSheet, fronts, backs] : cases) {
        Job().pageSize = static_cast<int>(PageSize::Medium);
        Job().severalPerSheet = severalPerSheet;
        Job().doubleSided = true;
        TReportPrinter printer(Job(), device_, PrintMode::Print);
        // The mapping must be reset before the page is measured, and && keeps that order and skips
        // the measuring when the first step fails.
        ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage()) << what;
        PrintPages(printer, 5);
        // Five pages leave a side partly filled when two go to a sheet. Closing ends those sheets,
        // which the SheetOpen check at the end of the case confirms.
        printer.CloseSheets();

        const auto placed = [](const TSheetRecording& side) {
            std::vector<Placed> pages;
            const auto sheets = TextsBySheet(side);
            // Pages are collected by sheet and then in drawing order, so the comparison checks the
            // sequence as well as the place. For the back of two to a sheet that means page 2
            // comes before page 4, although it lies to the right of it.
            for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
                for (const draw::Text& text : sheets[sheet]) {
                    EXPECT_EQ(text.at.y, -410) << text.text;
                    pages.push_back({text.text, static_cast<int>(sheet), text.at.x});
                }
            }
            return pages;
        };
        EXPECT_EQ(placed(printer.Output().fronts), fronts) << what;
        EXPECT_EQ(placed(printer.Output().backs), backs) << what;
        EXPECT_FALSE(printer.Output().fronts.SheetOpen() || printer.Output().backs.SheetOpen()) << what;
    }
}

// Places are filled by row: the page with index 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so its
// text lands at x 719 + 90 = 809 and y -1270 - 280 = -1550. Thirteen pages make sheets of 6, 6 and
// 1. In print mode a full sheet does not end the run, so all the results are kRunDone.
TEST_F(ReportPrinterTest, FillsEachSheetAcrossThenDown)
{
    // Pocket pages six to a sheet; thirteen pages need three sheets, and each sheet's ops begin with the
    // body font of its first page.
    Job().pageSize = static_cast<int>(PageSize::Pocket);
    Job().severalPerSheet = true;
    TReportPrinter printer(Job(), device_, PrintMode::Print);
    ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());
    std::vector<int> ends;
    PrintPages(printer, 13, &ends);

    const auto sheets = TextsBySheet(printer.Output().fronts);
    ASSERT_EQ(sheets.size(), 3U);
    EXPECT_EQ(sheets[0].size(), 6U);
    EXPECT_EQ(sheets[2].size(), 1U);
    EXPECT_TRUE(printer.Output().fronts.SheetOpen()) << "the last sheet is not full";
    EXPECT_TRUE(printer.Output().backs.Sheets().empty());
    // Across, then down: the fifth page is the middle one of the second row.
    EXPECT_EQ(sheets[0][4].at, (Point{719 + 90, -1270 - 280}));
    EXPECT_EQ(ends, std::vector<int>(13, kRunDone));
}

// Two Medium pages fill the sheet, so the second EndPage returns kSheetFull and sets stop, and the
// helper's loop ends without starting page 3.
TEST_F(ReportPrinterTest, PreviewStopsAfterTheFirstSheet)
{
    Job().pageSize = static_cast<int>(PageSize::Medium);
    Job().severalPerSheet = true;
    TRecordingProgress progress;
    TReportPrinter printer(Job(), device_, PrintMode::Preview, &progress);
    ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());
    std::vector<int> ends;
    PrintPages(printer, 5, &ends);

    EXPECT_EQ(ends, (std::vector<int>{kRunDone, kSheetFull}));
    EXPECT_TRUE(printer.stop);
    ASSERT_EQ(printer.Output().fronts.Sheets().size(), 1U);
    EXPECT_EQ(TextsBySheet(printer.Output().fronts)[0].size(), 2U);
    EXPECT_TRUE(progress.pages.empty()) << "the preview shows no page count";
}

/// A report of a number of pages, each with its number.
class TPagesPrinter : public TReportPrinter {
public:
    TPagesPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode, int pages,
                  TPrintProgress* progress = nullptr)
        : TReportPrinter(job, device, mode, progress), pages_(pages)
    {
    }

    int Run() override
    {
        BeginRun();
        int result = kRunDone;
        // The first result that is not kRunDone ends the loop and is what Run returns. This is how
        // a test sees kSheetFull from a preview.
        for (int page = 1; page <= pages_ && result == kRunDone && !stop; ++page) {
            result = StartPage();
            Canvas().Text({leftMargin, -topMargin}, std::to_string(page));
            if (result == kRunDone)
                result = EndPage(true);
        }
        CloseSheets();
        RestoreSearch();
        return result;
    }

private:
    int pages_;
};

// Running the same printer twice must give the same single sheet. Without a fresh start, the stop
// flag, page number or sheets of the first run would show up in the second as missing pages, a
// later number or another sheet.
TEST_F(ReportPrinterTest, PreviewLaysTheSheetOutAfreshOnEveryRun)
{
    Job().pageSize = static_cast<int>(PageSize::Small);
    Job().severalPerSheet = true;
    TPagesPrinter printer(Job(), device_, PrintMode::Preview, 7);
    ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());
    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(printer.Run(), kSheetFull) << run;
        ASSERT_EQ(printer.Output().fronts.Sheets().size(), 1U) << run;
        const auto texts = TextsBySheet(printer.Output().fronts)[0];
        ASSERT_EQ(texts.size(), 6U) << run << ": three pages across, each with its footer";
        // Each page draws its number and then its footer, so the third page owns the texts with
        // index 4 and 5.
        EXPECT_EQ(texts[4].text, "3") << run;
        EXPECT_EQ(texts[5].text, "Page 3") << run;
    }
}

// Cancel is asked about within EndPage, after the page has been shown. The second page therefore
// still has its footer on a sheet of its own, and only the result tells that the run was
// cancelled.
TEST_F(ReportPrinterTest, CountsPagesDrawsTheFooterAndStopsOnCancel)
{
    TRecordingProgress progress;
    progress.cancelAfter = 2;
    TReportPrinter printer(Job(), device_, PrintMode::Print, &progress);
    ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());

    ASSERT_EQ(printer.StartPage(), kRunDone);
    EXPECT_EQ(printer.EndPage(true), kRunDone);
    ASSERT_EQ(printer.StartPage(), kRunDone);
    EXPECT_EQ(printer.EndPage(true), kRunCancelled);
    EXPECT_EQ(progress.pages, (std::vector<int>{1, 2}));

    // Full with no offset: 120 left, 440 + 2251 down to the body's bottom, and a quarter line below it.
    const auto sheets = TextsBySheet(printer.Output().fronts);
    ASSERT_EQ(sheets.size(), 2U);
    ASSERT_EQ(sheets[1].size(), 1U);
    EXPECT_EQ(sheets[1][0].text, "Page 2");
    EXPECT_EQ(sheets[1][0].at, (Point{120, -(440 + 2251 + 10)}));
}

// At 40 units for 10 points, a 250-point line is about 1000 high, more than the Pocket body of
// 887. Measuring still succeeds for such a page; it is StartPage that fails.
TEST_F(ReportPrinterTest, RefusesAPageThatHoldsNoLine)
{
    const struct {
        const char* what;
        int points;
        int pageSize;
        bool holdsNoLine;
    } cases[] = {
        {"a usual font", 10, 0, false},
        {"Pocket with a font one line of which is higher than its body", 250, 5, true},
        {"a font of no size", 0, 0, true},
    };
    for (const auto& [what, points, pageSize, holdsNoLine] : cases) {
        Job().font.points = points;
        Job().pageSize = pageSize;
        TReportPrinter printer(Job(), device_, PrintMode::Print);
        ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage()) << what;
        EXPECT_EQ(printer.PageHoldsNoLine(), holdsNoLine) << what;
        if (!holdsNoLine)
            continue;
        // The second call must fail as well without telling the user again. Neither call may count
        // a page or open a sheet, since nothing could be printed on it.
        EXPECT_EQ(printer.StartPage(), kRunFailed) << what;
        EXPECT_EQ(printer.StartPage(), kRunFailed) << what;
        EXPECT_EQ(printer.PageNumber(), 0) << what;
        EXPECT_TRUE(printer.Output().fronts.Sheets().empty()) << what;
        EXPECT_EQ(user_.TakeTexts().size(), 1U) << what << ": the user is told once";
    }
}

// Form margins are in thousandths of an inch and the origin in tenths of a millimetre: 500 * 254 /
// 1000 = 127. Labels and rotary cards are moved by them, while the other kinds tried here keep an
// origin of 0.
TEST_F(ReportPrinterTest, MovesAFormsPagesByItsPageMargins)
{
    FormLayout form;
    form.data.pageLeftMargin = 500;  // 127 tenths of a millimetre
    form.data.pageTopMargin = 1000;  // 254
    form.data.down = 3;
    Job().form = form;
    // A form that an earlier choice of labels left in the job is not the page of another kind.
    const struct {
        ReportKind kind;
        Point origin;
    } cases[] = {
        {ReportKind::Labels, {127, -254}}, {ReportKind::RotaryCards, {127, -254}},
        {ReportKind::Daily, {0, 0}},       {ReportKind::Envelopes, {0, 0}},
        {ReportKind::AddressList, {0, 0}},
    };
    for (const auto& [kind, origin] : cases) {
        Job().kind = kind;
        TReportPrinter printer(Job(), device_, PrintMode::Print);
        ASSERT_TRUE(printer.ResetMapping()) << ReportKindName(kind);
        EXPECT_EQ(printer.pageOrigin, origin) << ReportKindName(kind);
        // Round page measures are set by hand in place of MeasurePage, so the expected offset is
        // easy to follow. For labels, column 2 and row 1 give 127 + 2 * 700 = 1527 and -254 - 300
        // = -554.
        printer.pageWidth = 700;
        printer.pageHeight = 300;
        printer.Output().fronts.StartSheet();
        printer.SetPageOrigin(2, 1);
        EXPECT_EQ(printer.Canvas().Offset(), (Point{origin.x + 1400, origin.y - 300}))
            << ReportKindName(kind);
    }

    // Nor are its rows the rows of another kind's preview sheet: a Full page fills it alone.
    Job().kind = ReportKind::Daily;
    TReportPrinter printer(Job(), device_, PrintMode::Preview);
    ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());
    // A row count that would let a label preview go on after the first page. For a daily report
    // the first EndPage must still return kSheetFull, so the helper stops with one result.
    printer.previewLabelRows = 3;
    std::vector<int> ends;
    PrintPages(printer, 3, &ends);
    EXPECT_EQ(ends, std::vector<int>{kSheetFull});
}

/// A progress window that keeps the program answering while it shows a page or is asked about Cancel, and
/// meanwhile lets a view use the shared repeat table, as a repaint may.
class TAnsweringProgress : public TPrintProgress {
public:
    TAnsweringProgress(TRepeatTable& table, bool inShowPage) : table_(table), inShowPage_(inShowPage) {}

    void ShowPage(int) override
    {
        if (inShowPage_)
            LetAViewIn();
    }
    bool Cancelled() override
    {
        if (!inShowPage_)
            LetAViewIn();
        return false;
    }

    static constexpr int kViewStamp = 7;

private:
    void LetAViewIn()
    {
        // Serving another stamp puts the view's state in the table in place of the printer's. The
        // ASSERTs are the reason this is a void function of its own, as Cancelled returns a value.
        ASSERT_TRUE(table_.RestoreRepeatTableState(kViewStamp, nullptr, viewState_,
                                                   PackedDateTime{2031, 3, 12, kNoTime}, Overdue::Skipped));
        // Proves that the table really changed hands. Otherwise the test could pass without any
        // disturbance to recover from.
        ASSERT_EQ(table_.ServedStamp(), kViewStamp);
    }

    TRepeatTable& table_;
    bool inShowPage_;
    SavedTableState viewState_;
};

// The table is shared by the session, so the printer must put its own state back after each
// callback before it walks on. A stamp still equal to kViewStamp at the end would mean it went on
// with the view's occurrences; the printer's own stamp is negative.
TEST_F(ReportPrinterTest, TakesTheRepeatTableBackAfterTheWindowHasLetTheViewsIn)
{
    TRepeatTable& table = Job().Session().repeatTable;
    for (const bool inShowPage : {true, false}) {
        TAnsweringProgress progress(table, inShowPage);
        TPagesPrinter printer(Job(), device_, PrintMode::Print, 2, &progress);
        ASSERT_TRUE(printer.ResetMapping() && printer.MeasurePage());
        EXPECT_EQ(printer.Run(), kRunDone);
        EXPECT_LT(table.ServedStamp(), 0) << (inShowPage ? "showing the page" : "asking about Cancel")
                                          << ": the printer walks on with its own occurrences";
    }
}

/// Walks an index with the base's walk, and takes what IncludeEntry takes except the names it is told to
/// refuse.
class TWalkPrinter : public TReportPrinter {
public:
    using TReportPrinter::TReportPrinter;

    // The base decides first, and the name is compared only when it agrees. A call without an
    // entry has no name to compare, so it gets the base's answer alone.
    bool IncludeEntry(std::optional<RecordId> record, TEntry* entry, ReadMode mode) override
    {
        return TReportPrinter::IncludeEntry(record, entry, mode) &&
               (entry == nullptr || entry->buffers.address.last != refused);
    }

    // Returns the last names in the order the walk meets them. The one entry object is read into
    // again at each step, so the name is copied out before the next call. The read lock on the
    // person index is held until the function returns.
    std::vector<std::string> Walk(bool forward)
    {
        BeginRun();
        std::vector<std::string> names;
        TEntry entry(Job().Session(), ViewType::AddressBook);
        const TIndexLock lock(Job().Session().keyIndex, IndexKind::Person, LockType::Read);
        EXPECT_TRUE(lock);
        IndexKey end{};
        // Bytes of 0xFF sort after the names in the index, so a backward walk from this key starts
        // at the last entry.
        end.fill(0xFF);
        for (auto record = forward ? FirstEntry(entry, IndexKey{}, ReadMode::WithoutText)
                                   : LastEntry(entry, end, ReadMode::WithoutText);
             record; record = forward ? NextEntry(entry, ReadMode::WithoutText)
                                      : PrevEntry(entry, ReadMode::WithoutText))
            names.push_back(entry.buffers.address.last);
        // The global error is copied as soon as the walk ends, so that restoring the search or
        // later code cannot change what the test sees.
        errorAtEnd = ErrorCode;
        RestoreSearch();
        return names;
    }

    std::string refused;
    Error errorAtEnd = Error::None;
};

// Brown sorts between Baker and Clark, so the walk has to step over two neighbours in a row: one
// whose record is gone and one that IncludeEntry refuses. It must do so in both directions and not
// take either for the end of the index.
TEST_F(ReportPrinterTest, WalksPastEntriesDeletedMeanwhileAndThoseItRefuses)
{
    const auto add = [](std::string_view last) {
        return AddEntry(EntryType::Address, "", [&](EntryBuffers& buffers) {
            buffers.address = EmptyAddress();
            buffers.address.last = last;
        });
    };
    for (const char* name : {"Adams", "Baker", "Clark", "Dixon", "Evans"})
        ASSERT_NE(add(name), 0U) << name;
    const RecordId gone = add("Brown");
    ASSERT_NE(gone, 0U);
    // Another workstation deletes the record after this one has read the key.
    ASSERT_TRUE(DeleteRecord(gDatabase.engine, Mapper::Entry, gone));

    const struct {
        bool forward;
        std::vector<std::string> expected;
    } cases[] = {
        {true, {"Adams", "Baker", "Dixon", "Evans"}},
        {false, {"Evans", "Dixon", "Baker", "Adams"}},
    };
    for (const auto& [forward, expected] : cases) {
        // An old error is left in the global on purpose. The walk must end with None, so neither
        // this value nor the deleted record it met may remain as an error.
        ErrorCode = Error::RecordDeleted;
        TWalkPrinter printer(Job(), device_, PrintMode::Print);
        printer.refused = "Clark";
        EXPECT_EQ(printer.Walk(forward), expected) << (forward ? "forward" : "backward");
        EXPECT_EQ(printer.errorAtEnd, Error::None);
        EXPECT_EQ(gCurrentSearch, nullptr) << "the search of the job is current only while it prints";
    }
}

/// Opens the base part of Run to a test.
class TBeginningPrinter : public TReportPrinter {
public:
    using TReportPrinter::BeginRun;
    using TReportPrinter::RestoreSearch;
    using TReportPrinter::TReportPrinter;
};

// The search is run again only when it is stale and the report is not of selected entries. A stale
// selection stays as it is and also stays marked stale, because running the search would replace
// what the user picked.
TEST_F(ReportPrinterTest, GivesTheSearchItsReportsFilterAndRunsItAgainOnlyWhenStale)
{
    const auto add = [](std::string_view last) {
        return AddEntry(EntryType::Address, "", [&](EntryBuffers& buffers) {
            buffers.address = EmptyAddress();
            buffers.address.last = last;
        });
    };
    const RecordId chosen = add("Chosen");
    const RecordId other = add("Other");
    ASSERT_NE(chosen, 0U);
    ASSERT_NE(other, 0U);

    // The result set holds only the chosen entry, as the selection leaves it; running the search again puts
    // the other one in.
    const struct {
        ReportKind kind;
        WhichEntries which;
        bool stale;
        FilterKind filter;
        bool rerun;
    } cases[] = {
        {ReportKind::Daily, WhichEntries::All, true, FilterKind::General, true},
        {ReportKind::Weekly, WhichEntries::All, false, FilterKind::AllButMessages, false},
        {ReportKind::Monthly, WhichEntries::AllApplicable, true, FilterKind::AllButMessages, true},
        {ReportKind::GlobalList, WhichEntries::DateRange, true, FilterKind::GlobalList, true},
        {ReportKind::AddressList, WhichEntries::Selected, true, FilterKind::General, false},
        {ReportKind::Labels, WhichEntries::Selected, false, FilterKind::General, false},
    };
    for (const auto& [kind, which, stale, filter, rerun] : cases) {
        const std::string what{ReportKindName(kind)};
        Job().kind = kind;
        Job().which = which;
        Job().searchStale = stale;
        Job().search.result = TEntryBitmap{};
        // One of the two entries is put in by hand. Whether the other turns up after BeginRun
        // shows if the search was run, with no need to watch the call itself.
        Job().search.result.Add(static_cast<int>(chosen));
        TBeginningPrinter printer(Job(), device_, PrintMode::Print);
        printer.BeginRun();
        EXPECT_EQ(Job().search.filter.Kind(), filter) << what;
        EXPECT_EQ(gCurrentSearch, &Job().search) << what << ": the job's search is the current one";
        EXPECT_TRUE(Job().search.result.Has(static_cast<int>(chosen))) << what;
        EXPECT_EQ(Job().search.result.Has(static_cast<int>(other)), rerun) << what;
        // Running the search clears the mark. For the stale selected case this expects true &&
        // !false, so the mark remains.
        EXPECT_EQ(Job().searchStale, stale && !rerun) << what;
        printer.RestoreSearch();
        EXPECT_EQ(gCurrentSearch, nullptr) << what;
    }
}

// Checks the class chosen for each kind as well as its starting state: a day for the calendar
// kinds, no day for the rest, and page number 0.
TEST_F(ReportPrinterTest, MakesThePrinterOfEachKind)
{
    const struct {
        ReportKind kind;
        // A type_info cannot be copied, so the table holds references. The objects live as long as
        // the program.
        const std::type_info& printer;
    } cases[] = {
        {ReportKind::Daily, typeid(TDailyReportPrinter)},
        {ReportKind::Weekly, typeid(TCalendarReportPrinter)},
        {ReportKind::Monthly, typeid(TCalendarReportPrinter)},
        {ReportKind::AddressBook, typeid(TAddressReportPrinter)},
        {ReportKind::PhoneBook, typeid(TAddressReportPrinter)},
        {ReportKind::Labels, typeid(TLabelReportPrinter)},
        {ReportKind::Envelopes, typeid(TEnvelopeReportPrinter)},
        {ReportKind::RotaryCards, typeid(TLabelReportPrinter)},
        {ReportKind::ScheduleList, typeid(TListReportPrinter)},
        {ReportKind::TaskList, typeid(TListReportPrinter)},
        {ReportKind::NotesList, typeid(TListReportPrinter)},
        {ReportKind::AddressList, typeid(TListReportPrinter)},
        {ReportKind::MessagesList, typeid(TListReportPrinter)},
        {ReportKind::GlobalList, typeid(TListReportPrinter)},
        {ReportKind::MailMerge, typeid(TListReportPrinter)},
        {ReportKind::WordProcessorMerge, typeid(TListReportPrinter)},
    };
    for (const auto& [kind, type] : cases) {
        Job().kind = kind;
        Job().from = PackedDateTime{2031, 3, 12, kNoTime};
        Job().to = Job().from;
        const auto printer = MakeReportPrinter(Job(), device_, PrintMode::Print);
        ASSERT_NE(printer, nullptr) << ReportKindName(kind);
        // For a reference to a polymorphic object, typeid gives the class of the object itself, so
        // this tells which derived printer was made.
        const TReportPrinter& made = *printer;
        EXPECT_EQ(typeid(made), type) << ReportKindName(kind);
        // Depends on the order of the enumeration: daily, weekly and monthly must stay ahead of
        // the other kinds. A kind inserted before Monthly would be expected to have a day.
        const bool printsDays = kind <= ReportKind::Monthly;
        EXPECT_EQ(printer->day.IsDated(), printsDays) << ReportKindName(kind);
        if (printsDays) {
            EXPECT_EQ(printer->day.DateOnly(), Job().from.DateOnly()) << ReportKindName(kind);
        }
        EXPECT_EQ(printer->PageNumber(), 0) << ReportKindName(kind);
    }
}

// Starts from the plain sandbox and not from the address report fixture, because the test sets up
// a network with members and opens the database as one of them before it builds its own job.
class ReportPrinterRightsTest : public TSandbox {
protected:
    std::optional<TWorkstation> station_{std::in_place, directory_};
    TTestPrintDevice device_;
};

TEST_F(ReportPrinterRightsTest, PrintsNoSelectedEntryThatTheMemberMayNotView)
{
    // Ann's private entry may still be in Bob's selection, from before she took his right to view it.
    ASSERT_TRUE(station_->CreateNetwork({"ANN", "BOB"}));
    const auto add = [](std::string_view last, bool everyoneViews) {
        return AddEntry(EntryType::Address, "", [&](EntryBuffers& buffers) {
            buffers.address = EmptyAddress();
            buffers.address.last = last;
            // Only the right for everyone to view differs between the two entries. The other
            // rights are cleared, so that none of them can make the hidden entry visible.
            buffers.header.rights.Set(Right::EveryoneViews, everyoneViews);
            buffers.header.rights.Clear({Right::EveryoneModifies, Right::ViewShared, Right::ModifyShared});
        });
    };
    const RecordId shown = add("Open", true);
    const RecordId hidden = add("Private", false);
    ASSERT_NE(shown, 0U);
    ASSERT_NE(hidden, 0U);
    ASSERT_TRUE(station_->OpenAs("BOB"));

    // The job is made after the second member has opened the database, so the walk runs with that
    // member's rights.
    PrintJob job(gDatabase);
    job.which = WhichEntries::Selected;
    job.search.result.Add(static_cast<int>(shown));
    // The hidden entry is in the result set itself, and a selection is not searched again. It can
    // therefore be held back only when the walk asks IncludeEntry of the base about it.
    job.search.result.Add(static_cast<int>(hidden));
    TWalkPrinter printer(job, device_, PrintMode::Print);
    EXPECT_EQ(printer.Walk(true), std::vector<std::string>{"Open"});
}

}  // namespace
}  // namespace qv::test
