/*
 * Decides which names a database may have, and compares or looks up databases by name. A name must
 * work as a DOS file name, so it is held to a length, a set of characters and a list of reserved
 * device names. The validity check takes ANSI text, in which one byte is one character; UTF-8 from
 * the host has to be converted first.
 */
#include "session/DatabaseName.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "storage/StoredDirectory.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

constexpr std::size_t kLongestName = 8;

// What DOS takes besides letters and digits.
constexpr std::string_view kPunctuation = "$%'-_@~`!(){}^#&";

// These name devices on DOS, whatever the extension.
constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$"};

bool IsDeviceName(std::string_view name)
{
    const std::string upper = AnsiUpper(name);
    if (std::ranges::find(kDevices, upper) != kDevices.end())
        return true;
    // `com1` and `LPT9` are devices; `COM0` and the five characters of `COM10` are not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

/// An accented letter that the OEM character set also has, so that the DOS edition sees the same name.
bool IsStorableLetter(char c)
{
    const std::string_view one(&c, 1);
    // Having two cases marks a letter. The trip to OEM and back returns the same byte if that set
    // has it.
    return AnsiLower(c) != AnsiUpper(c) && OemToAnsi(AnsiToOem(one)) == one;
}

bool IsNameCharacter(char c)
{
    // A plain char may be signed, and would then never reach 0x80.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80)
        return IsStorableLetter(c);
    // Space, dot and slash are refused, so a name brings neither an extension nor a path.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

bool IsValidDatabaseName(std::string_view name)
{
    return !name.empty() && name.size() <= kLongestName && std::ranges::all_of(name, IsNameCharacter) &&
           !IsDeviceName(name);
}

bool AnyDatabaseFileExists(std::string_view directory, std::string_view name)
{
    const std::string path = NamedPath(directory, name);
    const auto exists = [&](FileKind kind) { return FileExists(WithExtension(path, kind)); };
    return std::ranges::any_of(kDatabaseFiles, exists) || exists(FileKind::MasterStore);
}

bool IsSameDatabase(std::string_view directory, std::string_view name, std::string_view otherDirectory,
                    std::string_view otherName)
{
    const auto withSlash = [](std::string_view path) {
        std::string text(path);
        if (!text.ends_with('/'))
            text += '/';
        return text;
    };
    // Directories are compared as text with case, names without: `/db` with `SALES` equals `/db/`
    // with `sales`, but `/DB/` is another directory.
    return withSlash(directory) == withSlash(otherDirectory) && StrCmpI(name, otherName) == 0;
}

}  // namespace qv
