#pragma once

#include "storage/FileTable.h"

#include <optional>
#include <string>
#include <string_view>

// The file of an import or an export: its name, and its opening.
namespace qv {

/// Whether a file of that name can be a transfer file: a path of any length, whose characters are none of
/// = + | [ ] ; " < > , ? * and no control character. Nothing else of a DOS name applies here. The name is
/// ANSI.
bool IsValidTransferName(std::string_view path);

/// Asks "File NAME already exists.  Ok to overwrite?" with the last component of the path; true for Yes.
bool ConfirmOverwrite(std::string_view path);

enum class TransferOpen {
    Create,  ///< for an export: a file that exists is replaced only when the user agrees
    Read,    ///< for an import: read-only
};

/// Opens the file through the file table: an export's with no one else let in while it is open, an import's
/// read-only, with only other readers let in. Tells the user why when it fails ("Illegal File Name", "Unable
/// to open export file."); nothing, without a message, when the user would not overwrite.
std::optional<FileHandle> OpenTransferFile(const std::string& path, TransferOpen how);

/// The extension of the last component, with its dot, compared without regard to case: ".EXP" and ".exp"
/// match.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace qv
