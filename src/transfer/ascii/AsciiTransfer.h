#pragma once

#include "storage/EntryType.h"
#include "storage/FileTable.h"
#include "transfer/FieldOrders.h"
#include "transfer/export/ExportRun.h"

#include <optional>
#include <string>

// Delimited text files: one line for each entry, each field a quoted text, the fields of each type in the
// order of its row.
namespace qv {

class TDatabaseSession;
class TTransferProgress;

/// Writes the run's set as lines into the file, which was created or emptied for it, in the run's ASCII
/// orders. Entries that cannot be read or that the search's filter refuses lower the total; the user is told
/// when some could not be read, and when a write failed.
RunOutcome ExportAscii(TExportRun& run, FileHandle file);

struct AsciiImportOptions {
    FieldOrders orders = DefaultAsciiOrders();
    bool mixed = true;                     ///< every line names its type in its Type field
    EntryType type = EntryType::Schedule;  ///< of every line, when not mixed
};

/// Reads the file, open for reading, line by line into new entries. A rejected line goes with the reason
/// into the log beside the file, whose name is made from `path`. False when the run ended on a failure.
///
/// The line's fields are those of its type's row, slot by slot; a line with fewer fields leaves the rest
/// empty. Unknown assignees and categories are passed over, never added. Entries are flushed a batch of
/// lines at a time. The log is kept only when a line was rejected, and the user is then told where it is.
[[nodiscard]] bool ImportAscii(TDatabaseSession& session, TTransferProgress& progress, FileHandle file,
                               const std::string& path, const AsciiImportOptions& options);

/// The log of an import of `path`: the same name with the extension ".LOG", in place of the last part's own
/// extension, if it has one. Nothing when that names the imported file itself.
std::optional<std::string> AsciiLogPath(const std::string& path);

}  // namespace qv
