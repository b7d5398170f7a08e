#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// qvdesk [USER] [-xDATABASE]

namespace qv {

struct CommandLine {
    std::string userName;        ///< in ANSI, at most eight characters
    bool userDefaulted = false;  ///< no user was named, and the name is Public

    /// The host's path after the last x switch, as it was given.
    std::optional<std::string> databasePath;

    bool operator==(const CommandLine&) const = default;
};

/// The first plain argument names the user, cut to eight characters. A switch ("/" or "-") whose letter is
/// x or X gives the database's path in the rest of the argument. Other switches and further plain arguments
/// are left alone.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

struct DatabaseLocation {
    std::string directory;  ///< ends in '/'
    std::string name;       ///< in ANSI, without an extension

    bool operator==(const DatabaseLocation&) const = default;
};

/// The database that a path names: relative to the working directory unless it starts with '/', with the
/// extension of a named file dropped. Nothing when it names no file, or when its directory or its name would
/// not fit where a database keeps them: such a path is never cut.
std::optional<DatabaseLocation> ResolveDatabasePath(std::string_view path,
                                                    const std::string& workingDirectory);

}  // namespace qv
