#pragma once

namespace qv {

class TDatabaseSession;

/// Which of the commands that depend on the database and its user are enabled.
struct DatabaseMenus {
    /// Whether the menus hold the two Message commands, Proxy and Setup Network Users at all.
    bool hasNetworkItems = false;

    bool newDatabase = true;
    bool renameAndDelete = true;
    bool rebuild = true;  ///< both kinds
    bool importEntries = true;
    bool newEntries = true;  ///< of all five types
    bool proxy = true;
    bool speedupTextSearch = true;
    bool databaseSetup = true;
    bool networkUsers = true;

    /// A proxy session runs, and only Proxy ends it: the command stays in the menus whatever the database.
    bool proxySession = false;

    bool operator==(const DatabaseMenus&) const = default;
};

/// Whether the current user may add and change entries of the database: everyone but the Public user of a
/// network database that keeps non-members out. An entry's own rights may still say no.
bool MayChangeEntries(const TDatabaseSession& session);

/// For the open database and the current user, whatever the menus were before.
DatabaseMenus DatabaseMenusFor(const TDatabaseSession& session);

/// Hands them to the frame.
void UpdateDatabaseMenus(const TDatabaseSession& session);

}  // namespace qv
