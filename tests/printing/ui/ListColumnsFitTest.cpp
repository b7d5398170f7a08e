/*
 * Runs six list reports on a PDF device, on two paper sizes, and checks where their columns land.
 * For each pair the job takes the list's defaults and gets a new device and a new printer, and the
 * page width and columns are read from that printer after its run. Titles are compared in order,
 * so a column that is lost, added or moved fails the test just as one that sticks out of the body
 * does.
 */
#include "printing/labels/ReportFixture.h"
#include "printing/list/ListReportPrinter.h"
#include "printing/settings/ReportSettings.h"
#include "printing/ui/QtPrintDevice.h"

#include <gmock/gmock.h>

// The columns that each list starts with, measured as the printer measures them: in the default font they all
// fit across a Full page of Letter and of A4 paper.

namespace qv::test {
namespace {

using testing::ElementsAreArray;

class ListColumnsFit : public TAddressReportTest {};

TEST_F(ListColumnsFit, EachListsOwnColumnsFitAFullPageOfLetterAndA4)
{
    using enum ReportKind;
    const struct {
        int paperSize;
        int width;  ///< of the paper, in tenths of a millimetre
    } papers[] = {{1, 2159}, {9, 2100}};
    const struct {
        ReportKind kind;
        std::vector<std::string> titles;
    } lists[] = {
        {ScheduleList, {"Assignee", "Date", "Begin Time", "End Time", "Category"}},
        {TaskList, {"Assignee", "Priority", "Date", "Category"}},
        {NotesList, {"Assignee", "Date", "Category"}},
        {AddressList, {"Assignee", "Name/Address", "Date", "Phone", "Category"}},
        {MessagesList, {"From/To", "Date", "Category"}},
        {GlobalList, {"Assignee", "Date", "Category"}},
    };
    for (const auto& [paperSize, width] : papers) {
        for (const auto& [kind, titles] : lists) {
            SCOPED_TRACE(std::string(ReportKindName(kind)) + " on paper " + std::to_string(paperSize));
            ApplyReportDefaults(Job(), kind);
            Job().kind = kind;
            TQtPrintDevice device(PrinterChoice{kPdfDevice, {}, DeviceMode{.paperSize = paperSize}});
            TListReportPrinter printer(Job(), device, PrintMode::Preview);
            const int result = Run(printer);
            // Either result passes: the run need not reach the end of the report, since what
            // matters here is where the columns were placed.
            EXPECT_TRUE(result == kRunDone || result == kSheetFull) << result;
            // The width may differ by up to 2 tenths of a millimetre, so Letter passes from 2157
            // to 2161.
            EXPECT_NEAR(printer.pageWidth, width, 2);

            std::vector<std::string> placed;
            for (const TListReportPrinter::PlacedColumn& column : printer.Columns()) {
                placed.push_back(column.title);
                EXPECT_GE(column.x, printer.leftMargin) << column.title;
                EXPECT_LE(column.x + column.width, printer.leftMargin + printer.bodyWidth) << column.title;
            }
            EXPECT_THAT(placed, ElementsAreArray(titles));
        }
    }
}

}  // namespace
}  // namespace qv::test
