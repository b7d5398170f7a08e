/*
 * Unites the stored sets of everyone, the member and his groups into what he may view, and reads
 * his message lists from one table per list.
 */
#include "search/filter/MemberSets.h"

#include "entries/DatabaseSession.h"

namespace qv {
namespace {

bool AddViewableAsMember(TDatabaseSession& session, TEntryBitmap& entries)
{
    return CombineSets(session.engine, kViewMemberSets, {gMemberNumber}, BitOp::Or, entries) &&
           CombineSets(session.engine, kViewGroupSets, session.lists.GroupsOf(gMemberNumber).Elements(),
                       BitOp::Or, entries);
}

/// In the order of MessageList.
constexpr SetTablePlace kMessageTables[] = {kIncomingSets, kOutgoingSets, kHistorySets};

}  // namespace

bool KeepViewable(TDatabaseSession& session, TEntryBitmap& entries)
{
    const auto viewableByAll = ReadEntrySet(session.engine, misc::kEveryoneViewsSet, LockType::Read);
    TEntryBitmap viewable = viewableByAll.value_or(TEntryBitmap{});
    // kPublicMember gets only what everyone may view.
    const bool complete =
        viewableByAll && (gMemberNumber == kPublicMember || AddViewableAsMember(session, viewable));
    // Runs even after a failure: if the first set cannot be read, `viewable` is empty and
    // `entries` becomes so too.
    entries &= viewable;
    return complete;
}

std::optional<TEntryBitmap> LoadMessageList(TDatabaseSession& session, MessageList list)
{
    TEntryBitmap entries;
    // The public member gets an empty list without a read; nullopt means that a read failed.
    if (gMemberNumber != kPublicMember &&
        !CombineSets(session.engine, kMessageTables[static_cast<std::size_t>(list)], {gMemberNumber},
                     BitOp::Or, entries))
        return std::nullopt;
    return entries;
}

}  // namespace qv
