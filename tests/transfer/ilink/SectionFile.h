#pragma once

#include "platform/Bytes.h"
#include "storage/EntryType.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Intermediate files as another application's translation would leave them, for the import tests.
namespace qv {

/// One record: its values by field name.
using ILinkRecord = std::vector<std::pair<std::string, Bytes>>;

/// Writes a file with one section of the type, its fields defined as the program's own export defines them
/// but of variable size, and the records given. A failure is the test's.
void WriteILinkSection(const std::string& path, EntryType type, const std::vector<ILinkRecord>& records,
                       std::size_t recordSize = 65535);

/// A text value as a record holds it.
Bytes TextValue(std::string_view text);

}  // namespace qv
