/*
 * Decides who may change the shared lists, and loads and saves the two sets of members behind that
 * decision. The Supervisor and the manager pass by their number alone, and for others only the
 * shared set counts. The two records are locked and written as a pair, second set first.
 */
#include "entries/people/SharedRights.h"

#include "entries/DatabaseSession.h"
#include "storage/storfmgr/RecordBuffer.h"

namespace qv {

namespace {

bool AlwaysHasRight(MemberNumber member, MemberNumber manager)
{
    return member == kSupervisorMember || member == manager;
}

}  // namespace

std::optional<RightsBitmaps> LoadRightsBitmaps(TDatabase& database, LockType lock)
{
    const auto second = ReadPlain<MemberSet>(database, misc::kSecondRightsSet, lock);
    if (!second)
        return std::nullopt;
    const auto shared = ReadPlain<MemberSet>(database, misc::kSharedRightsSet, lock);
    // The first record was already read under the lock, so it is handed back here with the error
    // of the second read.
    if (!shared)
        return RejectRecord(database, Mapper::Misc, misc::kSecondRightsSet, lock, ErrorCode);
    return RightsBitmaps{*second, *shared};
}

bool SaveRightsBitmaps(TDatabase& database, const RightsBitmaps& rights)
{
    if (WritePlain(database, misc::kSecondRightsSet, RecordTypeCode::SecondRightsSet, rights.second))
        return WritePlain(database, misc::kSharedRightsSet, RecordTypeCode::SharedRightsSet, rights.shared);
    // Reached only when the first write failed. The shared set was then never written, so its lock
    // must be ended here.
    UnlockRecordIfHeld(database, Mapper::Misc, misc::kSharedRightsSet);
    return false;
}

bool HasRight(const RightsBitmaps& rights, MemberNumber member, MemberNumber manager)
{
    if (AlwaysHasRight(member, manager))
        return true;
    // Must come before the range check, since 2046 lies beyond the set and would be reported as an
    // internal error.
    if (member == kPublicMember)
        return false;
    if (member >= MemberSet::kCapacity)
        return Fail(Error::Internal);
    return rights.shared.Has(member);
}

bool SetRight(RightsBitmaps& rights, MemberNumber member, bool on)
{
    if (member >= MemberSet::kCapacity)
        return Fail(Error::Internal);
    rights.shared.Set(member, on);
    return true;
}

bool HasSharedRight(TDatabaseSession& session, MemberNumber member)
{
    if (AlwaysHasRight(member, session.header.manager))
        return true;
    const auto shared = ReadPlain<MemberSet>(session.engine, misc::kSharedRightsSet, LockType::Read);
    return shared && shared->Has(member);
}

bool MayChangeList(TDatabaseSession& session, WhoCatKind kind)
{
    // A personal list is decided without reading any record.
    return kPersonalKinds.Has(kind) || HasSharedRight(session, gMemberNumber);
}

}  // namespace qv
