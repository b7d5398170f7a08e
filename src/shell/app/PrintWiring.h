#pragma once

#include "entries/ViewType.h"
// The print job's header pulls in the C++20 library, which moc cannot read; none of this is a Q_OBJECT.
#include "printing/PrintJob.h"

#include <memory>
#include <optional>

namespace qv {

class TMainFrame;
class TViewWindow;

// The frame's printing commands: Print, Print Setup and Mail Merge.

/// The report that Print offers first from a view of the type: a list for the lists, the Address Book for
/// the Address Book, the calendars for the Weekly and Monthly planners, the Daily report for the Daily
/// planner, the Scheduler and no view.
ReportKind ReportKindForView(ViewType type);

/// The job that Print begins with: the view's search (without a view, a search that passes everything), the
/// kind, and the view's day as the day that reports start from. The Printing Options dialog decides which
/// entries it prints. Nothing when the search cannot be copied whole (its word result is a record of its
/// own), for a job without it would print what the view's search leaves out.
std::unique_ptr<PrintJob> MakePrintJob(TViewWindow* view, std::optional<ReportKind> kind = {});

/// Print: the Printing Options dialog on a new job, then the print run or the preview. `kind` is the Mail
/// Merge command's; otherwise the active view's kind is offered.
void CmPrint(TMainFrame& frame, std::optional<ReportKind> kind = {});

/// Mail Merge: in the Notebook with one note selected, that note becomes the form letter; in the Address Book
/// the Printing Options dialog opens on the mail merges; anywhere else it beeps.
void CmMailMerge(TMainFrame& frame);

/// Print Setup: the printing system's set-up of the default printer.
void CmPrintSetup(TMainFrame& frame);

/// Gives the frame these commands, and lets a preview grey the frame's menus while it is open.
void InstallPrintCommands(TMainFrame& frame);

}  // namespace qv
