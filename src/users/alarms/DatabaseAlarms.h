#pragma once

#include <cstdint>
#include <string>

// For a database that was deleted or renamed. Both visit every mailbox in a system's directory, and leave
// ErrorCode and the next alarm time as they are.

namespace qv {

void DeleteDatabaseAlarms(const std::string& directory, std::uint32_t databaseId);
void RenameDatabaseInAlarms(const std::string& directory, std::uint32_t databaseId, std::string_view newName);

}  // namespace qv
