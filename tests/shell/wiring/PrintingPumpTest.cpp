#include "WiredFrame.h"
#include "entries/Now.h"
#include "printing/PrintJob.h"
#include "printing/ReportPrinter.h"
#include "printing/ui/PrintPreview.h"
#include "printing/ui/PrintRun.h"
#include "printing/ui/PrintingDialog.h"
#include "shell/app/MainTimer.h"
#include "shell/app/PrintWiring.h"
#include "storage/Scoped.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/pane/ViewPane.h"

#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv {
namespace {

/// The program's "Printing..." window, which the test looks past at each page that the report reaches: once
/// before the window pumps the events, and once after.
class TWatchedProgress : public TPrintProgress {
public:
    using Look = std::function<void(int page, bool pumped)>;

    TWatchedProgress(QWidget* parent, Look look) : window_(parent), look_(std::move(look)) { window_.show(); }

    void ShowPage(int page) override
    {
        look_(page, false);
        QTest::qSleep(TPrintingDialog::kPumpMilliseconds + 5);  // so that every page pumps
        window_.ShowPage(page);
        look_(page, true);
    }
    bool Cancelled() override { return window_.Cancelled(); }

private:
    TPrintingDialog window_;
    Look look_;
};

/// A PDF file for the printer, and the watched window.
class TPumpPrompts : public TPrintPrompts {
public:
    TPumpPrompts(QWidget* parent, std::string file, TWatchedProgress::Look look)
        : parent_(parent), file_(std::move(file)), look_(std::move(look))
    {
    }

    bool ChoosePrinter(PrintChoices& choices) override
    {
        choices.printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
        choices.outputFile = file_;
        return true;
    }
    std::optional<std::string> AskOutputFile() override { return file_; }
    std::unique_ptr<TPrintProgress> ShowProgress() override
    {
        return std::make_unique<TWatchedProgress>(parent_, look_);
    }

private:
    QWidget* parent_;
    std::string file_;
    TWatchedProgress::Look look_;
};

class PrintingPump : public TOpenDatabaseTest {};

// The report printers end their pages in the middle of an index walk; what the window lets in there must not
// read the database: a pane that has to read its page again, and the main timer's new day, wait until the
// report is out.
TEST_F(PrintingPump, LetsNoViewAndNoTimerIntoTheDatabaseWhileTheReportIsLaidOut)
{
    for (const char* task : {"Call the printer's service", "Order paper", "File the invoices"})
        ASSERT_NE(AddEntry(EntryType::Task, task), 0U);
    const test::TWiredFrame wired;
    ASSERT_TRUE(wired.IsActive());
    TViewWindow& view = wired.Open(CommandId::TaskList);
    auto* pane = view.findChild<TViewPane*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->IsCacheValid(); }, 5000));

    TMainTimer timer(gDatabase, nullptr, std::chrono::milliseconds(5));
    int newDays = 0;
    QObject::connect(&timer, &TMainTimer::NewDay, [&] { ++newDays; });
    const TScopedValue yesterday(gNow, AddDays(GetPackedNow(), -1));

    int pages = 0;
    bool invalidated = false;
    bool paneRead = false;
    auto look = [&](int page, bool pumped) {
        if (page == 1 && !pumped) {
            // As when the frame is made smaller: the pane's page must be read again.
            pane->resize(pane->width(), pane->height() - 20);
            invalidated = !pane->IsCacheValid();
        }
        if (pumped) {
            ++pages;
            paneRead = paneRead || pane->IsCacheValid();
        }
    };
    PrintJob job(gDatabase);
    job.kind = ReportKind::Daily;
    job.font.points = 10;
    job.from = gNow.DateOnly();
    job.to = AddDays(job.from, 9);
    TPumpPrompts prompts(&*wired, Path("pump.pdf"), look);
    timer.Start();

    EXPECT_EQ(PrintReport(job, prompts), PrintOutcome::Printed);

    EXPECT_GE(pages, 10);
    EXPECT_TRUE(invalidated);
    EXPECT_FALSE(paneRead) << "a pane read its page while the report held the index";
    EXPECT_EQ(newDays, 0);
    // Once the report is out, both come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->IsCacheValid(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return newDays > 0; }, 5000));
    timer.Stop();
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class PrintPreviewInTheFrame : public TOpenDatabaseTest {};

// The preview is the frame's child: when the program ends with it open, it goes with the frame, whose menus
// are gone by then.
TEST_F(PrintPreviewInTheFrame, GoesWithTheFrameThatItGreys)
{
    auto wired = std::make_unique<test::TWiredFrame>();
    ASSERT_TRUE(wired->IsActive());
    auto job = MakePrintJob(nullptr, ReportKind::Labels);
    job->form = FormLayout{.data = {.labelHeight = 1000,
                                    .labelWidth = 2625,
                                    .across = 3,
                                    .down = 10,
                                    .firstColumn = 1,
                                    .firstRow = 1}};
    job->printer = PrinterChoice{kPdfDevice, {}, DeviceMode{}};
    auto* preview = new TPrintPreviewDialog(std::move(job), &**wired);
    ASSERT_TRUE(preview->HasPrinter());
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_FALSE((*wired)->Popup(0)->menuAction()->isEnabled());

    wired.reset();

    EXPECT_EQ(OpenPreview(), nullptr);
}

}  // namespace
}  // namespace qv
