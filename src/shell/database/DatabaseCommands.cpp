/*
 * Runs the commands that open, create, rename and delete a database, all of them on gDatabase.
 * MakeDatabaseDialogSetup fills in the dialog's fields, the dialog passes the user's choice to
 * CarryOutDatabaseChoice, and CloseAllViews goes along as the callback that can stop it. When a
 * command leaves no database open, OfferSelection lets the user pick one or ends the program. The
 * link to the rest of the program is gHooks, and an empty hook in it is skipped.
 */
#include "shell/database/DatabaseCommands.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "session/DatabaseListing.h"
#include "session/DeleteDatabase.h"
#include "session/RenameDatabase.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"
#include "widgets/QtText.h"

#include <QDir>
#include <QMessageBox>

namespace qv {

namespace {

constexpr HelpContext kOpenHelp{1200};
constexpr HelpContext kNewHelp{1050};
constexpr HelpContext kRenameHelp{1100};
constexpr HelpContext kTranslateHelp{1600};
constexpr HelpContext kRebuildHelp{1650};

DatabaseCommandHooks gHooks;

/// The name as the captions show it: its first letter upper case, the others lower.
std::string DisplayName(std::string_view name)
{
    std::string shown = AnsiLower(name);
    if (!shown.empty())
        shown.front() = AnsiUpper(shown.front());
    return shown;
}

/// Where a user of this workstation keeps his databases unless he says otherwise: the directory above the
/// system's user directory.
std::string WorkstationDirectory()
{
    // Empty when there is no workstation file or it has no path. As a place in the dialog an empty
    // directory is harmless, because FillPlaces drops what is not a directory.
    const TUserDefFile* own = gUserProfile.workstationFile;
    return own != nullptr && !own->Path().empty() ? ParentDirectory(own->GetPathDirectory()) : std::string();
}

std::string HomeDirectory()
{
    std::string home = ToPath(QDir::homePath());
    // The '/' is added only when missing, so a home of "/" does not become "//".
    return home.ends_with('/') ? home : home + '/';
}

// A record that cannot be read counts as an empty list, so the dialog still opens, only without
// recent places.
std::vector<RecentDatabase> RecentDatabases()
{
    const TKeepError keep;
    TRecentPathsRecord recent;
    if (!recent.Read())
        return {};
    recent.PruneRecentDatabases();
    return recent.RecentDatabases();
}

// A missing hook counts as success. The user is told of a refusal here, so callers just stop.
bool CloseAllViews()
{
    if (!gHooks.closeAllViews || gHooks.closeAllViews())
        return true;
    ShowMessageRes(StringId::CloseAllViews, Severity::Notice, kProgramCaption);
    return false;
}

/// Without a database there is nothing to work on: the user may choose one, or the program ends.
void OfferSelection()
{
    // isOpen is tested again after the first hook, because that hook may have opened a database;
    // the program ends only when it did not.
    if (!gDatabase.isOpen && gHooks.selectOrCreateDatabase)
        gHooks.selectOrCreateDatabase();
    if (!gDatabase.isOpen && gHooks.endProgram)
        gHooks.endProgram();
}

bool AskToDelete(QWidget* parent, const QString& caption, StringId text, QMessageBox::Icon icon,
                 const std::string& name, const char* objectName)
{
    QMessageBox box(icon, caption, FromAnsi(Printf(LoadString(text), name.c_str())),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QLatin1String(objectName));
    // Enter on an untouched box answers No, and any result other than Yes counts as a refusal, so
    // deleting takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

void SetDatabaseCommandHooks(DatabaseCommandHooks hooks)
{
    gHooks = std::move(hooks);
}

// The starting directory is that of the open database. Open mode prefers the most recent database,
// and WorkstationDirectory steps in when neither gives one.
DatabaseDialogSetup MakeDatabaseDialogSetup(DatabaseDialogMode mode, const TDatabaseSession& session)
{
    DatabaseDialogSetup setup{.mode = mode};
    const std::vector<RecentDatabase> recent = RecentDatabases();
    if (session.isOpen)
        setup.directory = session.header.directory.View();
    switch (mode) {
    case DatabaseDialogMode::Open:
        setup.caption = QStringLiteral("Open Database");
        setup.help = kOpenHelp;
        if (!recent.empty()) {
            // Directory and name are taken from the same entry, so that accepting the dialog
            // unchanged opens the database used last.
            setup.directory = recent.front().directory;
            setup.name = recent.front().name;
        }
        break;
    case DatabaseDialogMode::New:
        setup.caption = QStringLiteral("Create New Database");
        setup.help = kNewHelp;
        // Only a single-user installation lets the user choose the type, starting at single user.
        // Elsewhere the choice is not offered and `network` is fixed at true, which the dialog's
        // ReadFields then returns as it is.
        setup.offerDatabaseType = gUserProfile.singleUserInstallation;
        setup.network = !gUserProfile.singleUserInstallation;
        break;
    case DatabaseDialogMode::Rename:
        setup.caption = FromAnsi(Printf("Rename %s Database", DisplayName(session.header.Name()).c_str()));
        setup.help = kRenameHelp;
        setup.name = session.header.Name();
        setup.offerSystemLocation = gUserNumber == kSupervisorSlot;
        setup.systemLocation = session.header.systemDirectory.View();
        setup.newNameLabel = true;
        break;
    case DatabaseDialogMode::Translate:
        setup.caption = QStringLiteral("Translate 1.x Database");
        setup.help = kTranslateHelp;
        break;
    case DatabaseDialogMode::Rebuild:
        setup.caption = QStringLiteral("Rebuild Database");
        setup.help = kRebuildHelp;
        break;
    }
    // Still empty when no database is open and, in Open mode, there is no recent one either.
    if (setup.directory.empty())
        setup.directory = WorkstationDirectory();

    // The recent directories come first and keep their order. Repeated places may be pushed here,
    // since FillPlaces shows each only once.
    for (const RecentDatabase& database : recent)
        setup.places.push_back(database.directory);
    for (std::string place : {WorkstationDirectory(), HomeDirectory(), std::string("/")})
        setup.places.push_back(std::move(place));
    return setup;
}

namespace {

/// True when the dialog carried out the user's choice.
bool RunChosenDialog(QWidget* parent, DatabaseDialogMode mode)
{
    const auto carryOut = [](const DatabaseChoice& choice) {
        return CarryOutDatabaseChoice(gDatabase, choice, CloseAllViews);
    };
    TDatabaseDialog dialog(MakeDatabaseDialogSetup(mode, gDatabase), parent, carryOut);
    // Accepted means that the choice was carried out; a cancelled dialog and a choice that ended
    // in Cancel both give false.
    return dialog.exec() == QDialog::Accepted;
}

/// True when the dialog, or the selection offered after it, opened a database.
bool RunOpeningDialog(QWidget* parent, DatabaseDialogMode mode)
{
    const bool chosen = RunChosenDialog(parent, mode);
    // With a database open before and the dialog cancelled, isOpen is true but `chosen` is false,
    // so the caller does not show start-up views a second time. With none open, whatever
    // OfferSelection opens is new, and isOpen alone is the answer.
    if (gDatabase.isOpen)
        return chosen;
    OfferSelection();
    return gDatabase.isOpen;
}

}  // namespace

bool RunDatabaseDialog(QWidget* parent, DatabaseDialogMode mode, bool offerSelection)
{
    RunChosenDialog(parent, mode);
    if (offerSelection)
        OfferSelection();
    return gDatabase.isOpen;
}

bool RunOpenDatabase(QWidget* parent)
{
    return RunOpeningDialog(parent, DatabaseDialogMode::Open);
}

bool RunNewDatabase(QWidget* parent)
{
    return RunOpeningDialog(parent, DatabaseDialogMode::New);
}

void RunRenameDatabase(QWidget* parent)
{
    if (MayRenameOrDeleteDatabase(gDatabase))
        RunDatabaseDialog(parent, DatabaseDialogMode::Rename, true);
}

bool RunDeleteDatabase(QWidget* parent)
{
    // The right to delete is tested first, so a user without it does not have his views closed for
    // nothing.
    if (!MayRenameOrDeleteDatabase(gDatabase) || !CloseAllViews())
        return false;
    const std::string name = DisplayName(gDatabase.header.Name());
    const QString caption = FromAnsi(Printf(LoadString(StringId::DeleteDatabaseCaption), name.c_str()));
    // The second question is asked only after a Yes to the first, and a No to either returns
    // before anything is deleted.
    if (!AskToDelete(parent, caption, StringId::ConfirmDeleteDatabase, QMessageBox::Question, name,
                     "confirmDelete") ||
        !AskToDelete(parent, caption, StringId::DeletePermanent, QMessageBox::Critical, name,
                     "confirmPermanent"))
        return false;
    DeleteDatabase(gDatabase);
    OfferSelection();
    return gDatabase.isOpen;
}

}  // namespace qv
