/*
 * Runs whole print jobs through PrintReport into PDF files and reads those files back to check
 * page order, page count, document properties and text position. The fixture supplies the state
 * the runs share: the job, the prompts that stand for the Print and file dialogs, and the user
 * whose messages are collected. A test adjusts the job and the prompts' answer first, since
 * PrintReport reads both and writes the dialog's choices back into the job. The last tests leave
 * PrintReport aside and drive the real Printing window and the real Print dialog, whose event
 * loops need timers or waits to be answered.
 */
#include "printing/ui/PrintRun.h"

#include "printing/ui/PdfText.h"
#include "printing/ui/PrintFixture.h"
#include "printing/ui/PrintingDialog.h"
#include "printing/ui/QtPrintDevice.h"
#include "storage/Scoped.h"
#include "users/StatusBlock.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PrintRun : public TPrintRunTest {};

// The job covers three days with one page each, so the fronts are pages 1 and 3 and the back is
// page 2.
TEST_F(PrintRun, DoubleSidedToOneFileHoldsTheFrontsThenTheBacks)
{
    const TScopedValue<std::string> login(gStatusBlock.loginName, "ANN");
    prompts_.answer.doubleSided = true;

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    // Pages 1 and 3 are the fronts of two sheets, page 2 the back of the first.
    const std::string pdf = Path("report.pdf");
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "3");
    const std::vector<std::string> pages = ReadPdfLayout(pdf);
    ASSERT_EQ(pages.size(), 3U) << testing::PrintToString(pages);
    // The order is the point here: a run in plain report order would also give three pages, but as
    // Thursday, Friday, Saturday.
    EXPECT_THAT(pages[0], HasSubstr("Thursday"));
    EXPECT_THAT(pages[1], HasSubstr("Saturday"));
    EXPECT_THAT(pages[2], HasSubstr("Friday"));
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), "Quorvane - ANN");
    EXPECT_THAT(user_.TakeTexts(),
                ElementsAre("When the printer is finished printing 2 page(s), please turn the stack over."));
    // The job itself was not set to double-sided; the value arrives from the dialog's answer,
    // which the run stores in the job.
    EXPECT_TRUE(Job().doubleSided);
}

// The stack is turned once the front sheets are out: the odd pages, placed as many to a sheet as fit.
TEST_F(PrintRun, AsksToTurnTheStackAfterTheFrontSheets)
{
    // With five pages the odd ones are 1, 3 and 5. One to a sheet they take 3 front sheets, and
    // pages 2 and 4 add 2 backs, making 5 PDF pages. Two to a sheet they take 2 front sheets (1
    // with 3, then 5), and pages 2 and 4 share one back, making 3. The message counts front
    // sheets, not report pages.
    const struct {
        const char* name;
        PageSize size;
        int sheets;
        const char* pdfPages;
    } cases[] = {
        {"five pages, one to a sheet", PageSize::Full, 3, "5"},
        {"five pages, two to a sheet", PageSize::Medium, 2, "3"},
    };
    for (const auto& [name, size, sheets, pdfPages] : cases) {
        // Both ends of the range are printed, so adding 4 days gives five daily pages.
        Job().to = AddDays(Job().from, 4);
        Job().pageSize = static_cast<int>(size);
        Job().severalPerSheet = true;
        prompts_.answer.doubleSided = true;

        ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed) << name;

        EXPECT_THAT(user_.TakeTexts(), ElementsAre(Printf(LoadString(StringId::TurnStackOver), sheets)))
            << name;
        EXPECT_EQ(PdfInfo(Path("report.pdf"), QStringLiteral("Pages")), pdfPages) << name;
    }
}

// With a single page there is no even page, so there are no backs to print and no reason to have
// the stack turned.
TEST_F(PrintRun, OnePageOnBothSidesAsksNothingAndPrintsThePage)
{
    Job().to = Job().from;
    prompts_.answer.doubleSided = true;

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    EXPECT_THAT(ReadPdfLayout(Path("report.pdf")), ElementsAre(HasSubstr("Thursday")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(PrintRun, PlacesEachSheetOnThePaperAsItWasLaidOut)
{
    PrintLabels();

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    const std::string pdf = Path("report.pdf");
    const std::vector<std::string> pages = ReadPdfLayout(pdf);
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_THAT(pages[0], HasSubstr("Ann Adams"));
    EXPECT_THAT(pages[2], HasSubstr("Cid Cole"));
    // The label's corner lies an inch from the paper's edges (72 points), within half a millimetre.
    const std::vector<PdfPage> words = ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());
    const PdfWord* ann = words.front().Find("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_NEAR(Millimetres(ann->xMin), 25.4, 0.5);
    EXPECT_NEAR(Millimetres(ann->yMin), 25.4, 0.5);
}

// An empty report still counts as Printed, but no output file comes into being and the user is
// told nothing.
TEST_F(PrintRun, AReportWithoutPagesPrintsNoEmptySheet)
{
    Job().kind = ReportKind::Labels;
    Job().form = OneToASheet();  // and no addresses

    EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    EXPECT_FALSE(std::filesystem::exists(Path("report.pdf")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(PrintRun, StartsFromOneCopyAndTakesWhatTheDialogChose)
{
    // The 4 copies stored with the printer must not carry over into this run: the dialog is
    // offered 1, both in its own count and in the printer's mode.
    Job().printer.mode = DeviceMode{.copies = 4};
    prompts_.answer.copies = 0;  // a dialog that gives none prints one

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    ASSERT_TRUE(prompts_.offered);
    EXPECT_EQ(prompts_.offered->copies, 1);
    ASSERT_TRUE(prompts_.offered->printer.mode);
    EXPECT_EQ(prompts_.offered->printer.mode->copies, 1);
    EXPECT_EQ(Job().copies, 1);
    // The answer already names an output file, so there is nothing to ask for.
    EXPECT_EQ(prompts_.fileDialogs, 0);
    EXPECT_EQ(ReadPdfLayout(Path("report.pdf")).size(), 3U);
}

TEST_F(PrintRun, PrintsOnThePrinterAsThePrintDialogLeftIt)
{
    // What the stored choice has no place for stays as the dialog set it: here the document's creator.
    auto device = std::make_shared<TQtPrintDevice>(prompts_.answer.printer);
    device->Printer().setCreator(QStringLiteral("the Print dialog"));
    prompts_.answer.device = device;

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    EXPECT_EQ(PdfInfo(Path("report.pdf"), QStringLiteral("Creator")), "the Print dialog");
    EXPECT_EQ(PdfInfo(Path("report.pdf"), QStringLiteral("Pages")), "3");
}

TEST_F(PrintRun, APdfPrinterWithoutAFileAsksForOne)
{
    // An empty output file in the answer is what leads to the file dialog; the run then writes to
    // the path given there.
    prompts_.answer.outputFile.clear();
    prompts_.file = Path("asked.pdf");

    ASSERT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    EXPECT_EQ(prompts_.fileDialogs, 1);
    EXPECT_EQ(ReadPdfLayout(Path("asked.pdf")).size(), 3U);
}

// Whatever stops a double-sided run before its end leaves no turn-over message and no back sides; a failure
// says so and a cancel does not.
TEST_F(PrintRun, ARunThatDoesNotFinishPrintsNoBacksAndSaysWhyUnlessCancelled)
{
    // Each case changes a fresh set of prompts or the shared job through a captureless lambda,
    // which converts to the plain function pointer in the table. The expected texts are compared
    // as a whole list, so a turn-over message would fail every case.
    const struct {
        const char* name;
        void (*arrange)(TTestPrompts&, PrintJob&);
        PrintOutcome outcome;
        std::vector<std::string> told;
    } cases[] = {
        {"the Print dialog is cancelled",
         [](TTestPrompts& p, PrintJob&) { p.printerChosen = false; },
         PrintOutcome::NotStarted,
         {}},
        {"the file dialog is cancelled",
         [](TTestPrompts& p, PrintJob&) { p.answer.outputFile.clear(); },
         PrintOutcome::NotStarted,
         {}},
        {"cancelled in the Printing window at the second page",
         [](TTestPrompts& p, PrintJob&) { p.cancelAtPage = 2; },
         PrintOutcome::Cancelled,
         {}},
        {"a weekly report cancelled at its second page",
         [](TTestPrompts& p, PrintJob& job) {
             job.kind = ReportKind::Weekly;
             // This makes a range of 21 days, long enough for a weekly report to have the second
             // page at which it is cancelled.
             job.to = AddDays(job.from, 20);
             p.cancelAtPage = 2;
         },
         PrintOutcome::Cancelled,
         {}},
        {"the printer does not start",
         [](TTestPrompts& p, PrintJob&) { p.answer.outputFile = "/nonexistent/report.pdf"; },
         PrintOutcome::Failed,
         {"Printing could not start on PDF."}},
        {"the page holds no line",
         [](TTestPrompts&, PrintJob& job) { job.font.points = 900; },
         PrintOutcome::Failed,
         {LoadString(StringId::ReportNoRoomForLine)}},
    };
    for (const auto& [name, arrange, outcome, told] : cases) {
        // Clearing the file first makes the check at the end of the loop speak for this case
        // alone.
        std::filesystem::remove(Path("report.pdf"));
        TTestPrompts prompts;
        prompts.answer = prompts_.answer;
        prompts.answer.doubleSided = true;
        // The job outlives the loop pass, and some cases change its kind, range or font, so all
        // three are set again before the next change is applied.
        Job().kind = ReportKind::Daily;
        Job().to = AddDays(Job().from, 2);
        Job().font.points = 10;
        arrange(prompts, Job());

        EXPECT_EQ(PrintReport(Job(), prompts), outcome) << name;

        EXPECT_EQ(user_.TakeTexts(), told) << name;
        EXPECT_FALSE(std::filesystem::exists(Path("report.pdf"))) << name;
    }
}

TEST_F(PrintRun, AWordProcessorMergeWritesTheDataFileAndStartsTheProgramWithoutAPrintDialog)
{
    PrintLabels();
    const std::string recorded = Path("started.txt");
    const std::string program = Path("processor");
    {
        // The inner block closes the stream before the script is started. This flushes its text,
        // and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(program);
        // The script writes its arguments to a ".part" file and then renames it. The final name
        // therefore appears only once the content is complete, and the wait below cannot read a
        // half-written file.
        script << "#!/bin/sh\necho \"$@\" > \"" << recorded << ".part\"\nmv \"" << recorded << ".part\" \""
               << recorded << "\"\n";
    }
    // A newly written file has no execute permission, and the script is started as a program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Job().kind = ReportKind::WordProcessorMerge;
    Job().form.reset();
    Job().wordProcessor = WordProcessor{"Writer", program, "--merge", ""};

    EXPECT_EQ(PrintReport(Job(), prompts_), PrintOutcome::Printed);

    EXPECT_EQ(prompts_.printDialogs, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("address.dat")));
    // The program runs as a process of its own, so its file may appear only after PrintReport has
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(recorded); }, 5000));
    std::ifstream started(recorded);
    std::string arguments;
    std::getline(started, arguments);
    EXPECT_EQ(arguments, "--merge");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST(PrintingWindow, ShowsThePageReachedAndCancelStopsTheRun)
{
    TPrintingDialog window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_TRUE(window.isModal());  // only it takes input while the report prints
    window.ShowPage(3);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("page"))->text(), QStringLiteral("Printing Page 3"));
    EXPECT_FALSE(window.Cancelled());

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);

    EXPECT_TRUE(window.Cancelled());
    EXPECT_FALSE(window.isVisible());
}

// The window pumps in the middle of the report's index walk: another window's timer, or the socket on which
// notices come, would enter the database there. They wait for the end of the pump and are not lost.
TEST(PrintingWindow, HoldsBackOtherTimersAndSocketsUntilItsPumpIsOver)
{
    TPrintingDialog window(nullptr);
    window.show();
    // Owns the timer and the notifier, which keeps both outside the window's own objects. It is
    // declared before them so that they are destroyed first and detach from it; in the other order
    // it would delete objects that live on the stack.
    QObject elsewhere;
    int ticks = 0;
    QTimer timer(&elsewhere);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    int notices = 0;
    int pipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipe), 0);
    // The byte is in the pipe before the pumping starts, so the notifier is ready to fire
    // throughout.
    ASSERT_EQ(::write(pipe[1], "n", 1), 1);
    QSocketNotifier notifier(pipe[0], QSocketNotifier::Read, &elsewhere);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char notice = 0;
        // Reading the byte empties the pipe. Left there, it would keep the descriptor readable and
        // the notifier would fire again and again.
        notices += static_cast<int>(::read(pipe[0], &notice, 1));
    });
    // A zero interval makes the timer due on every pass of an event loop, so any pump that let it
    // through would show in the count.
    timer.start(0);

    for (int page = 2; page <= 4; ++page) {
        // qSleep serves no events, unlike qWait, which would run the timer and the notifier itself
        // and spoil the zero counts below. The extra 5 milliseconds take the pause past the pump
        // interval.
        QTest::qSleep(TPrintingDialog::kPumpMilliseconds + 5);
        window.ShowPage(page);
        EXPECT_FALSE(window.Cancelled());
    }
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("page"))->text(), QStringLiteral("Printing Page 4"));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(notices, 0);

    // An ordinary event loop runs here, so the timer ticks and the notice held back arrives
    // exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0 && notices == 1; }, 2000));
    ::close(pipe[0]);
    ::close(pipe[1]);
}

TEST(PrintDialog, OffersDoubleSidedAndTakesThePrinterCopiesAndSides)
{
    PrintChoices choices{
        PrinterChoice{kPdfDevice, {}, DeviceMode{.defaultSource = kManualFeed}}, 1, false, {}};
    bool boxFound = false;
    QTimer answer;
    // ChoosePrinter blocks in the dialog's own event loop, so the answer has to come from a timer
    // firing inside it. Until the Print dialog is the active modal widget, the handler returns and
    // tries again 20 milliseconds later.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("doubleSided"))) {
            boxFound = box->text() == QStringLiteral("&Double Sided");
            box->setChecked(true);
        }
        dialog->accept();
    });
    answer.start(20);

    ASSERT_TRUE(QtPrintPrompts(nullptr)->ChoosePrinter(choices));

    EXPECT_TRUE(boxFound);
    EXPECT_TRUE(choices.doubleSided);
    EXPECT_EQ(choices.copies, 1);
    // Where printers are installed the dialog may settle on one of them, so the PDF device is
    // expected only where there are none.
    if (!PrintersInstalled()) {
        EXPECT_EQ(choices.printer.device, kPdfDevice);
    }
    ASSERT_TRUE(choices.printer.mode);
    EXPECT_EQ(choices.printer.mode->defaultSource, kManualFeed);  // the bin as stored: no bins are listed
    // The run prints on the dialog's printer, whose mode is the one chosen.
    ASSERT_TRUE(choices.device);
    EXPECT_EQ(choices.device->Mode().defaultSource, kManualFeed);
    // Holds in either case: the device writes a file exactly when the PDF device was chosen.
    EXPECT_EQ(choices.device->WritesFile(), choices.printer.device == kPdfDevice);
}

}  // namespace
}  // namespace qv::test
