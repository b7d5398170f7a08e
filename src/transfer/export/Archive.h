#pragma once

#include "transfer/export/ExportRun.h"

namespace qv {

/// Deletes the archived entries: those that the export wrote and that have not changed since, or, when
/// nothing was exported, the whole set. Recurring and multi-day entries, and entries outside the search's
/// filter, stay. Tells the views and clears the selection afterwards.
RunOutcome DeleteExportedEntries(TExportRun& run, TEntrySelection& selection, bool exported);

}  // namespace qv
