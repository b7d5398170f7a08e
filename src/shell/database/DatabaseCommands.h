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

/// Runs the database dialog over gDatabase. Opening and creating first close every view; a view that refuses
/// ends the dialog (string 135). True when a database is open afterwards.
///
/// With `offerSelection`, a dialog that leaves no database open is followed by "No Databases Found", and when
/// that opens none either, the program ends.
bool RunDatabaseDialog(QWidget* parent, DatabaseDialogMode mode, bool offerSelection);

// The File menu's commands, for the frame's table.

void RunOpenDatabase(QWidget* parent);    ///< CommandId::OpenDatabase
void RunNewDatabase(QWidget* parent);     ///< CommandId::NewDatabase
void RunRenameDatabase(QWidget* parent);  ///< CommandId::RenameDatabase: only for its manager

/// CommandId::DeleteDatabase: only for its manager, after every view has closed and the user has said Yes
/// twice. Afterwards "No Databases Found" is offered, and without a database the program ends.
void RunDeleteDatabase(QWidget* parent);

}  // namespace qv
