#pragma once

#include "printing/PrinterChoice.h"

#include <memory>
#include <optional>
#include <string>

class QWidget;

// The print run: the Print dialog, the report laid out whole into recorded sheets behind the "Printing..."
// window, then the sheets played to the printer or the PDF file: the fronts, and for a double-sided job,
// once the user has turned the stack, the backs. No index lock is held while the printer or the user is
// waited for. A printer prints the fronts as a job of their own, so that the stack is out before it is
// turned; a PDF file holds the backs after the fronts.

namespace qv {

class PrintJob;
class TPrintProgress;
class TQtPrintDevice;

/// What the Print dialog leaves: the printer, the number of copies, both sides, and the file that a PDF
/// printer writes (empty until asked for).
struct PrintChoices {
    PrinterChoice printer;
    int copies = 1;
    bool doubleSided = false;
    std::string outputFile;
    /// The printer as the dialog left it, with the settings that the stored choice has no place for (the
    /// collation, the printer's own options); the run prints on it. None: the run makes it from `printer`.
    std::shared_ptr<TQtPrintDevice> device;
};

/// The questions that a run puts to the user. The program's answers are the Print dialog with its "Double
/// Sided" box, the file dialog and the "Printing..." window (QtPrintPrompts); tests give their own.
class TPrintPrompts {
public:
    virtual ~TPrintPrompts() = default;
    /// Asks for the printer, copies and both sides, starting from `choices`. False when the user cancelled.
    virtual bool ChoosePrinter(PrintChoices& choices) = 0;
    /// The file that a PDF printer writes; nothing when the user cancelled.
    virtual std::optional<std::string> AskOutputFile() = 0;
    /// The "Printing..." window for the length of the run.
    virtual std::unique_ptr<TPrintProgress> ShowProgress() = 0;
};

/// The prompts of the program, with the windows owned by `parent`.
std::unique_ptr<TPrintPrompts> QtPrintPrompts(QWidget* parent);

/// How a run ended.
enum class PrintOutcome { Printed, NotStarted, Cancelled, Failed };

/// Prints a job that the Printing Options dialog has completed; an XWP MailMerge job writes its data file
/// and starts the word processor instead, without the Print dialog. What goes wrong is told to the user; a
/// cancel is not. While the report is laid out and printed only the "Printing..." window takes input. The
/// caller keeps the job, which holds the printer, copies and sides chosen.
void PrintReport(PrintJob& job, QWidget* parent);

/// The same with the given prompts.
PrintOutcome PrintReport(PrintJob& job, TPrintPrompts& prompts);

/// "Quorvane - " and the logged-in user's name: the document's name in the print queue and the PDF's title.
std::string PrintDocumentName();

}  // namespace qv
