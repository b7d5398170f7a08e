#pragma once

#include "entries/DatabaseSession.h"

// The job under Text Search Speedup. Before it starts, CountQueuedEntries and IsQueueStoreEmpty
// (storfmgr/IndexingQueue.h) tell how much there is to do.

namespace qv {

/// Whoever watches the indexer. The base class lets it run to its end.
class TIndexingMonitor {
public:
    virtual ~TIndexingMonitor() = default;

    /// False cancels. It is called for every entry and every word, and while the run is suspended, with no
    /// lock held but the word index's. It is the place to take notices in, which may set gIndexerShouldYield.
    /// The total grows when others save meanwhile.
    virtual bool Proceed(int /*done*/, int /*total*/) { return true; }

    // Bracket the time in which another user is searching or indexing.
    virtual void Suspended() {}
    virtual void Resumed() {}
};

enum class IndexingOutcome {
    Completed,
    EntriesInUse,  ///< all is done but for entries that somebody is editing
    Cancelled,
    Failed,  ///< the user has been told
};

/// Brings the words of the queued entries into the word index, and takes those entries off the queue.
/// Wherever it stops, even if the program is killed, searches stay right and the next run does the rest.
IndexingOutcome RunIndexer(TDatabaseSession& session, TIndexingMonitor& monitor);

}  // namespace qv
