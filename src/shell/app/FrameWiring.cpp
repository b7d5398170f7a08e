/*
 * Binds menu commands to the dialogs, views and services that carry them out, by storing callbacks
 * in the main frame and in several program-wide hooks. InstallCommands is the entry point: it
 * walks the constant tables, then calls one installer for each group of commands. The callbacks
 * keep the frame's address, so none of them may run after the frame is gone. Objects that hooks
 * and handlers reach through a pointer, such as the date target and the entry editor, live at file
 * level for the same reason. Handlers look up the active view and the selection when a command
 * runs, not when it is installed.
 */
#include "shell/app/FrameWiring.h"

#include "editing/ui/dialer/PhoneDialerDialog.h"
#include "editing/ui/editor/ProgramEditorDialogs.h"
#include "editing/ui/entry/EditEntry.h"
#include "editing/ui/multiple/MultipleModifyRun.h"
#include "entries/selection/EntrySelection.h"
#include "search/ui/FindDialogs.h"
#include "search/ui/SearchDialogs.h"
#include "search/ui/SpeedupDialog.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "shell/about/AboutDialog.h"
#include "shell/app/DeskApp.h"
#include "shell/app/PrintWiring.h"
#include "shell/app/ProxyWiring.h"
#include "shell/app/SelectDatabase.h"
#include "shell/database/DatabaseCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/preferences/DatabaseOptionsDialog.h"
#include "shell/preferences/DialerSetupDialog.h"
#include "shell/preferences/PreferencesDialog.h"
#include "shell/preferences/StartupDialogs.h"
#include "shell/selection/SelectionCommands.h"
#include "storage/Messages.h"
#include "transfer/ui/ExportDialog.h"
#include "transfer/ui/ImportDialog.h"
#include "users/ui/SystemUserDialog.h"
#include "views/address/PeopleView.h"
#include "views/daily/DailyView.h"
#include "views/global/GlobalView.h"
#include "views/messages/MessagesView.h"
#include "views/monthly/MonthlyView.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/notebook/NotebookView.h"
#include "views/notebook/PositionNoteDialog.h"
#include "views/scheduler/SchedulerView.h"
#include "views/tasks/TaskView.h"
#include "views/weekly/WeeklyView.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/PhoneEdit.h"

#include <QPointer>

#include <memory>

namespace qv {

namespace {

using RunDialog = void (*)(QWidget* parent);

// The function receives only the parent window and returns nothing. A command that needs the
// active view, the selection or a refresh afterwards needs a handler of its own instead of a row
// in this table.
struct DialogCommand {
    CommandId command;
    RunDialog run;
};

constexpr DialogCommand kDialogCommands[] = {
    {CommandId::RenameDatabase, RunRenameDatabase},
    {CommandId::Preferences, RunPreferences},
    {CommandId::DialerSetup, RunSetupDialer},
    {CommandId::DatabaseSetup, RunDatabaseOptions},
    {CommandId::StartupScreen, RunStartupScreen},
    {CommandId::SaveSettings, RunSaveSettings},
    {CommandId::About, ShowAboutBox},
    {CommandId::Calendar, CmCalendar},
    {CommandId::SpeedupTextSearch, RunSpeedupTextSearch},
    {CommandId::CategorySetup, RunCategorySetup},
    {CommandId::AssigneeSetup, RunAssigneeSetup},
    {CommandId::NetworkUserSetup, RunSystemUserSetup},
};

/// The views that the program can make so far.
const struct {
    ViewType type;
    ViewMaker make;
} kViewMakers[] = {
    {ViewType::DailyPlanner, MakeDailyView},     {ViewType::TaskList, MakeTaskView},
    {ViewType::WeeklyPlanner, MakeWeeklyView},   {ViewType::Notebook, MakeNotebookView},
    {ViewType::Messages, MakeMessagesView},      {ViewType::GlobalList, MakeGlobalView},
    {ViewType::AddressBook, MakePeopleView},     {ViewType::Scheduler, MakeSchedulerView},
    {ViewType::MonthlyPlanner, MakeMonthlyView},
};

/// The Date Selection dialog moves the view that is active when it opens.
class TActiveViewDate : public TDateTarget {
public:
    void GoToDate(PackedDateTime date) override
    {
        // The pointer empties itself when the view is destroyed, so a date that arrives after the
        // view closed is dropped.
        if (view != nullptr)
            view->GoToDate(date);
    }

    // Set again each time the active target is asked for, by the callback in InstallCommands.
    QPointer<TViewWindow> view;
};

// A single shared target: asking for it again while someone still holds the pointer moves that
// holder to the newly active view too.
TActiveViewDate gActiveViewDate;

/// Scan Time moves the view that was active when it opened, for as long as that view is open.
class TActiveViewScan : public TScanTarget {
public:
    explicit TActiveViewScan(TViewWindow* view) : view_(view) {}

    std::optional<PackedDateTime> ScanTime(bool backward) override
    {
        // With the view gone the scan finds nothing, just as when the view itself returns no time.
        return view_ != nullptr ? view_->ScanTime(backward) : std::nullopt;
    }
    void GoToDate(PackedDateTime date) override
    {
        if (view_ != nullptr)
            view_->GoToDate(date);
    }

private:
    QPointer<TViewWindow> view_;
};

// Owns the prompts, while the frame is handed a plain pointer. Installing a second time destroys
// the earlier object, so the frame must be given the new pointer straight away.
std::unique_ptr<TDialogSearchPrompts> gSearchPrompts;
TProgramEditorDialogs gProgramEditorDialogs;

void InstallSearchCommands(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    gSearchPrompts = std::make_unique<TDialogSearchPrompts>(parent, gDatabase);
    frame.SetSearchPrompts(gSearchPrompts.get());
    SetFindDatePrompt(AskFindDate);
    frame.SetHandler(CommandId::ScanTime, [parent] {
        // The target lives on this handler's stack and is valid only until RunScanTime returns.
        // With no active view it holds null, and both of its methods then do nothing.
        TActiveViewScan view(parent->ActiveView());
        RunScanTime(view, parent);
    });
}

using RunDatabaseCommand = bool (*)(QWidget* parent);

// Unlike a DialogCommand, the function returns a bool, which the handler passes back to the frame
// through SetDatabaseHandler.
struct DatabaseCommand {
    CommandId command;
    RunDatabaseCommand run;
};

/// After these, a database that they opened shows the views of its user's start-up list.
constexpr DatabaseCommand kDatabaseCommands[] = {
    {CommandId::NewDatabase, RunNewDatabase},
    {CommandId::OpenDatabase, RunOpenDatabase},
    {CommandId::DeleteDatabase, RunDeleteDatabase},
};

/// The entry dialog, for the commands that open one.
class TDialogEntryEditor : public TEntryEditor {
public:
    bool EditEntry(std::optional<RecordId> record, bool multipleModify) override
    {
        // A missing record is passed as 0. Only Saved counts as true; every other result,
        // cancelling included, is reported as false.
        return qv::EditEntry({.record = record.value_or(0), .multipleModify = multipleModify}, frame) ==
               EditResult::Saved;
    }

    // Null until InstallEntryCommands sets it, so EditEntry has no parent window before then.
    TMainFrame* frame = nullptr;
};

TDialogEntryEditor gEntryEditor;

struct NewEntryCommand {
    CommandId command;
    EntryType type;
};

constexpr NewEntryCommand kNewEntryCommands[] = {
    {CommandId::NewNote, EntryType::Note},         {CommandId::NewAddress, EntryType::Address},
    {CommandId::NewSchedule, EntryType::Schedule}, {CommandId::NewTask, EntryType::Task},
    {CommandId::NewMessage, EntryType::Message},
};

// Sets the editor's frame before anything else, so that the editor is complete when
// InstallCommands later passes it to InstallSelectionCommands.
void InstallEntryCommands(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    gEntryEditor.frame = parent;
    // Each handler holds its own copy of the entry type, since it runs long after this loop has
    // ended.
    for (const auto& [command, type] : kNewEntryCommands)
        frame.SetHandler(command, [parent, type = type] {
            (void)EditEntry({.type = type}, parent);
            // Runs whatever the dialog returned, so the views are refreshed after a cancelled
            // entry as well.
            parent->RefreshViews(false);
        });
    // One selected address is dialled in its own dialer form; anything else opens the Phone Dialer on its
    // own.
    frame.SetHandler(CommandId::PhoneDialer, [parent] {
        // Both counts are needed: the first rules out a larger selection, the second tells what
        // the one entry is. A single selected note gives 1 and 0, and so opens the plain Phone
        // Dialer.
        if (gSelection.Count() == 1 && gSelection.CountOf(EntryType::Address) == 1) {
            const auto record = gSelection.First();
            // A count of one does not guarantee a record here. This way out also skips the focus
            // step at the end of the handler.
            if (!record)
                return gMessenger->Beep("The selected address has no record.");
            // Every result but Cancelled drops the selection, not only a saved entry.
            if (EditEntry({.record = *record, .dialer = true}, parent) != EditResult::Cancelled) {
                gSelection.Clear(true, true);
                parent->RefreshViews(false);
            }
        } else {
            RunPhoneDialer(parent, {});
        }
        // Looked up after the dialog has closed, so the focus goes to the view that is active by
        // then, if there is one.
        if (TViewWindow* view = parent->ActiveView())
            view->setFocus();
    });
    // Phone fields reach the same dialer through this static pointer, without knowing the frame.
    TPhoneEdit::gDialer = RunPhoneDialer;
    frame.SetHandler(CommandId::PositionNote, [parent] {
        // Read before the counts are tested, but used only when exactly one note is selected and
        // it has a record; otherwise the command does nothing.
        const auto record = gSelection.First();
        if (gSelection.Count() != 1 || gSelection.CountOf(EntryType::Note) != 1 || !record)
            return;
        (void)RunPositionNote(gDatabase, *record, parent);
        parent->RefreshViews(false);
    });
}

/// After a transfer that added or deleted entries: every view reads its entries again.
void RefreshAfterTransfer(TMainFrame& frame)
{
    frame.NotifyViewsEntryChanged(nullptr);
    // Comes before the refresh, so that the views are redrawn from search results that already
    // take the added or deleted entries into account.
    frame.RecomputeViewSearches();
    frame.RefreshViews(true);
}

/// Import Entries and Export Entries. Both need an open database; the frame greys them while there is none.
void InstallTransferCommands(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    frame.SetHandler(CommandId::Import, [parent] {
        // Tested again at each run, because the enabling at the end of this function reflects only
        // the moment of installation.
        if (!gDatabase.isOpen)
            return;
        TImportDialog dialog(gDatabase, parent);
        // The dialog is constructed first and then asked whether it can work; if not, it is never
        // shown and the command's number goes into the error report.
        if (!dialog.IsUsable())
            return ReportError(kInternalError, static_cast<int>(CommandId::Import), Module::StoredRecords);
        if (dialog.exec() == QDialog::Accepted)
            RefreshAfterTransfer(*parent);
    });
    frame.SetHandler(CommandId::Export, [parent] {
        if (!gDatabase.isOpen)
            return;
        TViewWindow* view = parent->ActiveView();
        // Without an active view the dialog gets a null search. The selection is passed in either
        // case.
        TExportDialog dialog(parent, gDatabase, view != nullptr ? view->Search() : nullptr, gSelection);
        if (!dialog.IsUsable())
            return ReportError(kInternalError, static_cast<int>(CommandId::Export), Module::StoredRecords);
        // An accepted export by itself leaves the database as it was, so the views are read again
        // only when the exported entries were also deleted.
        if (dialog.exec() == QDialog::Accepted && dialog.EntriesDeleted())
            RefreshAfterTransfer(*parent);
    });
    for (const CommandId command : {CommandId::Import, CommandId::Export})
        frame.EnableMenuCommand(command, gDatabase.isOpen);
}

}  // namespace

void InstallCommands(TMainFrame& frame)
{
    // Lambdas capture this pointer by value; capturing the reference parameter's name by reference
    // would tie them to this call.
    TMainFrame* parent = &frame;
    for (const auto& [command, run] : kDialogCommands)
        frame.SetHandler(command, [parent, run] { run(parent); });
    // The function's result must be returned here, as the frame takes it from this handler.
    for (const auto& [command, run] : kDatabaseCommands)
        frame.SetDatabaseHandler(command, [parent, run] { return run(parent); });
    InstallEntryCommands(frame);
    InstallSearchCommands(frame);
    InstallTransferCommands(frame);
    InstallProxyCommand(frame);
    InstallPrintCommands(frame);
    for (const auto& [type, make] : kViewMakers)
        frame.SetViewMaker(type, make);
    // Evaluated at each request: it points the shared target at the view active now, and returns
    // null when there is none, so that the caller has no target to move.
    SetActiveDateTarget([parent]() -> TDateTarget* {
        gActiveViewDate.view = parent->ActiveView();
        return gActiveViewDate.view != nullptr ? &gActiveViewDate : nullptr;
    });
    SetEditorDialogs(&gProgramEditorDialogs);
    SetViewCommandRunner([parent](CommandId command) { (void)parent->RunCommand(command); });
    InstallMultipleModify();
    // The editor is passed by address and must stay alive as long as the selection commands can
    // run.
    InstallSelectionCommands(frame, &gEntryEditor);
    SetDropRouter({
        .findTarget = [parent](const DraggedEntry& entry) { return parent->FindViewForEntry(entry); },
        .entriesChanged =
            [parent] {
                // A drop notifies and refreshes the views but does not recompute their searches,
                // unlike a transfer.
                parent->NotifyViewsEntryChanged(nullptr);
                parent->RefreshViews(false);
            },
    });

    SetDatabaseCommandHooks({
        .closeAllViews = [parent] { return parent->CloseViews(); },
        .selectOrCreateDatabase = [parent] { SelectOrCreateDatabase(parent, true); },
        .endProgram =
            [] {
                // The application object may be absent, in which case the request to end has no
                // effect.
                if (gApplication)
                    gApplication->EndProgram(ExitCode::Success);
            },
    });
}

}  // namespace qv
