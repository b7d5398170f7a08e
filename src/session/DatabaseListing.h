#pragma once

#include <string>
#include <vector>

// What the database dialog lists of a directory.

namespace qv {

/// The databases in the directory, by the names of their main stores (of this version or of 2.0) without
/// the extension, as the host spells them. Each is listed once and the list is sorted, both without regard
/// to case. A file whose name could not be a database's is left out.
std::vector<std::string> ListDatabases(const std::string& directory);

/// The same for the databases of version 1.x, which translation reads, by their index files.
std::vector<std::string> ListPreviousVersionDatabases(const std::string& directory);

/// The names of the directory's subdirectories, sorted; hidden ones are left out.
std::vector<std::string> ListSubdirectories(const std::string& directory);

/// The directory above, ending in '/'; the root is its own parent.
std::string ParentDirectory(const std::string& directory);

}  // namespace qv
