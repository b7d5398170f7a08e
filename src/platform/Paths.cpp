/*
 * Finds, lists, renames and removes files whose names match without regard to case, and works out
 * the directories of the program and the account. FindFile tries the exact path first and scans
 * the directory only when that fails, comparing names folded by FoldCase. RemoveFile and
 * RenameFile act on the spelling it found and keep the file open exclusively during the change.
 */
#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Posix.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

/// Lowers the letters that ANSI knows in a name that is mostly UTF-8. All other bytes stay as they are.
std::string FoldCase(std::string_view name)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character: in C3 A9 the second byte gives A9 &
    // C0 = 80.
    const auto continues = [](char c) { return (c & 0xC0) == 0x80; };
    std::string folded;
    while (!name.empty()) {
        // Starting at 1 lets a stray continuation byte count as a character, so each pass shortens
        // the name and the loop ends.
        std::size_t length = 1;
        while (length < name.size() && continues(name[length]))
            ++length;
        const std::string_view character = name.substr(0, length);
        const std::string ansi = Utf8ToAnsi(character);
        // A character that does not come back unchanged from ANSI is kept as it is, so the
        // conversion cannot turn it into another one.
        folded += AnsiToUtf8(ansi) == character ? AnsiToUtf8(AnsiLower(ansi)) : std::string(character);
        name.remove_prefix(length);
    }
    return folded;
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    // The check and the rename are one step in the kernel, so no other process can put a file
    // there in between.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // NFS lacks the flag, but a link never replaces either.
    return (errno == EINVAL || errno == ENOSYS) && link(from.c_str(), to.c_str()) == 0 &&
           unlink(from.c_str()) == 0;
}

std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    const passwd* account = getpwuid(getuid());
    return account != nullptr ? account->pw_dir : "";
}

std::string OwnDirectory(const char* variable, const char* belowHome)
{
    const char* value = std::getenv(variable);
    // A relative value is ignored. With the variable unset and HOME=/home/me, ".config" leads to
    // /home/me/.config/quorvane/.
    const fs::path base =
        value != nullptr && *value == '/' ? fs::path(value) : fs::path(HomeDirectory()) / belowHome;
    return base / "quorvane/";
}

}  // namespace

std::optional<std::string> FindFile(const std::string& path)
{
    if (access(path.c_str(), F_OK) == 0)
        return path;

    // Only the last part is matched loosely; the directory must exist as it is written.
    const std::string directory = DirectoryOf(path);
    const std::string wanted = FoldCase(std::string_view(path).substr(directory.size()));
    // Of several spellings the lowest wins, so that every workstation finds the same file.
    std::optional<std::string> found;
    std::error_code error;
    // An error turns the iterator into the end, so an unreadable directory counts as empty.
    // ParentOf supplies "./" for a bare name, while `directory` stays empty and the result stays
    // bare.
    for (fs::directory_iterator entry(ParentOf(path), error); entry != end(entry); entry.increment(error)) {
        const std::string name = entry->path().filename();
        // The order is by bytes: of README and Readme the first wins, because 'E' comes before
        // 'e'.
        if (FoldCase(name) == wanted && (!found || directory + name < *found))
            found = directory + name;
    }
    return found;
}

bool FileExists(const std::string& path)
{
    return FindFile(path).has_value();
}

std::vector<std::string> ListFiles(const std::string& directory, std::string_view extension)
{
    const std::string ending = FoldCase(extension);
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error); entry != end(entry); entry.increment(error))
        if (const std::string name = entry->path().filename(); FoldCase(name).ends_with(ending))
            paths.push_back(directory + name);
    return paths;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    const auto first = FindFile(a);
    const auto second = FindFile(b);
    std::error_code error;
    // This compares the files themselves and not their names, so two hard links to one file count
    // as the same.
    return first && second && fs::equivalent(*first, *second, error);
}

std::string DirectoryOf(std::string_view path)
{
    // Without a '/', npos + 1 wraps to 0 and the result is empty; "a/b.txt" gives "a/".
    return std::string(path.substr(0, path.rfind('/') + 1));
}

FileError RemoveFile(const std::string& path)
{
    // When nothing matches, the path as given goes to Open, which then supplies the error.
    const std::string found = FindFile(path).value_or(path);
    TFile alone;
    if (const FileError error = alone.Open(found, OpenMode::ReadOnly, ShareMode::Exclusive);
        error != FileError::None)
        return error;
    // `alone` closes only on return, so its exclusive share lock still holds during the unlink.
    return unlink(found.c_str()) == 0 ? FileError::None : LastFileError(found);
}

FileError RenameFile(const std::string& from, const std::string& to)
{
    const std::string found = FindFile(from).value_or(from);
    TFile alone;
    if (const FileError error = alone.Open(found, OpenMode::ReadOnly, ShareMode::Exclusive);
        error != FileError::None)
        return error;
    // A change of case alone is allowed: for a.txt to A.txt in one directory, FindFile returns
    // a.txt, which equals `found`.
    if (const auto taken = FindFile(to); taken && *taken != found)
        return FileError::AlreadyExists;
    if (!RenameWithoutReplacing(found, to))
        return LastFileError(to);
    SyncDirectoryOf(to);  // should this fail, the file has its new name all the same
    return FileError::None;
}

bool MakeDirectories(const std::string& directory)
{
    fs::path path;
    for (const fs::path& part : fs::path(directory)) {
        path /= part;
        // Usually the part exists already. Other failures are passed over too, since the check at
        // the end decides.
        if (mkdir(path.c_str(), ACCESSPERMS) != 0)
            continue;
        if (const int made = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); made >= 0) {
            // Parents come first, so each new directory inherits from one whose own permissions
            // are already set.
            InheritPermissions(made, ParentOf(path));
            close(made);
        }
        SyncDirectoryOf(path);
    }
    return IsDirectory(directory);
}

std::string ProgramDirectory()
{
    std::error_code error;
    // If the link cannot be read, the result is empty.
    return DirectoryOf(fs::read_symlink("/proc/self/exe", error).string());
}

std::string ConfigDirectory()
{
    return OwnDirectory("XDG_CONFIG_HOME", ".config");
}

std::string StateDirectory()
{
    return OwnDirectory("XDG_STATE_HOME", ".local/state");
}

}  // namespace qv
