#pragma once

#include "storage/storfmgr/RecordPlace.h"
#include "storage/storfmgr/StoreSpace.h"

namespace qv {

/// The first bytes of an entry. They chain the entries of the queue store and are 0 at the ends.
struct QueueLinks {
    static constexpr std::size_t kStoredSize = 4;

    ShortId next = 0;
    ShortId previous = 0;

    void Fields(auto& io) { io(next, previous); }
    bool operator==(const QueueLinks&) const = default;
};

/// Those of the records from `first` to `last` that lie in the queue store, on the word of their index
/// entries. The caller holds the entry mapper's header lock.
std::optional<std::vector<RecordPlace>> LocateQueuedEntries(const TDatabase& database, RecordId first,
                                                            RecordId last);

std::optional<QueueLinks> ReadQueueLinks(const TDatabase& database, const RecordPlace& entry);

/// An entry's joining or leaving of the indexing queue, checked but not yet written. Stored links are not
/// trusted: a neighbour that is no queued entry, or does not link back, is Error::FileCorrupted. The entry
/// mapper's header lock guards all links.
class TQueueChange {
public:
    /// At the tail. The caller stores OwnLinks with the entry.
    static std::optional<TQueueChange> LinkQueuedEntry(const TDatabase& database, const stStoreHead& queue,
                                                       RecordId record);
    static std::optional<TQueueChange> UnlinkQueuedEntry(const TDatabase& database, const stStoreHead& queue,
                                                         const RecordPlace& entry);

    QueueLinks OwnLinks() const { return own_; }

    [[nodiscard]] bool Write(TFileUndo& undo, TStoreSpace& queue) const;

private:
    struct Neighbour {
        std::int64_t offset;
        QueueLinks links;
    };

    TQueueChange(const TDatabase& database, const stStoreHead& queue);

    /// Has the link that leads from one side of the gap changed from `expected` to `replacement`. Beyond the
    /// ends of the chain, that link is the store header's.
    bool Relink(ShortId neighbour, ShortId QueueLinks::*link, ShortId expected, ShortId replacement);

    const TDatabase* database_;
    QueueLinks ends_;  ///< the header as a link of the ring: next is the first entry, previous the last
    QueueLinks own_;
    std::vector<Neighbour> neighbours_;
};

}  // namespace qv
