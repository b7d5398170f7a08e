#pragma once

#include "entries/EntryBuffers.h"
#include "storage/UndoLog.h"

namespace qv {

class TDatabaseSession;

/// Turns the position that a note asks for into a free one, moving other notes when there is no room.
/// Position 0 asks for the top of the notebook, another note's position for the place behind that note. The
/// caller holds the ListOrder index locked, and has taken the note's own key out.
[[nodiscard]] bool MakeListOrderKey(TDatabaseSession& session, EntryBuffers& note, TUndoLog& undo);

}  // namespace qv
