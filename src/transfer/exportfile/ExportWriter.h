#pragma once

#include "storage/FileTable.h"
#include "transfer/export/ExportRun.h"

namespace qv {

/// Writes the run's set into the file, which was opened for writing, as our own export file: the
/// descriptions, the entries one frame at a time, the names and last the header; what an earlier file left
/// behind is cut off. An export stopped by Esc is a complete file of the entries written before it.
///
/// Fills the run's counts, writtenEntries and exportOutcome. Completed and Stopped come only once the file is
/// on the disk (outside a TBatchWrite, which would put the flush off), so that an archive may delete what it
/// holds. Entries that cannot be read are left out, and the user is told how many at the end. A failed write
/// or read has been reported; the file then has no valid header, unless only the final flush failed.
RunOutcome WriteExportFile(TExportRun& run, FileHandle file);

}  // namespace qv
