#include "entries/sets/UsageCounts.h"

#include "entries/DatabaseSession.h"

namespace qv {

// A failed save does not take these back: a count that is too high only makes someone look at a set once
// more.
bool BumpWhoCatCounts(TDatabaseSession& session, const WhoCatBitmap& added, bool force)
{
    if (!force && !added.assignees.HasShared() && !added.categories.HasShared())
        return true;
    auto shared = LoadUsageCounters(session.engine, misc::kUsageCounters, LockType::Modify);
    if (!shared)
        return false;

    UsageCounters own = session.usageCounters;
    for (const WhoCatKind kind : KindsIn(kSharedKinds)) {
        for (const int item : ListBits(added.Section(kind))) {
            std::uint8_t& count = shared->Of(kind)[item];
            if (std::uint8_t& seen = own.Of(kind)[item]; seen == count)
                ++seen;
            ++count;
        }
    }
    // Once the copy is behind it must fall further behind, or the difference would understate the saves that
    // the member has to catch up on.
    if (own.changeCount == shared->changeCount)
        ++own.changeCount;
    ++shared->changeCount;
    if (!SaveUsageCounters(session.engine, misc::kUsageCounters, *shared))
        return false;

    if (own == session.usageCounters)
        return true;
    session.usageCounters = own;
    return SaveUsageCounters(session.engine, session.member.usageCounters, own);
}

}  // namespace qv
