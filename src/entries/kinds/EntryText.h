#pragma once

#include "entries/Entry.h"

#include <optional>
#include <string>

namespace qv {

/// The long form shows, of several names, one that the active view searches for.
enum class ColumnForm { Short, Long };

// The texts of the columns that name people and categories.
std::string FormatCat(const TEntry& entry, std::size_t maxLength, ColumnForm form = ColumnForm::Short);
std::string FormatWho(const TEntry& entry, std::size_t maxLength, ColumnForm form = ColumnForm::Short);

/// The members to whom the entry is addressed.
std::string FormatFrom(const TEntry& entry, std::size_t maxLength, ColumnForm form = ColumnForm::Short);

/// The entry's owner.
std::string FormatTo(const TEntry& entry, std::size_t maxLength);

/// The text of the Copy Entry command, for the first selected entry, which is read into the object. Nothing
/// when there is none, or the member may not view it (Error::AccessFailure).
std::optional<std::string> CopyToClipboardCmd(TEntry& entry);

}  // namespace qv
