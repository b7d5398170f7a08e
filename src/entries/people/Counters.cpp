/*
 * Loads and stores the counters of shared items, and finds the array that belongs to a kind of
 * list. The usage counters are repaired when their record is damaged; the default assignment
 * counters sit in one fixed record and are read without such a repair.
 */
#include "entries/people/Counters.h"

#include "storage/Messages.h"
#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

namespace {

constexpr int kRebuildCountersLocation = 2104;

// One switch serves both overloads of Of: `counters` is deduced as const or not, and Span is
// chosen to match.
template <class Span>
Span CountersOf(auto& counters, WhoCatKind kind)
{
    switch (kind) {
    case WhoCatKind::SharedAssigneeNames:
        return counters.assigneeNames;
    case WhoCatKind::SharedAssigneeGroups:
        return counters.assigneeGroups;
    case WhoCatKind::SharedCategoryNames:
        return counters.categoryNames;
    case WhoCatKind::SharedCategoryGroups:
        return counters.categoryGroups;
    default:
        return {};
    }
}

}  // namespace

ByteSpan SharedItemCounters::Of(WhoCatKind kind)
{
    return CountersOf<ByteSpan>(*this, kind);
}

ByteView SharedItemCounters::Of(WhoCatKind kind) const
{
    return CountersOf<ByteView>(*this, kind);
}

std::optional<UsageCounters> LoadUsageCounters(TDatabase& database, RecordId record, LockType lock)
{
    const TErrorScope scope;
    auto counters = ReadCompressed<UsageCounters>(database, record, lock);
    // Only a corrupted record is rebuilt. After any other failure the empty result goes back with
    // ErrorCode as it stands.
    if (counters || ErrorCode != Error::CompressedCorrupted)
        return counters;

    // The counters only spare the searches some work, so losing them loses nothing.
    ErrorCode = Error::None;
    // This writes to the database even if the caller asked only for a read lock. The second read
    // then uses the caller's lock type again.
    if (SaveUsageCounters(database, record, UsageCounters::Fresh()))
        counters = ReadCompressed<UsageCounters>(database, record, lock);
    // Reached with nothing if either the save or the second read failed.
    if (!counters)
        return ReportFailure(kDataIntegrityError, kRebuildCountersLocation, Module::WhoCatStore);
    return counters;
}

bool SaveUsageCounters(TDatabase& database, RecordId record, const UsageCounters& counters)
{
    return WriteCompressed(database, record, RecordTypeCode::UsageCounters, counters);
}

std::optional<DefaultAssignmentCounters> ReadDefaultAssignmentCounters(TDatabase& database, LockType lock)
{
    return ReadCompressed<DefaultAssignmentCounters>(database, misc::kDefaultAssignmentCounters, lock);
}

bool WriteDefaultAssignmentCounters(TDatabase& database, const DefaultAssignmentCounters& counters)
{
    return WriteCompressed(database, misc::kDefaultAssignmentCounters,
                           RecordTypeCode::DefaultAssignmentCounters, counters);
}

}  // namespace qv
