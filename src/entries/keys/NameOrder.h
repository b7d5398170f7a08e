#pragma once

#include "entries/EntryBuffers.h"
#include "storage/UndoLog.h"
#include "storage/keyindex/IndexKey.h"

namespace qv {

class TDatabaseSession;

/// Gives an address the number that puts it in name order among those whose keys begin alike in the Person,
/// Organization or Zip index, renumbering them when there is no room. It goes behind those with the same
/// names. The caller holds the name indexes locked, and has taken the address's own key out.
[[nodiscard]] bool MakeNameOrderNumber(TDatabaseSession& session, EntryBuffers& address, IndexKind index,
                                       TUndoLog& undo);

}  // namespace qv
