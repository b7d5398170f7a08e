#include "shell/app/FrameWiring.h"

#include "shell/about/AboutDialog.h"
#include "shell/app/DeskApp.h"
#include "shell/app/SelectDatabase.h"
#include "shell/database/DatabaseCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/preferences/DatabaseOptionsDialog.h"
#include "shell/preferences/DialerSetupDialog.h"
#include "shell/preferences/PreferencesDialog.h"
#include "shell/preferences/StartupDialogs.h"
#include "shell/selection/SelectionCommands.h"

namespace qv {

namespace {

using RunDialog = void (*)(QWidget* parent);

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
};

using RunDatabaseCommand = bool (*)(QWidget* parent);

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

}  // namespace

void InstallCommands(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    for (const auto& [command, run] : kDialogCommands)
        frame.SetHandler(command, [parent, run] { run(parent); });
    for (const auto& [command, run] : kDatabaseCommands)
        frame.SetDatabaseHandler(command, [parent, run] { return run(parent); });
    InstallSelectionCommands(frame);

    SetDatabaseCommandHooks({
        .closeAllViews = [parent] { return parent->CloseViews(); },
        .selectOrCreateDatabase = [parent] { SelectOrCreateDatabase(parent, true); },
        .endProgram =
            [] {
                if (gApplication)
                    gApplication->EndProgram(ExitCode::Success);
            },
    });
}

}  // namespace qv
