#pragma once

#include "entries/Entry.h"

namespace qv {

enum class ChangeTypeResult { Converted, Refused, Failed };

/// The Change Type commands: converts the one selected entry and lets the user complete and save it. Refused
/// also stands for a cancelled dialog.
ChangeTypeResult ChangeEntryType(TDatabaseSession& session, EntryType type);

/// Turns the entry in memory into one of another type. An address moves to the top of the text.
void ConvertEntry(TEntry& entry, EntryType type);

}  // namespace qv
