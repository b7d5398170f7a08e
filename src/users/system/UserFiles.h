#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files beside a user-definition file that belong to one of its users by name: his alarm mailbox, his
// own profile file and his key in the shared profile file's [XMAIL] section.

namespace qv {

class TUserDefFile;

/// The profile file's section that holds the user's login to the outside mail system.
inline constexpr std::string_view kExternalEmailSection = "External Email";

/// Empty when the user has none. Names are found without regard to case.
std::string ReadExternalMailName(std::string_view loginName);

/// An empty address removes the user's key.
[[nodiscard]] bool WriteExternalMailName(std::string_view loginName, std::string_view address);

/// Gives a new user a copy of the Supervisor's profile file, without the Supervisor's outside mail login. It
/// replaces whatever file a deleted user of the same name left; when the Supervisor has none, such a file
/// stays, but loses its outside mail login. A copy that cannot be written is Error::CreateFailed, a name that
/// cannot name a file Error::InternalCorruption.
[[nodiscard]] bool CopySupervisorProfile(const TUserDefFile& file, std::string_view loginName);

/// A file that belongs to a user by name.
enum class UserFile { Mailbox, Profile };

/// A deleted user's files stay, but they are not the next user's of that name: his alarm mailbox holds the
/// text of his alarms. This moves the file of that name out of the way, BOB.MSG as BOB.M01 or the first
/// number free, so that the new user starts without it. Empty when there was none or it was moved; otherwise
/// the path of the file that is still in the way, with Error::CreateFailed. Only for a name that no user of
/// the system has.
std::optional<std::string> SetAsideFormerFile(const TUserDefFile& file, std::string_view loginName,
                                              UserFile which);

/// Gives a renamed user's alarm mailbox and profile file his new name. A file that cannot be moved, because
/// another workstation has it open or a file of the new name is in the way, stays as it is: its path is
/// returned. Files of the new name that a former user left are to be set aside first.
std::vector<std::string> RenameUserFiles(const TUserDefFile& file, std::string_view oldName,
                                         std::string_view newName);

}  // namespace qv
