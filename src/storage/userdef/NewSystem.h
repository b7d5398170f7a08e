#pragma once

#include <string>

namespace qv {

/// Creates the user-definition file of a new system: a random id, the users "Supervisor" and "Public", and
/// factory settings in every user's record. The file appears whole or not at all (Error::CreateFailed), and
/// an existing one is never touched (Error::FileExists). Reports nothing.
[[nodiscard]] bool CreateUserDefFile(const std::string& path);

}  // namespace qv
