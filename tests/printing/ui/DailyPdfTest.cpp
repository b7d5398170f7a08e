/*
 * Prints Daily reports through the complete print run into PDF files and checks what can be read
 * back from them. Each test gets a workstation with its own database in the sandbox, adds entries
 * or sets the preferences it needs, fills in a job and prints it with prepared answers in place of
 * dialogs. The first two tests look for words in the extracted text and count sheets. The last one
 * also reads where each word lies and compares that with the paper and with the page it belongs
 * to, for six page sizes. Entries and preferences have to be in place before printing.
 */
#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "printing/options/PrintOptions.h"
#include "printing/ui/PdfText.h"
#include "printing/ui/PrintFixture.h"
#include "storage/Text.h"
#include "storage/userdef/Preferences.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A Daily page on the printer that writes PDF files, read back with poppler's pdftotext.

namespace qv {
namespace {

class DailyPdf : public TSandbox {
protected:
    void SetUp() override
    {
        // Comes before anything that uses gDatabase or adds an entry.
        station_.emplace(directory_);
        ASSERT_TRUE(station_->CreateSingleUser());
        // Minutes after midnight. These hours give the page the "8AM" and "5PM" that the first
        // test looks for.
        gPreferences.businessDayStart = 8 * 60;
        gPreferences.businessDayEnd = 17 * 60;
    }

    // Closes the workstation while the sandbox directory it works in still exists.
    void TearDown() override { station_.reset(); }

    /// Prints the job to `file` on the PDF printer, as the Print command does; the number of sheets, or -1
    /// when the run did not print.
    static int Print(PrintJob& job, const std::string& file)
    {
        test::TTestPrompts prompts;
        // Stands in for the user's choice of an output file.
        prompts.answer.outputFile = file;
        if (PrintReport(job, prompts) != PrintOutcome::Printed)
            return -1;
        // Counts PDF pages, which are sheets of paper: several small planner pages on one sheet
        // count once. If the count can't be read the result is 0, which differs from the -1 of a
        // run that did not print.
        const std::string pages = test::PdfInfo(file, QStringLiteral("Pages"));
        return pages.empty() ? 0 : std::stoi(pages);
    }

    // Page 0 means the whole file; another number is passed as both first and last page. The final
    // "-" sends the text to standard output. If the tool fails the result is empty, so a search
    // for an expected word fails and shows it.
    static std::string TextOf(const std::string& file, int page = 0)
    {
        std::vector<std::string> arguments{"-layout"};
        if (page > 0)
            arguments.insert(arguments.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
        arguments.insert(arguments.end(), {file, "-"});
        return test::RunPdfTool("pdftotext", arguments).value_or(std::string());
    }

    std::optional<TWorkstation> station_;
};

TEST_F(DailyPdf, APageShowsTheDayItsSectionsAndItsEntries)
{
    const PackedDateTime day = AddDays(kTestNow.DateOnly(), 1);
    ASSERT_NE(AddEntry(EntryType::Schedule, "Budget review with the board",
                       [&](EntryBuffers& meeting) {
                           meeting.header.mainDate = day.WithMinute(9 * 60);
                           // 90 minutes from 9:00 give the "9:00am-10:30am" expected below.
                           meeting.header.schedule.end = ScheduleFields::EndAfter(90);
                       }),
              0U);
    // A task has a day but no time of day, hence kNoTime.
    ASSERT_NE(AddEntry(EntryType::Task, "Order paper for the printer",
                       [&](EntryBuffers& task) { task.header.mainDate = day.WithMinute(kNoTime); }),
              0U);

    PrintJob job(gDatabase);
    job.kind = ReportKind::Daily;
    job.from = job.to = day;
    job.title = "Planner of Ann";
    const std::string file = Path("daily.pdf");
    ASSERT_EQ(Print(job, file), 1);

    const std::string text = TextOf(file);
    for (const char* expected :
         {"Thursday", "13", "March", "2031", "Schedule", "To Do", "Upcoming", "9:00am-10:30am",
          "Budget review with the board", "Order paper for the printer", "Planner of Ann", "8AM", "5PM"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The entry has to stand after its section's heading in reading order, not merely somewhere on
    // the page.
    EXPECT_LT(text.find("Schedule"), text.find("Budget review"));
}

TEST_F(DailyPdf, SmallPagesShareASheet)
{
    const PackedDateTime day = AddDays(kTestNow.DateOnly(), 1);
    PrintJob job(gDatabase);
    job.kind = ReportKind::Daily;
    job.from = day;
    // Three days of two pages each make six pages; four fill the first sheet and two go on the
    // second.
    job.to = AddDays(day, 2);
    job.pageSize = static_cast<int>(PageSize::Small);
    job.severalPerSheet = true;
    job.font.points = 8;
    // Three hours in place of the nine from SetUp. The sheet count below relies on a day's grid
    // fitting on one small page.
    gPreferences.businessDayStart = 9 * 60;
    gPreferences.businessDayEnd = 12 * 60;
    const std::string file = Path("small.pdf");
    // A day's grid and its To Do take a page each, so the first sheet holds two days.
    ASSERT_EQ(Print(job, file), 2);
    const std::string text = TextOf(file, 1);
    for (const char* expected : {"Thursday", "Friday", "Schedule", "To Do", "February", "March", "August"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The third day belongs on the second sheet. This check would also pass on empty text, so it
    // means something only together with the searches above.
    EXPECT_EQ(text.find("Saturday"), std::string::npos);
}

// A full day, today, on every page size of Letter paper through the print run: every entry is there, every
// word lies on the paper, and none runs past the right edge of its page's body, where the player would cut it
// off. When QV_KEEP_PRINTS names a directory, the PDF files are kept there, for a look at the pages.
TEST_F(DailyPdf, EveryPageSizeHoldsTheWholeDayInsideItsPages)
{
    const PackedDateTime today = kTestNow.DateOnly();
    const auto meeting = [&](int start, int minutes, std::string_view text) {
        EXPECT_NE(AddEntry(EntryType::Schedule, text,
                           [&](EntryBuffers& entry) {
                               entry.header.mainDate = today.WithMinute(start);
                               entry.header.schedule.end = ScheduleFields::EndAfter(minutes);
                           }),
                  0U);
    };
    // Notice is in days before the due day; 0 leaves the entry without any.
    const auto task = [&](PackedDateTime due, std::string_view text, int notice = 0) {
        EXPECT_NE(AddEntry(EntryType::Task, text,
                           [&](EntryBuffers& entry) {
                               entry.header.mainDate = due.WithMinute(kNoTime);
                               if (notice > 0)
                                   entry.header.advanceNotice = AdvanceNotice(notice, DateUnit::Days);
                           }),
                  0U);
    };
    // Starts before the business day does, as the dinner at 19:00 starts after its end; both must
    // still be printed.
    meeting(7 * 60, 30, "Early run along the river");
    meeting(8 * 60, 30, "Staff meeting");
    meeting(9 * 60, 90,
            "Budget review with the board of directors and the auditors, who asked for the full quarterly "
            "figures to be printed, bound and sent to every member a week before");
    // Runs from 9:30 to 10:00, inside the review from 9:00 to 10:30, so the two have to share the
    // same hours of the grid.
    meeting(9 * 60 + 30, 30, "Call with the paper supplier");
    meeting(14 * 60 + 15, 150, "Workshop on the new planner pages");
    meeting(19 * 60, 120, "Dinner at the Harbour Grill");
    task(today, "Renew the insurance of the delivery van before the end of the month, and ask whether the "
                "trailer is covered too");
    // Has no blank after "Read", so it can fit a narrow column only by being broken inside the
    // word.
    task(today, "Read https://example.com/a/very/long/address/that/does/not/break/anywhere/at/all/ever");
    // Due in 5 days with 7 days' notice, so the notice began two days ago and the task belongs
    // under Upcoming today.
    task(AddDays(today, 5), "Prepare the annual report", 7);
    task(today, "Agenda:\tbudget\tstaff\tpaper\tthe fair in April\tthe van");
    // Ten days past due, which puts it under Overdue.
    task(AddDays(today, -10), "Send the signed contract back to Mr Quill");
    // Single words, because a narrow page may break a phrase over two lines.
    const std::vector<std::string> expected = {
        "Schedule", "Early",    "Staff",  "directors", "supplier", "Workshop", "Harbour",   "Do",
        "trailer",  "Upcoming", "annual", "Overdue",   "Quill",    "Planner",  "Wednesday", "April"};

    /// The width of each page size's logical page and its right margin, in tenths of a millimetre, and how
    /// high the pages reach on the sheet: below them may stand the row of calendars.
    const struct {
        PageSize size;
        int pageWidth;
        int rightMargin;
        int pagesHeight;
    } sizes[] = {
        {PageSize::Full, 2159, 120, 2794},        {PageSize::Medium, 1397, 77, 2159},
        {PageSize::MediumPreCut, 1397, 77, 2159}, {PageSize::Small, 930, 70, 1714},
        {PageSize::SmallPreCut, 930, 70, 1714},   {PageSize::Pocket, 719, 70, 2540},
    };
    // An inch is 72 points or 254 tenths of a millimetre, so Letter's width of 612 points gives
    // 2159, the Full page's width below.
    constexpr double kTenthsPerPoint = 254.0 / 72.0;
    constexpr double kLeastEdge = 11;  ///< points, about 4 mm: the header and the calendars come nearest
    const char* keep = std::getenv("QV_KEEP_PRINTS");
    for (const auto& [size, pageWidth, rightMargin, pagesHeight] : sizes) {
        PrintJob job(gDatabase);
        job.kind = ReportKind::Daily;
        job.from = job.to = today;
        job.title = "Planner of Ann";
        ApplyPlainPageSize(job, static_cast<int>(size));
        job.printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        const std::string name = Printf("daily-%d", static_cast<int>(size));
        const std::string file = Path(name + ".pdf");
        test::TTestPrompts prompts;
        prompts.answer.printer = job.printer;
        prompts.answer.outputFile = file;
        // Stops the test at the first size that does not print, since there would be no file to
        // read.
        ASSERT_EQ(PrintReport(job, prompts), PrintOutcome::Printed) << name;
        // An unset and an empty variable both mean that nothing is kept. Files of an earlier run
        // are overwritten; without that option the copy would fail on them.
        if (keep != nullptr && *keep != '\0') {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(file, std::string(keep) + "/" + name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        }

        const std::vector<test::PdfPage> pages = test::ReadPdfWords(file);
        ASSERT_FALSE(pages.empty()) << name;
        std::string text;
        for (const test::PdfPage& page : pages) {
            // The blank keeps the last word of one page from running into the first of the next.
            // Text is gathered over all sheets because an entry may land on any of them.
            text += page.Text() + " ";
            for (const test::PdfWord& word : page.words) {
                EXPECT_TRUE(word.xMin >= kLeastEdge && word.yMin >= kLeastEdge &&
                            word.xMax <= page.width - kLeastEdge && word.yMax <= page.height - kLeastEdge)
                    << name << ": " << word.text << " at " << word.xMin << ", " << word.yMin;
                // What lies below the pages does not follow their columns, so only the paper's
                // edges, checked above, apply to it.
                if (word.yMax * kTenthsPerPoint > pagesHeight)
                    continue;
                // Pages stand side by side from the sheet's left edge, so whole page widths give
                // the column. On Small, a word at 300 points is at 1058 tenths, and 1058 / 930
                // puts it in column 1.
                const int column = static_cast<int>(word.xMin * kTenthsPerPoint) / pageWidth;
                // In that example the limit is 2 * 930 - 70 + 1 = 1791 tenths; the added 1 allows
                // a tenth of a millimetre for rounding.
                EXPECT_LE(word.xMax * kTenthsPerPoint, (column + 1) * pageWidth - rightMargin + 1)
                    << name << ": " << word.text;
            }
        }
        for (const std::string& word : expected)
            EXPECT_NE(text.find(word), std::string::npos) << name << ": " << word;
        EXPECT_NE(text.find("ever"), std::string::npos) << name << ": the end of the long address";
    }
}

}  // namespace
}  // namespace qv
