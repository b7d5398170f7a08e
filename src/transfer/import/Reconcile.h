#pragma once

#include "entries/Change.h"
#include "storage/FileTable.h"
#include "transfer/TransferPrompts.h"

namespace qv {

class TEntry;
class TOwnImport;

/// Settles each queued pair of an existing and an incoming entry, after the pass, and empties the queue.
void ReconcileImportedEntries(TOwnImport& run, FileHandle file);

/// Which of the two stays, or Ask when both changed since the last export.
ReconcileDecision ReconcileRule(TOwnImport& run, TEntry& existing, TEntry& incoming);

/// ChangedRecurrence when the two series differ in their occurrences.
ChangeFlags CompareOccurrences(const TOwnImport& run, const TEntry& existing, const TEntry& incoming);

}  // namespace qv
