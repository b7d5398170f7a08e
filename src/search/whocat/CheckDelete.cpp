/*
 * Decides whether an item may be deleted, testing one obstacle after another and returning the
 * first that applies. The tests on the session and the counters come before those that read entry
 * sets and group rights from storage. A failed read gives a verdict of its own, so it cannot pass
 * for an unused item.
 */
#include "search/whocat/CheckDelete.h"

#include "entries/DatabaseSession.h"
#include "entries/people/SharedRights.h"
#include "search/whocat/GroupRights.h"

namespace qv {

namespace {

bool BelongsToUser(const TWhoCatLists& lists, WhoCatItem item)
{
    // The public item is protected in both shared assignee lists, names and groups; only names can
    // also be members.
    if (kSharedAssigneeKinds.Has(item.kind) && item.number == kPublicAssignee)
        return true;
    return item.kind == WhoCatKind::SharedAssigneeNames && lists.Members().Has(item.number);
}

bool IsInDefaultAssignment(const MemberRecord& member, WhoCatItem item,
                           const DefaultAssignmentCounters& counters)
{
    // A personal item is looked up in this member's own assignment, a shared one in the counters.
    // With counts 0 and 2, shared item 0 is free and item 1 is in use; an item past the end of the
    // counters counts as unused.
    if (kPersonalKinds.Has(item.kind))
        return WhoCatTestBit(member.defaultAssignment, item);
    const ByteView members = counters.Of(item.kind);
    const auto index = static_cast<std::size_t>(item.number);
    return index < members.size() && members[index] != 0;
}

std::optional<TEntryBitmap> ReadItemSet(TDatabaseSession& session, WhoCatItem item)
{
    const auto table = ReadSetTable(session.engine, session.member.ItemTable(item.kind), LockType::Read);
    if (!table)
        return std::nullopt;
    const auto record = table->SetOf(item.number);
    // Even an unused item is expected to have a set, an empty one, so a missing record is an error
    // and not a sign of no entries.
    if (!record)
        return Fail(Error::FileCorrupted);
    return ReadEntrySet(session.engine, *record, LockType::Read);
}

DeleteVerdict CheckEntries(TDatabaseSession& session, WhoCatItem item)
{
    const auto carriers = ReadItemSet(session, item);
    if (!carriers)
        return DeleteVerdict::Unreadable;
    if (!carriers->IsEmpty())
        return DeleteVerdict::InUse;
    // Only shared groups can appear in rights; for the other kinds an empty entry set settles it.
    if (item.kind != WhoCatKind::SharedAssigneeGroups)
        return DeleteVerdict::MayDelete;

    // The next group in the slot would inherit whatever rights this one has.
    const GroupUse use = FindGroupInRights(session.engine, item.number);
    if (use == GroupUse::Unknown)
        return DeleteVerdict::Unreadable;
    return use == GroupUse::InRights ? DeleteVerdict::InUse : DeleteVerdict::MayDelete;
}

}  // namespace

DeleteVerdict WhoCatCheckDelete(TDatabaseSession& session, WhoCatItem item,
                                const DefaultAssignmentCounters& counters)
{
    if (!MayChangeList(session, item.kind))
        return DeleteVerdict::NoRight;
    if (BelongsToUser(session.lists, item))
        return DeleteVerdict::BelongsToUser;
    if (IsInDefaultAssignment(session.member, item, counters))
        return DeleteVerdict::InDefaultAssignment;
    return CheckEntries(session, item);
}

}  // namespace qv
