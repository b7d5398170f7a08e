#include "search/filter/MemberSets.h"

#include "entries/DatabaseSession.h"

#include <algorithm>

namespace qv {
namespace {

bool AddSet(TDatabase& database, RecordId record, TEntryBitmap& entries)
{
    const auto set = ReadEntrySet(database, record, LockType::Read);
    if (set)
        entries |= *set;
    return set.has_value();
}

bool AddSets(TDatabase& database, const SetTablePlace& place, const std::vector<int>& items,
             TEntryBitmap& entries)
{
    if (items.empty())
        return true;
    const auto table = ReadSetTable(database, place, LockType::Read);
    return table && std::ranges::all_of(items, [&](int item) {
               const auto record = table->SetOf(item);
               return !record || AddSet(database, *record, entries);
           });
}

bool AddViewableAsMember(TDatabaseSession& session, TEntryBitmap& entries)
{
    return AddSets(session.engine, kViewMemberSets, {gMemberNumber}, entries) &&
           AddSets(session.engine, kViewGroupSets, session.lists.GroupsOf(gMemberNumber).Elements(), entries);
}

/// In the order of MessageList.
constexpr SetTablePlace kMessageTables[] = {kIncomingSets, kOutgoingSets, kHistorySets};

}  // namespace

bool KeepViewable(TDatabaseSession& session, TEntryBitmap& entries)
{
    TEntryBitmap viewable;
    const bool complete = AddSet(session.engine, misc::kEveryoneViewsSet, viewable) &&
                          (gMemberNumber == kPublicMember || AddViewableAsMember(session, viewable));
    entries &= viewable;
    return complete;
}

std::optional<TEntryBitmap> LoadMessageList(TDatabaseSession& session, MessageList list)
{
    TEntryBitmap entries;
    if (gMemberNumber != kPublicMember &&
        !AddSets(session.engine, kMessageTables[static_cast<std::size_t>(list)], {gMemberNumber}, entries))
        return std::nullopt;
    return entries;
}

}  // namespace qv
