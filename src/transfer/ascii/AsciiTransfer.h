#pragma once

#include "storage/EntryType.h"
#include "storage/FileTable.h"
#include "transfer/FieldOrders.h"
#include "transfer/export/ExportRun.h"

#include <string>

// Delimited text files: one line for each entry, each field a quoted text, the fields of each type in the
// order of its row.
namespace qv {

class TDatabaseSession;
class TTransferProgress;

/// Writes the run's set as lines.
RunOutcome ExportAscii(TExportRun& run, FileHandle file);

struct AsciiImportOptions {
    FieldOrders orders = DefaultAsciiOrders();
    bool mixed = true;                     ///< every line names its type in its Type field
    EntryType type = EntryType::Schedule;  ///< of every line, when not mixed
};

/// Reads the file, open for reading, line by line into new entries. A rejected line goes with the reason
/// into the log beside the file, whose name is made from `path`. False when the run ended on a failure.
[[nodiscard]] bool ImportAscii(TDatabaseSession& session, TTransferProgress& progress, FileHandle file,
                               const std::string& path, const AsciiImportOptions& options);

}  // namespace qv
