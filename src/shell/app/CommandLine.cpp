/*
 * Reads the program's arguments into a user name and a database path, and separately splits such a
 * path into a directory and a base name. The first step only picks the texts out; the second makes
 * the path absolute and refuses what cannot be stored. Names leave here in ANSI, while the
 * directory stays in the host's encoding.
 */
#include "shell/app/CommandLine.h"

#include "platform/CodePage.h"
#include "storage/StoredDirectory.h"
#include "storage/userdef/UserSlots.h"

#include <filesystem>

namespace qv {

namespace {

bool IsSwitch(std::string_view argument)
{
    return !argument.empty() && (argument.front() == '/' || argument.front() == '-');
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::optional<std::string> user;
    for (const std::string& argument : arguments) {
        if (IsSwitch(argument)) {
            // A switch with nothing after it names no database.
            if (argument.size() > 2 && (argument[1] == 'x' || argument[1] == 'X'))
                line.databasePath = argument.substr(2);
        } else if (!user && !argument.empty()) {
            // Converting before cutting makes the limit count ANSI characters, so no UTF-8
            // sequence is split.
            user = Utf8ToAnsi(argument).substr(0, kLoginNameLength);
        }
    }
    line.userDefaulted = !user;
    line.userName = user.value_or(kPublicName);
    return line;
}

std::optional<DatabaseLocation> ResolveDatabasePath(std::string_view path,
                                                    const std::string& workingDirectory)
{
    namespace fs = std::filesystem;
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    fs::path full(path);
    if (full.is_relative())
        full = fs::path(workingDirectory) / full;
    full = full.lexically_normal();

    // Only the last extension goes: "../data/sales.v2.db" from "/home/u" gives "/home/data/" and
    // "sales.v2".
    const std::string stem = full.stem().string();
    DatabaseLocation location{full.parent_path().string(), Utf8ToAnsi(stem)};
    // The root directory already ends in a slash and must not get a second one.
    if (!location.directory.ends_with('/'))
        location.directory += '/';
    // A name that the code page cannot hold has no file of that name.
    if (!CanNameFile(location.name) || location.name.size() > StoredBaseName::kCapacity ||
        AnsiToUtf8(location.name) != stem || location.directory.size() > StoredDirectory::kCapacity)
        return std::nullopt;
    return location;
}

}  // namespace qv
