/*
 * Carries out the print commands: it builds a job from the active view, lets the user adjust it in
 * the options dialog, then prints it or hands it to a preview. A job is held by one owner at a
 * time, first the command and then the preview. Mail merge uses the same path, after a separate
 * step that remembers a note.
 */
#include "shell/app/PrintWiring.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "printing/ui/PrintOptionsDialog.h"
#include "printing/ui/PrintPreview.h"
#include "printing/ui/PrintRun.h"
#include "printing/ui/PrintSetup.h"
#include "resources/Strings.h"
#include "search/ViewSearch.h"
#include "shell/frame/MainFrame.h"
#include "storage/Error.h"
#include "storage/Messages.h"
#include "views/ViewWindow.h"

#include <QMenu>

namespace qv {

namespace {

/// The menus that a preview greys, counted from File: all but Help.
constexpr int kMenusGreyedByPreview = 7;

// Two views may share a report, as the Scheduler and the Daily Planner do. A view without a row
// gets the daily report.
constexpr struct {
    ViewType view;
    ReportKind kind;
} kViewReports[] = {
    {ViewType::TaskList, ReportKind::TaskList},       {ViewType::Notebook, ReportKind::NotesList},
    {ViewType::AddressBook, ReportKind::AddressBook}, {ViewType::Messages, ReportKind::MessagesList},
    {ViewType::GlobalList, ReportKind::GlobalList},   {ViewType::WeeklyPlanner, ReportKind::Weekly},
    {ViewType::MonthlyPlanner, ReportKind::Monthly},  {ViewType::DailyPlanner, ReportKind::Daily},
    {ViewType::Scheduler, ReportKind::Daily},
};

}  // namespace

ReportKind ReportKindForView(ViewType type)
{
    for (const auto& [view, kind] : kViewReports)
        if (view == type)
            return kind;
    return ReportKind::Daily;
}

// Returns null when the search cannot be set up, so callers must test the result. Without a view
// the job has a cleared search, today's date and, unless a kind is given, the daily report.
std::unique_ptr<PrintJob> MakePrintJob(TViewWindow* view, std::optional<ReportKind> kind)
{
    auto job = std::make_unique<PrintJob>(gDatabase);
    const TViewSearch* search = view != nullptr ? view->Search() : nullptr;
    // Without its word result the job would print entries that the view's search leaves out.
    const bool copied = search != nullptr ? job->search.CopyFrom(*search) : job->search.Clear();
    // Reset whether or not the copy worked; the caller learns of a failure from the null result
    // alone.
    ErrorCode = Error::None;
    if (!copied)
        return nullptr;
    job->searchStale = true;
    job->which = WhichEntries::Selected;
    job->kind = kind.value_or(view != nullptr ? ReportKindForView(view->Type()) : ReportKind::Daily);
    // A view whose current date is undated falls back to today, like having no view. The time of
    // day is dropped below.
    const PackedDateTime day = view != nullptr && view->CurrentDate().IsDated() ? view->CurrentDate() : gNow;
    job->startDay = day.DateOnly();
    return job;
}

void CmPrint(TMainFrame& frame, std::optional<ReportKind> kind)
{
    if (!gDatabase.isOpen)
        return gMessenger->Beep("Printing needs an open database.");
    std::unique_ptr<PrintJob> job = MakePrintJob(frame.ActiveView(), kind);
    if (!job)
        return gMessenger->Beep("The view's search could not be taken over for printing.");
    {
        // The dialog works on the job by reference; this block ends its life before the job is
        // printed or moved away.
        TPrintOptionsDialog options(*job, &frame);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    if (job->action == PrintAction::Print)
        return PrintReport(*job, &frame);
    // The preview owns the job from here, and deletes itself when it closes.
    auto* preview = new TPrintPreviewDialog(std::move(job), &frame);
    // A preview without a printer is never shown, so it would never close and delete itself; it is
    // deleted here, together with the job.
    if (preview->HasPrinter())
        preview->show();
    else
        delete preview;
}

void CmMailMerge(TMainFrame& frame)
{
    TViewWindow* view = frame.ActiveView();
    const ViewType type = view != nullptr ? view->Type() : ViewType::None;
    if (type == ViewType::Notebook && gSelection.Count() == 1 && gSelection.CountOf(EntryType::Note) == 1) {
        if (const auto note = gSelection.First()) {
            // Only remembers the note. Printing starts when the command is given again from the
            // Address Book.
            gDatabase.mailMergeNote = *note;
            (void)ShowMessageRes(StringId::NoteSelectedForMerge, Severity::Notice, kProgramCaption);
            return;
        }
    }
    // The given kind overrides the report that the view would otherwise choose.
    if (type == ViewType::AddressBook)
        return CmPrint(frame, ReportKind::MailMerge);
    gMessenger->Beep("Mail Merge takes one selected note in the Notebook, or addresses in the Address Book.");
}

void CmPrintSetup(TMainFrame& frame)
{
    // The set-up shows the default printer; what the user sets there serves no job of its own, since each
    // job starts from its report settings.
    PrinterChoice printer;
    (void)RunPrintSetup(printer, &frame);
}

void InstallPrintCommands(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    frame.SetHandler(CommandId::Print, [parent] { CmPrint(*parent); });
    frame.SetHandler(CommandId::PrintSetup, [parent] { CmPrintSetup(*parent); });
    frame.SetHandler(CommandId::MailMerge, [parent] { CmMailMerge(*parent); });
    SetPreviewMenusHook([parent](bool greyed) {
        // Covers positions 0 to 6 and skips any that has no menu. The same hook greys the menus
        // and enables them again.
        for (int position = 0; position < kMenusGreyedByPreview; ++position)
            if (QMenu* menu = parent->Popup(position))
                menu->menuAction()->setEnabled(!greyed);
    });
}

}  // namespace qv
