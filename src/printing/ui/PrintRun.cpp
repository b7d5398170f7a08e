#include "printing/ui/PrintRun.h"

#include "platform/Paths.h"
#include "printing/PrintJob.h"
#include "printing/ReportPrinter.h"
#include "printing/merge/MailMerge.h"
#include "printing/ui/PrintingDialog.h"
#include "printing/ui/QtPrintDevice.h"
#include "printing/ui/SheetPlayer.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "users/StatusBlock.h"
#include "widgets/HelpDialog.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace qv {
namespace {

/// Tells the "Printing..." window what the report printer does, once the window is up; the printer is
/// built before it.
class TProgressRelay : public TPrintProgress {
public:
    void ShowPage(int page) override
    {
        if (window_ != nullptr)
            window_->ShowPage(page);
    }
    bool Cancelled() override { return window_ != nullptr && window_->Cancelled(); }

    void Attach(TPrintProgress* window) { window_ = window; }

private:
    TPrintProgress* window_ = nullptr;
};

/// What a run tells the user when it fails, with what went wrong on the way when that is known.
std::string FailureText(StringId text, const std::string& device)
{
    std::string message = Printf(LoadString(text), device.c_str());
    if (const Error error = std::exchange(ErrorCode, Error::None); error != Error::None)
        message += Printf("\n\n%s", std::string(DescribeError(error)).c_str());
    return message;
}

/// One run of a job whose printer has been chosen: lay out, give the entries back, then play.
class TPrintRun {
public:
    TPrintRun(PrintJob& job, const PrintChoices& choices, TPrintPrompts& prompts)
        : job_(job), choices_(choices), prompts_(prompts),
          device_(choices.device ? choices.device : std::make_shared<TQtPrintDevice>(job.printer))
    {
    }

    PrintOutcome Run()
    {
        ErrorCode = Error::None;  // what the run finds wrong is what it reports
        PrintOutcome outcome = PrintOutcome::NotStarted;
        if (!LayOutPages()) {
            outcome = PrintOutcome::Failed;
        } else if (ChooseOutputFile()) {
            std::unique_ptr<TPrintProgress> window = prompts_.ShowProgress();
            relay_.Attach(window.get());
            outcome = RunReport() ? PlayReport() : outcome_;
            relay_.Attach(nullptr);
        }
        // The "Printing..." window has gone before the failure is told.
        if (failure_)
            ShowMessage(*failure_, Severity::Warning, kProgramCaption);
        return outcome;
    }

private:
    bool LayOutPages()
    {
        device_->Printer().setCopyCount(std::max(job_.copies, 1));
        // Both sides by hand need each sheet's copies together, so that the backs meet their fronts when
        // the stack comes round.
        if (job_.doubleSided)
            device_->Printer().setCollateCopies(false);
        printer_ = MakeMeasuredPrinter(job_, *device_, PrintMode::Print, &relay_);
        if (printer_)
            return true;
        return Fail(StringId::PrintRunFailed);
    }

    bool ChooseOutputFile()
    {
        if (!device_->WritesFile())
            return true;
        std::optional<std::string> file = choices_.outputFile;
        if (file->empty())
            file = prompts_.AskOutputFile();
        if (!file || file->empty())
            return false;
        device_->Printer().setOutputFileName(FromPath(*file));
        return true;
    }

    /// Lays the whole report out into its recordings, and lets go of the entries.
    bool RunReport()
    {
        const std::uint64_t boxesBefore = gMessageQueue.BoxesGiven();
        const int result = printer_->Run();
        pages_ = printer_->PageNumber();
        output_ = std::move(printer_->Output());
        printer_.reset();
        if (result == kRunCancelled || relay_.Cancelled()) {
            outcome_ = PrintOutcome::Cancelled;
            return false;
        }
        if (result != kRunDone) {
            outcome_ = PrintOutcome::Failed;
            // A printer that has told the user why it stops has said all there is to say.
            if (gMessageQueue.BoxesGiven() != boxesBefore) {
                ErrorCode = Error::None;
                return false;
            }
            return Fail(StringId::PrintRunFailed);
        }
        return true;
    }

    PrintOutcome PlayReport()
    {
        if (output_.fronts.Sheets().empty())
            return PrintOutcome::Printed;  // a report without a page starts no document: no empty sheet comes
                                           // out
        device_->Printer().setDocName(FromAnsi(PrintDocumentName()));
        if (!BeginDocument())
            return PrintOutcome::Failed;
        if (const PrintOutcome fronts = PlaySheets(output_.fronts.Sheets()); fronts != PrintOutcome::Printed)
            return fronts;
        if (job_.doubleSided && pages_ > 1 && !output_.backs.Sheets().empty()) {
            // A printer prints the fronts as a job of their own, so that the stack is out before it is
            // turned; a file holds the backs after the fronts.
            if (!device_->WritesFile() && !EndDocument())
                return PrintOutcome::Failed;
            const int frontSheets =
                std::max(static_cast<int>(output_.fronts.Sheets().size()), 1) * PrintedCopies();
            ShowMessage(Printf(LoadString(StringId::TurnStackOver), frontSheets), Severity::Notice,
                        kProgramCaption);
            if (!device_->WritesFile() && !BeginDocument())
                return PrintOutcome::Failed;
            if (const PrintOutcome backs = PlaySheets(output_.backs.Sheets()); backs != PrintOutcome::Printed)
                return backs;
        }
        return EndDocument() ? PrintOutcome::Printed : PrintOutcome::Failed;
    }

    /// A printer prints each sheet as many times as the job asks; a file holds one copy.
    int PrintedCopies() const { return device_->WritesFile() ? 1 : std::max(job_.copies, 1); }

    bool EndDocument()
    {
        if (painter_.end() && device_->Printer().printerState() != QPrinter::Error)
            return true;
        return Fail(StringId::PrintRunFailed);
    }

    bool BeginDocument()
    {
        if (!painter_.begin(&device_->Printer()))
            return Fail(StringId::PrintStartFailed);
        UseTenthsOfMillimetre(painter_, device_->Printer().resolution());
        firstSheet_ = true;
        return true;
    }

    bool NewSheet()
    {
        if (device_->Printer().newPage())
            return true;
        Abandon();
        return Fail(StringId::PrintRunFailed);
    }

    /// Notes the failure, which the run tells once its window has gone.
    bool Fail(StringId text)
    {
        if (!failure_)
            failure_ = FailureText(text, device_->DeviceName());
        return false;
    }

    /// Drops the job: a printer is told to discard it, and what a file holds of it is removed.
    void Abandon()
    {
        QPrinter& printer = device_->Printer();
        printer.abort();
        if (painter_.isActive())
            painter_.end();
        if (device_->WritesFile())
            (void)RemoveFile(ToPath(printer.outputFileName()));
    }

    PrintOutcome PlaySheets(const std::vector<Sheet>& sheets)
    {
        for (const Sheet& sheet : sheets) {
            if (relay_.Cancelled()) {
                Abandon();
                return PrintOutcome::Cancelled;
            }
            if (!firstSheet_ && !NewSheet())
                return PrintOutcome::Failed;
            firstSheet_ = false;
            painter_.save();
            PlaySheet(painter_, sheet);
            painter_.restore();
        }
        return PrintOutcome::Printed;
    }

    PrintJob& job_;
    const PrintChoices& choices_;
    TPrintPrompts& prompts_;
    std::shared_ptr<TQtPrintDevice> device_;
    TProgressRelay relay_;
    std::unique_ptr<TReportPrinter> printer_;
    PrintOutput output_;
    int pages_ = 0;
    PrintOutcome outcome_ = PrintOutcome::Printed;
    QPainter painter_;
    bool firstSheet_ = true;
    std::optional<std::string> failure_;
};

/// The Print dialog with its "Double Sided" box, the file dialog and the "Printing..." window.
class TQtPrintPrompts : public TPrintPrompts {
public:
    explicit TQtPrintPrompts(QWidget* parent) : parent_(parent) {}

    bool ChoosePrinter(PrintChoices& choices) override
    {
        auto device = std::make_shared<TQtPrintDevice>(choices.printer);
        QPrinter& printer = device->Printer();
        printer.setCopyCount(std::max(choices.copies, 1));
        printer.setDocName(FromAnsi(PrintDocumentName()));  // which names the file that it offers
        QPrintDialog dialog(&printer, parent_);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                          QAbstractPrintDialog::PrintCollateCopies);
        auto* sides = new QWidget;
        sides->setWindowTitle(FromAnsi(kProgramCaption));
        auto* doubleSided = Named(new QCheckBox(LoadText(StringId::DoubleSided)), "doubleSided");
        doubleSided->setChecked(choices.doubleSided);
        auto* layout = new QVBoxLayout(sides);
        layout->addWidget(doubleSided);
        layout->addStretch();
        dialog.setOptionTabs({sides});
        if (dialog.exec() != QDialog::Accepted)
            return false;

        choices.doubleSided = doubleSided->isChecked();
        choices.copies = std::max(printer.copyCount(), 1);
        // The printing system lists no bins: the stored one is kept.
        const std::optional<DeviceMode> earlier = choices.printer.mode;
        DeviceMode mode = ModeOfPrinter(printer);
        if (earlier)
            mode.defaultSource = earlier->defaultSource;
        choices.printer.mode = mode;
        // The run prints on this printer, with whatever else the dialog set on it (collation, the printer's
        // own options); the device takes the settings it reports as its mode.
        (void)device->ApplyMode(mode);
        choices.device = device;
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            choices.printer.device = kPdfDevice;
            choices.outputFile = ToPath(printer.outputFileName());
        } else {
            choices.printer.device = ToAnsi(printer.printerName());
            choices.outputFile.clear();
        }
        return true;
    }

    std::optional<std::string> AskOutputFile() override
    {
        // The file dialog asks before it overwrites.
        const QString file = QFileDialog::getSaveFileName(parent_, LoadText(StringId::PrintToFileTitle));
        if (file.isEmpty())
            return std::nullopt;
        return ToPath(file);
    }

    std::unique_ptr<TPrintProgress> ShowProgress() override
    {
        auto window = std::make_unique<TPrintingDialog>(parent_);
        window->show();
        window->raise();
        return window;
    }

private:
    QWidget* parent_;
};

PrintOutcome RunWordProcessorMerge(PrintJob& job)
{
    // The data file is written by the list printer; nothing goes to a printer.
    ErrorCode = Error::None;  // what the run finds wrong is what it reports
    const std::uint64_t boxesBefore = gMessageQueue.BoxesGiven();
    TQtPrintDevice device(job.printer);
    std::unique_ptr<TReportPrinter> printer = MakeReportPrinter(job, device, PrintMode::Print, nullptr);
    const int result = printer ? printer->Run() : kRunFailed;
    printer.reset();
    if (result == kRunFailed) {
        // The printer tells what it finds wrong with the file itself; a walk that fails it says nothing.
        if (gMessageQueue.BoxesGiven() == boxesBefore) {
            const std::string file = MergeDatabaseDirectory(job.Session()) + std::string(kMergeDataFileName);
            ShowMessage(FailureText(StringId::MergeFileNotWritten, file), Severity::Warning);
        }
        return PrintOutcome::Failed;
    }
    return LaunchMailMerge(job) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace

std::string PrintDocumentName()
{
    return std::string(kProgramCaption) + " - " + gStatusBlock.loginName;
}

std::unique_ptr<TPrintPrompts> QtPrintPrompts(QWidget* parent)
{
    return std::make_unique<TQtPrintPrompts>(parent);
}

void PrintReport(PrintJob& job, QWidget* parent)
{
    const std::unique_ptr<TPrintPrompts> prompts = QtPrintPrompts(parent);
    PrintReport(job, *prompts);
}

PrintOutcome PrintReport(PrintJob& job, TPrintPrompts& prompts)
{
    if (job.kind == ReportKind::WordProcessorMerge)
        return RunWordProcessorMerge(job);

    PrintChoices choices{job.printer, 1, job.doubleSided, {}};
    if (job.printer.mode)
        choices.printer.mode->copies = 1;
    if (!prompts.ChoosePrinter(choices))
        return PrintOutcome::NotStarted;
    job.printer = choices.printer;
    job.doubleSided = choices.doubleSided;
    job.copies = std::max(choices.copies, 1);
    if (job.printer.mode)
        job.printer.mode->copies = job.copies;
    return TPrintRun(job, choices, prompts).Run();
}

}  // namespace qv
