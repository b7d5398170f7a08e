#pragma once

#include "entries/EntryBuffers.h"
#include "entries/save/SaveEntry.h"
#include "entries/sets/StoredSets.h"
#include "storage/UndoLog.h"

// The database keeps a set of entries for every assignee, category and member, and for a few attributes.
// Searches and message lists read these instead of the entries, so every save and delete keeps them in step.

namespace qv {

/// The members in whose history list an entry stands; nobody for null.
MemberSet AnsweredAndKept(const EntryBuffers* entry);

/// Gives the rights sets the form in which they are stored.
void NormalizeRights(TDatabaseSession& session, EntryBuffers& entry);

/// Takes the entry out of the sets that only its stored version belongs to, and puts it into those of the
/// next. With no stored version it is new; with no next one it is deleted. Failures are reported.
[[nodiscard]] bool UpdateUserChangeMaps(TDatabaseSession& session, RecordId record,
                                        const EntryBuffers* stored, const EntryBuffers* next, SaveMode mode,
                                        TUndoLog& undo);

/// Writes the set only when the bit changes.
[[nodiscard]] bool SetUserEntryBit(TDatabase& database, RecordId set, RecordId entry, bool on,
                                   TUndoLog& undo);

/// Takes the entry out of one of a member's message lists: kIncomingSets, kHistorySets or kOutgoingSets.
[[nodiscard]] bool ClearMemberListBit(TDatabaseSession& session, RecordId entry, const SetTablePlace& table,
                                      MemberNumber member, TUndoLog& undo);

}  // namespace qv
