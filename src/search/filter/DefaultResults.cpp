#include "search/filter/DefaultResults.h"

#include "entries/DatabaseSession.h"
#include "search/filter/ItemSets.h"
#include "search/filter/Selections.h"
#include "storage/Error.h"

#include <limits>

namespace qv {
namespace {

RecordId RecordOf(const MemberRecord& member, DefaultResult which)
{
    return which == DefaultResult::Assignees ? member.defaultAssigneeResult : member.defaultCategoryResult;
}

std::optional<TEntryBitmap> Evaluate(TDatabaseSession& session, DefaultResult which)
{
    return which == DefaultResult::Assignees ? ApplyWho(session, {}) : ApplyCat(session, {});
}

/// `change` runs under the record's modify lock, so that it cannot undo a save that the member makes on
/// another workstation.
bool ChangeResult(TDatabaseSession& session, DefaultResult which, auto change)
{
    const RecordId record = RecordOf(session.member, which);
    const TRecordLock lock(session.engine, Mapper::Misc, record, LockType::Modify);
    if (!lock)
        return false;

    // A damaged result is not lost for good: it can be made again.
    const TErrorScope scope;
    const auto stored = ReadEntrySet(session.engine, record, LockType::None);
    if (!stored && ErrorCode != Error::CompressedCorrupted)
        return false;
    ErrorCode = Error::None;
    const std::optional<TEntryBitmap> next = stored ? change(*stored) : Evaluate(session, which);
    return next && (next == stored || WriteEntrySet(session.engine, record, *next));
}

bool AddToResult(TDatabaseSession& session, DefaultResult which, const std::optional<TEntryBitmap>& entries)
{
    return entries &&
           ChangeResult(session, which, [&](const TEntryBitmap& stored) { return stored | *entries; });
}

/// A save moves the change count and an item's counter by one each. After 256 saves that counter may be back
/// where it was, and counters that differ under the same change count have been started again.
bool CountersTellAll(const UsageCounters& seen, const UsageCounters& now)
{
    const auto saves = static_cast<std::uint16_t>(now.changeCount - seen.changeCount);
    return saves == 0 ? now == seen : saves <= std::numeric_limits<std::uint8_t>::max();
}

WhoCatBitmap ItemsUsedSince(const UsageCounters& seen, const UsageCounters& now)
{
    WhoCatBitmap used;
    for (const WhoCatKind kind : KindsIn(kSharedKinds))
        for (std::size_t item = 0; item < now.Of(kind).size(); ++item)
            SetBit(used.Section(kind), static_cast<int>(item), now.Of(kind)[item] != seen.Of(kind)[item]);
    return used;
}

bool AddEntriesOf(TDatabaseSession& session, const WhoCatBitmap& items)
{
    const auto assigned = LoadWhoCatSet(session, {items.assignees, {}}, SetOperator::AnyOf);
    if (!AddToResult(session, DefaultResult::Assignees, assigned))
        return false;
    const auto categorised = LoadWhoCatSet(session, {{}, items.categories}, SetOperator::AnyOf);
    const auto uncategorised = categorised ? LoadUncategorised(session) : std::nullopt;
    return uncategorised && AddToResult(session, DefaultResult::Categories, *categorised | *uncategorised);
}

bool NoteAsSeen(TDatabaseSession& session, const UsageCounters& counters)
{
    return std::exchange(session.usageCounters, counters) == counters ||
           SaveUsageCounters(session.engine, session.member.usageCounters, counters);
}

/// A save counts an item only after it has changed the item's set. So whoever reads the counters first and
/// the sets afterwards has every entry that the counters stand for.
std::optional<UsageCounters> ReadCountersFirst(TDatabaseSession& session)
{
    return LoadUsageCounters(session.engine, misc::kUsageCounters, LockType::Read);
}

}  // namespace

bool UpdateDefaultSets(TDatabaseSession& session)
{
    const auto counters = ReadCountersFirst(session);
    if (!counters)
        return false;

    const WhoCatBitmap searched = DefaultSearchItems(session);
    WhoCatBitmap wanted = searched;
    if (session.itemsInDefaultResults == searched && CountersTellAll(session.usageCounters, *counters)) {
        if (*counters == session.usageCounters)
            return true;
        const WhoCatBitmap used = ItemsUsedSince(session.usageCounters, *counters);
        wanted = {searched.assignees & used.assignees, searched.categories & used.categories};
    }
    if (!AddEntriesOf(session, wanted))
        return false;
    session.itemsInDefaultResults = searched;
    return NoteAsSeen(session, *counters);
}

std::optional<TEntryBitmap> LoadDefaultResult(TDatabaseSession& session, DefaultResult which)
{
    if (which == DefaultResult::Assignees && !session.member.HasExplicitDefaultSearch())
        return ~TEntryBitmap{};
    if (!UpdateDefaultSets(session))
        return std::nullopt;
    return ReadEntrySet(session.engine, RecordOf(session.member, which), LockType::Read);
}

bool RebuildDefaultResult(TDatabaseSession& session, DefaultResult which)
{
    const auto counters = ReadCountersFirst(session);
    if (!counters ||
        !ChangeResult(session, which, [&](const TEntryBitmap&) { return Evaluate(session, which); }))
        return false;

    UsageCounters seen = session.usageCounters;
    for (const WhoCatKind kind : KindsIn(which == DefaultResult::Assignees ? kAssigneeKinds : kCategoryKinds))
        std::ranges::copy(counters->Of(kind), seen.Of(kind).begin());
    return NoteAsSeen(session, seen);
}

bool DropFromDefaultResult(TDatabaseSession& session, DefaultResult which, const TEntryBitmap& rejected)
{
    return ChangeResult(session, which, [&](const TEntryBitmap& stored) -> std::optional<TEntryBitmap> {
        if (!stored.Intersects(rejected))
            return stored;
        const auto rightful = Evaluate(session, which);
        return rightful ? std::optional(stored - (rejected - *rightful)) : std::nullopt;
    });
}

}  // namespace qv
