#pragma once

#include <string>
#include <string_view>

namespace qv {

/// A database is named as DOS names a file, without its extension, so that every workstation and the DOS
/// edition reach it under the same name: one to eight letters, digits or the punctuation that DOS allows.
/// Nothing in it can lead to another directory or stand for several files, and no device's name is one.
/// The name is in ANSI.
bool IsValidDatabaseName(std::string_view name);

/// Whether any file of the database `name` (ANSI) in `directory` exists, without regard to case: those of the
/// present version and the main store of version 2.0.
bool AnyDatabaseFileExists(std::string_view directory, std::string_view name);

/// Whether the two name one database: the same directory, and names equal but for case.
bool IsSameDatabase(std::string_view directory, std::string_view name, std::string_view otherDirectory,
                    std::string_view otherName);

}  // namespace qv
