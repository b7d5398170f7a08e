#pragma once

#include "storage/BitSet.h"

#include <optional>

// The stored sets that say what the current member may view, and what is in his message lists.

namespace qv {

class TDatabaseSession;

enum class MessageList { Incoming, Outgoing, History };

/// Leaves in `entries` only what the member may view: in his own right, through a group, or as everyone may.
/// A failure takes out more than that, never less.
[[nodiscard]] bool KeepViewable(TDatabaseSession& session, TEntryBitmap& entries);

/// The lists of someone who is no member are empty.
std::optional<TEntryBitmap> LoadMessageList(TDatabaseSession& session, MessageList list);

}  // namespace qv
