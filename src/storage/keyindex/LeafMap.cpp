#include "storage/keyindex/LeafMap.h"

#include "storage/Error.h"
#include "storage/storfmgr/Records.h"

namespace qv {

namespace {

constexpr std::size_t kGrowthStep = 128;

/// As when a crash came between the writes of the map and of the header.
bool HasGrown(ByteView stored, const LeafMapRef& map)
{
    return stored.size() > map.size && stored.size() <= kEntriesPerLeafMap &&
           stored.size() % kGrowthStep == 0;
}

}  // namespace

std::optional<Bytes> ReadLeafMap(TDatabase& database, const LeafMapRef& map)
{
    if (map.size == 0)
        return Bytes{};
    auto bytes = ReadRecord(database, Mapper::Misc, map.record, LockType::None);
    if (bytes && bytes->size() != map.size && !HasGrown(*bytes, map))
        return Fail(Error::FileCorrupted);
    return bytes;
}

std::optional<PageId> ReadPageOfEntry(TDatabase& database, const KeyIndexHeader& header, RecordId entry)
{
    if (!IsEntryId(entry))
        return kNoPage;
    const auto map = ReadLeafMap(database, header.leafMaps[LeafMapOf(entry)]);
    if (!map)
        return std::nullopt;

    const std::size_t offset = LeafMapOffsetOf(entry);
    const PageId page = offset < map->size() ? (*map)[offset] : kNoPage;
    if (page > kMaxPageId)
        return Fail(Error::FileCorrupted);
    return page;
}

void SetPageOfEntry(Bytes& map, RecordId entry, PageId page)
{
    const std::size_t offset = LeafMapOffsetOf(entry);
    if (offset >= map.size())
        map.resize((offset / kGrowthStep + 1) * kGrowthStep);
    map[offset] = page;
}

}  // namespace qv
