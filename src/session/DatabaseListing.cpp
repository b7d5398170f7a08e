/*
 * Finds databases and subdirectories for the dialog by scanning a directory on the host. File
 * names become database names by cutting off directory and extension, pass the name check, and are
 * then sorted and reduced to one spelling. Names are kept as the host spells them and turned to
 * ANSI just for checking and comparing.
 */
#include "session/DatabaseListing.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "session/DatabaseName.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"

#include <algorithm>
#include <filesystem>

namespace qv {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const int order = StrCmpI(Utf8ToAnsi(a), Utf8ToAnsi(b));
    // Names equal but for case are ordered by their bytes, so `SALES` comes before `sales` and is
    // the spelling that SortedOnce keeps.
    return order != 0 ? order < 0 : a < b;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return StrCmpI(Utf8ToAnsi(a), Utf8ToAnsi(b)) == 0;
}

/// A version 1.x database is found by this file of its own.
constexpr std::string_view kPreviousVersionIndex = ".INN";

void AddNamesOfFiles(const std::string& directory, std::string_view extension,
                     std::vector<std::string>& names)
{
    for (const std::string& path : ListFiles(directory, extension)) {
        // Relies on paths that start with `directory` as given: `/db/SALES.INN` with `/db/` and
        // `.INN` leaves 13 - 4 - 4 = 5 characters, `SALES`.
        std::string name = path.substr(directory.size(), path.size() - directory.size() - extension.size());
        if (IsValidDatabaseName(Utf8ToAnsi(name)))
            names.push_back(std::move(name));
    }
}

std::vector<std::string> SortedOnce(std::vector<std::string> names)
{
    std::ranges::sort(names, LessIgnoringCase);
    // unique compares neighbours, hence the sort before it.
    names.erase(std::unique(names.begin(), names.end(), SameIgnoringCase), names.end());
    return names;
}

}  // namespace

std::vector<std::string> ListDatabases(const std::string& directory)
{
    std::vector<std::string> names;
    for (const FileKind kind : {FileKind::MainStore, FileKind::MasterStore})
        AddNamesOfFiles(directory, Extension(kind), names);
    return SortedOnce(std::move(names));
}

std::vector<std::string> ListPreviousVersionDatabases(const std::string& directory)
{
    std::vector<std::string> names;
    AddNamesOfFiles(directory, kPreviousVersionIndex, names);
    return SortedOnce(std::move(names));
}

std::vector<std::string> ListSubdirectories(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename();
        // An error of its own, so that one entry that cannot be examined is skipped without ending
        // the loop.
        std::error_code kindError;
        if (!name.starts_with('.') && entry->is_directory(kindError))
            names.push_back(std::move(name));
    }
    std::ranges::sort(names, LessIgnoringCase);
    return names;
}

std::string ParentDirectory(const std::string& directory)
{
    std::string path = directory;
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    // `/a/b/` has become `/a/b` and gives `/a/`; `/` gives itself, and a path without a slash
    // gives the root.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

}  // namespace qv
