#include "session/DatabaseListing.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"

#include <algorithm>
#include <filesystem>

namespace qv {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const int order = StrCmpI(Utf8ToAnsi(a), Utf8ToAnsi(b));
    return order != 0 ? order < 0 : a < b;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return StrCmpI(Utf8ToAnsi(a), Utf8ToAnsi(b)) == 0;
}

}  // namespace

std::vector<std::string> ListDatabases(const std::string& directory)
{
    std::vector<std::string> names;
    for (const FileKind kind : {FileKind::MainStore, FileKind::MasterStore})
        for (const std::string& path : ListFiles(directory, Extension(kind))) {
            const std::string name = path.substr(directory.size());
            // A name that is nothing but the extension names no database.
            if (name.size() > Extension(kind).size())
                names.push_back(name.substr(0, name.size() - Extension(kind).size()));
        }
    std::ranges::sort(names, LessIgnoringCase);
    const auto [first, last] = std::ranges::unique(names, SameIgnoringCase);
    names.erase(first, last);
    return names;
}

std::vector<std::string> ListSubdirectories(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename();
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
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

}  // namespace qv
