#pragma once

#include "entries/Address.h"
#include "entries/DatabaseSession.h"
#include "entries/save/SaveEntry.h"

#include <functional>
#include <string_view>

// The steps that an entry dialog takes, in one call each.

namespace qv {

using EntryEdit = std::function<void(EntryBuffers&)>;

/// Saves a new entry with the current member's defaults. The number is 0 when that fails.
RecordId AddEntry(EntryType type, std::string_view text, const EntryEdit& edit = {});

/// Reads the entry for a change, edits it and saves it.
[[nodiscard]] bool ChangeEntry(RecordId record, const EntryEdit& edit, ChangeFlags further = {});

/// Deletes the entry with all its occurrences, for everybody.
[[nodiscard]] bool RemoveEntry(RecordId record);

/// The whole entry as a view would read it; one with record number 0 when that fails.
TEntry ReadEntry(RecordId record);

/// An empty address with these names; an empty first or last name is left as an empty address has it.
Address AddressOf(std::string_view first, std::string_view last, std::string_view organization);

/// Copies into `expected` what every save of an entry changes, whatever was changed in it: the time of the
/// change, the links of the queue, the word lists' places and the size of its assignees and categories.
void TakeBookkeeping(EntryBuffers& expected, const EntryBuffers& stored);

}  // namespace qv
