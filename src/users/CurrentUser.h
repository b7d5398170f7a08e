#pragma once

#include <string_view>

// None of these asks for a password, and one that fails leaves the current user as he was.

namespace qv {

class TUserDefFile;

/// Sets gUserNumber, gPreferences, gUserProfile.userDefFile and the name and id in gStatusBlock.
/// Error::RecordNotFound when the system has no such user.
[[nodiscard]] bool MakeUserCurrent(TUserDefFile& file, std::string_view name);

/// For a system that does not know the current user: he keeps his name, and works under Public's record.
[[nodiscard]] bool MakeStrangerCurrent(TUserDefFile& file);

/// MakeUserCurrent for the start of the program: the file becomes the workstation's, and the user's settings
/// file is read.
[[nodiscard]] bool LogInAtWorkstation(TUserDefFile& file, std::string_view name);

}  // namespace qv
