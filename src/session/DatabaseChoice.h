#pragma once

#include <functional>
#include <string>

namespace qv {

class TDatabaseSession;

enum class DatabaseAction {
    Open,
    Create,
    Rename,
    Choose,  ///< only names a database, for a command that does the rest itself
};

/// What the user chose in the database dialog.
struct DatabaseChoice {
    DatabaseAction action = DatabaseAction::Open;
    std::string directory;  ///< the host's path, ending in '/'
    std::string name;       ///< in ANSI
    bool network = false;   ///< of a new database

    /// Where the Supervisor says that the system's user-definition file now lies, when renaming. Empty
    /// leaves it as it is.
    std::string systemLocation;
};

enum class ChoiceField { Name, SystemLocation };

/// How the dialog goes on.
struct ChoiceOutcome {
    enum class Next {
        Close,   ///< it is done; the chosen database is open, unless the action was Choose
        Stay,    ///< the user has been told why, and may choose again
        Cancel,  ///< a view would not close, or neither the chosen database nor the one before could open
    };

    Next next = Next::Close;
    ChoiceField focus = ChoiceField::Name;  ///< of Stay

    bool operator==(const ChoiceOutcome&) const = default;
};

/// Checks the choice, does it and opens the database that results, or else the one that was open before.
/// Creating or renaming to a name that any file of a database has already is refused, as is a name that
/// DOS could not give a file, and so is creating by Public in a network installation. A database that cannot
/// be created leaves no file behind, and the one before is open again. An empty name does nothing.
///
/// Opening and creating take the database away from the views: once the choice has passed its checks, and
/// before anything changes, `closeViews` is asked to close them. When it refuses, nothing is done and the
/// outcome is Cancel. Left empty, there are no views.
ChoiceOutcome CarryOutDatabaseChoice(TDatabaseSession& session, const DatabaseChoice& choice,
                                     const std::function<bool()>& closeViews = {});

}  // namespace qv
