/*
 * Reads, checks and writes the record that a database keeps for a member, and makes it the
 * session's current one. A load goes from ReadMemberRecord, which refuses what IsSound rejects,
 * into session.member, and then through WhoCatLoadLists, which finds the personal lists by the
 * numbers in that new record. FillDefaultSearch runs on both paths: at the end of loading the
 * lists, and just before a save.
 */
#include "entries/people/MemberRecord.h"

#include "entries/DatabaseSession.h"
#include "storage/Messages.h"
#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

namespace {

namespace location {
constexpr int kReadMember = 451;
constexpr int kLoadPersonalLists = 467;
}  // namespace location

// Gives 0 for assignee names, 1 for assignee groups, 2 for category names and 3 for category
// groups. Only personal kinds make sense here, as a shared kind would share its index with a
// personal one.
std::size_t PersonalIndex(WhoCatKind kind)
{
    return (kCategoryKinds.Has(kind) ? 2 : 0) + (kGroupKinds.Has(kind) ? 1 : 0);
}

/// A damaged number must not send a write to one of the database's fixed records.
bool NamesFixedRecord(const MemberRecord& member)
{
    // Zero means that the member has no such record, so it passes.
    const auto isFixed = [](ShortId record) { return record != 0 && record <= misc::kLastPermanent; };
    const ShortId others[] = {member.personalCategorySet, member.defaultAssigneeResult,
                              member.defaultCategoryResult, member.usageCounters};
    return std::ranges::any_of(member.personalLists, isFixed) ||
           std::ranges::any_of(member.personalTables, isFixed) || std::ranges::any_of(others, isFixed);
}

bool IsSound(const MemberRecord& member, RecordId record)
{
    // MemberBit turns kPublicMember, 2046, into bit 1, so Public passes the range check although
    // its raw number is beyond the set.
    return member.record == record && MemberBit(member.number) < MemberSet::kCapacity &&
           !NamesFixedRecord(member);
}

}  // namespace

RecordId MemberRecord::ListRecord(WhoCatKind kind) const
{
    return kSharedKinds.Has(kind) ? TraitsOf(kind).record : personalLists[PersonalIndex(kind)];
}

SetTablePlace MemberRecord::ItemTable(WhoCatKind kind) const
{
    const WhoCatTraits& traits = TraitsOf(kind);
    return {kSharedKinds.Has(kind) ? traits.tableRecord : personalTables[PersonalIndex(kind)],
            traits.tableType, traits.capacity};
}

std::optional<MemberRecord> ReadMemberRecord(TDatabase& database, RecordId record, LockType lock)
{
    const auto member = ReadCompressed<MemberRecord>(database, record, lock);
    if (member && !IsSound(*member, record))
        return RejectRecord(database, Mapper::Misc, record, lock, Error::FileCorrupted);
    return member;
}

bool WriteMemberRecord(TDatabase& database, const MemberRecord& member)
{
    return WriteCompressed(database, member.record, RecordTypeCode::MemberRecord, member);
}

bool LoadMemberRecord(TDatabaseSession& session, RecordId record, LockType lock)
{
    const auto stored = ReadMemberRecord(session.engine, record, lock);
    if (!stored)
        return ReportFailure(kDataIntegrityError, location::kReadMember, Module::MemberRecords);

    session.itemsInDefaultResults.reset();
    // The new member must be in place before the lists are loaded, because their record numbers
    // are taken from session.member.
    const MemberRecord earlier = std::exchange(session.member, *stored);
    if (WhoCatLoadLists(session, kPersonalKinds, LockType::Read))
        return true;

    // WhoCatLoadLists replaces session.lists only when it succeeds, so the member is all that has
    // to be put back here.
    session.member = earlier;
    UndoReadLock(session.engine, Mapper::Misc, record, lock);
    return ReportFailure(kDataIntegrityError, location::kLoadPersonalLists, Module::MemberRecords);
}

bool SaveMemberRecord(TDatabaseSession& session)
{
    FillDefaultSearch(session);
    return WriteMemberRecord(session.engine, session.member);
}

void FillDefaultSearch(TDatabaseSession& session)
{
    if (session.member.HasExplicitDefaultSearch())
        return;

    const AssigneeSet existing = session.lists.Existing().assignees;
    AssigneeSet& search = session.member.defaultSearch.assignees;
    search.personalNames = existing.personalNames;
    search.personalGroups = existing.personalGroups;

    // Shared lists without these two names have not been loaded or built yet.
    const bool sharedListsKnown =
        existing.sharedNames.Contains(MemberSet::Of({kSupervisorMember, kPublicAssignee}));
    // A database that is not a network one has no shared assignees in the search. In a network
    // database whose shared lists are not known yet, the stored shared part stays as it is.
    if (!session.header.IsNetworkDatabase()) {
        search.sharedNames.Clear();
        search.sharedGroups.Clear();
    } else if (sharedListsKnown) {
        search.sharedNames = existing.sharedNames;
        search.sharedGroups = existing.sharedGroups;
    }
}

}  // namespace qv
