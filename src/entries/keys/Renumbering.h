#pragma once

#include "entries/EntryHeader.h"
#include "storage/UndoLog.h"
#include "storage/keyindex/KeyOrder.h"

#include <functional>
#include <optional>
#include <vector>

// Notes and addresses are ordered by numbers inside their keys. When a new entry finds no free number between
// its neighbours, the run of consecutive numbers beside it is spread into the gap beyond that run.
//
// Nothing here waits long for a neighbour that someone is editing, because that someone will want our index
// next. It fails with Error::LockFailed.

namespace qv {

class TDatabase;
class TDatabaseSession;
class TKeyIndex;

enum class Towards { Higher, Lower };

/// One step of a walk in which the end is no failure. `item` becomes empty there.
[[nodiscard]] bool StepKey(TKeyIndex& keys, Towards direction, std::optional<IndexItem>& item);

/// The same for a seek to the first key that is not below the given one.
[[nodiscard]] bool SeekKey(TKeyIndex& keys, const IndexKey& key, std::optional<IndexItem>& item);

/// How one index numbers its entries.
struct Numbering {
    IndexKind index;
    std::uint64_t unit;  ///< the distance of consecutive numbers

    /// Nothing for a key that is numbered apart from the ones in question.
    std::function<std::optional<std::uint64_t>(const IndexKey&)> numberOf;
    std::function<void(EntryHeader&, std::uint64_t)> assign;
    int location;  ///< of the report of a failed header write
};

struct Run {
    Towards direction;
    std::vector<IndexItem> members;       ///< in that direction
    std::uint64_t last = 0;               ///< the number of the last member
    std::optional<std::uint64_t> beyond;  ///< the next number after the gap
};

/// The consecutive numbers from a key that is in the index.
std::optional<Run> FindRun(TKeyIndex& keys, const Numbering& numbering, const IndexKey& start,
                           Towards direction);

/// Gives the run's last member the number one step short of the edge, and each before it one step more. The
/// result is the first member's new number.
std::optional<std::uint64_t> SpreadRun(TDatabaseSession& session, const Numbering& numbering, const Run& run,
                                       std::uint64_t edge, std::uint64_t step, TUndoLog& undo);

/// Changes another entry's header as it is stored now. The location is for the report of a failed write.
bool RewriteNeighbourHeader(TDatabase& engine, RecordId record, int location,
                            const std::function<void(EntryHeader&)>& change);

}  // namespace qv
