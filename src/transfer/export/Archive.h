#pragma once

#include "transfer/export/ExportRun.h"

namespace qv {

/// Deletes the archived entries: with `exported`, those that WriteExportFile wrote and that have not changed
/// since, and only when that write completed and is on the disk (else it says that nothing was deleted and
/// gives the export's outcome); without, the whole set, with no question. Recurring and multi-day entries,
/// entries outside the search's filter or the active view's, and entries that the member may not delete stay.
/// Esc stops it. Clears the selection afterwards; telling the views is the caller's, once, after the run.
RunOutcome DeleteExportedEntries(TExportRun& run, TEntrySelection& selection, bool exported);

}  // namespace qv
