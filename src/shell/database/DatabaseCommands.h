#pragma once

#include "shell/database/DatabaseDialog.h"

#include <functional>

class QWidget;

namespace qv {

class TDatabaseSession;

/// What the database commands need of the rest of the program. Each may be left empty.
struct DatabaseCommandHooks {
    /// Asks every view to close; false when one refused. Empty: there are no views.
    std::function<bool()> closeAllViews;

    /// "No Databases Found", captioned "Select or Create New Database".
    std::function<void()> selectOrCreateDatabase;

    /// Ends the program, for there is no database to work on.
    std::function<void()> endProgram;
};

/// Set once, by whoever wires the frame's commands.
void SetDatabaseCommandHooks(DatabaseCommandHooks hooks);

/// The dialog's fields for the mode, from the open database and the current user.
DatabaseDialogSetup MakeDatabaseDialogSetup(DatabaseDialogMode mode, const TDatabaseSession& session);

/// Runs the database dialog over gDatabase. Opening and creating close every view once the choice has passed
/// its checks; a view that refuses ends the dialog (string 135). True when a database is open afterwards.
/// Translate and Rebuild only name a database: Choice() of the dialog is not kept, so their commands build
/// the dialog themselves from MakeDatabaseDialogSetup.
///
/// With `offerSelection`, a dialog that leaves no database open is followed by "No Databases Found", and when
/// that opens none either, the program ends.
bool RunDatabaseDialog(QWidget* parent, DatabaseDialogMode mode, bool offerSelection);

// The File menu's commands, for the frame's table. Those that answer are true when they opened a database,
// whose start-up views are then to be shown; false when the user cancelled and the database is as it was.

bool RunOpenDatabase(QWidget* parent);    ///< CommandId::OpenDatabase
bool RunNewDatabase(QWidget* parent);     ///< CommandId::NewDatabase
void RunRenameDatabase(QWidget* parent);  ///< CommandId::RenameDatabase: only for its manager

/// CommandId::DeleteDatabase: only for its manager, after every view has closed and the user has said Yes
/// twice. Afterwards "No Databases Found" is offered, and without a database the program ends.
bool RunDeleteDatabase(QWidget* parent);

}  // namespace qv
