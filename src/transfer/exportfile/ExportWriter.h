#pragma once

#include "storage/FileTable.h"
#include "transfer/export/ExportRun.h"

namespace qv {

/// Writes the run's set into the file, which was opened for writing, as our own export file: the
/// descriptions, the entries one frame at a time, the names and last the header. An export stopped by Esc is
/// a complete file of the entries written before it. Fills the run's writtenEntries.
RunOutcome WriteExportFile(TExportRun& run, FileHandle file);

}  // namespace qv
