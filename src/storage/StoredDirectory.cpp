/*
 * Checks and builds the paths and names that become part of file names.
 */
#include "storage/StoredDirectory.h"

#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "storage/Text.h"

namespace qv {

bool AssignDirectory(StoredDirectory& field, std::string_view directory)
{
    std::string path(directory);
    // The slash is added before the length check, so it counts towards the capacity; an empty path
    // stays empty.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    if (field.Assign(path))
        return true;

    ShowMessage(Printf("The path %s is too long.  A directory's path can have at most %zu characters, of "
                       "which accented ones count twice.",
                       Utf8ToAnsi(path).c_str(), StoredDirectory::kCapacity),
                Severity::Warning);
    return Fail(Error::RecordTooBig);
}

bool CanNameFile(std::string_view name)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL in the searched set.
    return !name.empty() && name.find_first_of("/\\\0"sv) == std::string_view::npos;
}

std::string NamedPath(std::string_view directory, std::string_view ansiName)
{
    // The cut comes before the conversion because the limit counts ANSI characters.
    return std::string(directory) + AnsiToUtf8(ansiName.substr(0, StoredBaseName::kCapacity));
}

}  // namespace qv
