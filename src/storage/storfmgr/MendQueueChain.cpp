#include "storage/storfmgr/IndexingQueue.h"
#include "storage/storfmgr/QueueChain.h"
#include "storage/storfmgr/QueueScan.h"

#include <vector>

namespace qv {

namespace {

/// By record number; a record that is not queued has none.
using StoredLinks = std::vector<std::optional<QueueLinks>>;

/// Only the links are wanted, so the text of the entries is left as it is stored.
std::optional<StoredLinks> ReadAllLinks(TDatabase& database)
{
    StoredLinks links;
    const auto note = [&](RecordId record, ByteView stored) {
        const auto at = static_cast<std::size_t>(record);
        if (at >= links.size())
            links.resize(at + 1);
        links[at] = Decode<QueueLinks>(stored).value_or(QueueLinks{});
    };
    for (TQueueScan scan(database, QueuePart::Header); !scan.IsAtEnd();)
        if (!scan.ReadNext(note))
            return std::nullopt;
    return links;
}

/// The entries along the chain as far as it leads, and then those that it misses.
std::vector<ShortId> PutInOrder(const StoredLinks& links, ShortId first)
{
    std::vector<bool> placed(links.size());
    const auto isLeft = [&](std::size_t record) {
        return record < links.size() && links[record] && !placed[record];
    };
    std::vector<ShortId> order;
    for (std::size_t record = first; isLeft(record); record = links[record]->next) {
        placed[record] = true;
        order.push_back(static_cast<ShortId>(record));
    }
    for (std::size_t record = 0; record < links.size(); ++record)
        if (isLeft(record))
            order.push_back(static_cast<ShortId>(record));
    return order;
}

bool WriteLinks(TFileUndo& undo, const TDatabase& database, RecordId record, QueueLinks links)
{
    const auto place = LocateRecord(database, Mapper::Entry, record);
    return place &&
           undo.Write(database.StoreFile(Store::Queue), place->index.Block().DataOffset(), Encode(links));
}

}  // namespace

bool MendQueueChain(TDatabase& database)
{
    const TMapperHeaderLock lock(database, Mapper::Entry);
    auto store = lock ? TStoreSpace::Read(database.StoreFile(Store::Queue)) : std::nullopt;
    const auto stored = store ? ReadAllLinks(database) : std::nullopt;
    if (!stored)
        return false;

    // The 0 at either end stands for the store's header.
    std::vector<ShortId> ring = PutInOrder(*stored, store->Header().queueFirst);
    ring.insert(ring.begin(), 0);
    ring.push_back(0);

    TFileUndo undo;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        const QueueLinks links{.next = ring[i + 1], .previous = ring[i - 1]};
        if (links != (*stored)[ring[i]] && !WriteLinks(undo, database, ring[i], links))
            return false;
    }
    return store->WriteQueueEnds(undo, ring[1], ring[ring.size() - 2]) && undo.Keep();
}

}  // namespace qv
