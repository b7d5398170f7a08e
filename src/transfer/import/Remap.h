#pragma once

namespace qv {

class TEntry;
class TOwnImport;

/// Gives an entry read from an export file its meaning here: its owner and member sets through the file's
/// users, its assignees and categories through their names, which are added where they are missing. False
/// when the entry is to be dropped: its owner was skipped.
[[nodiscard]] bool RemapImportedEntry(TOwnImport& run, TEntry& entry);

}  // namespace qv
