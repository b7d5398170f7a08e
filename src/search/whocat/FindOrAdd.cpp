/*
 * Looks a name up and, unless only a search was asked for, adds it as one change that is kept
 * whole or undone. WhoCatFindOrAdd settles the locks and opens a TListChange, under which
 * TAddition searches and, if need be, fills a free slot. The lists change in memory first, then
 * the records they refer to are written, and Commit saves the lists last. Any step that returns
 * false ends the chain, and the destructor of the TListChange takes back what was done.
 */
#include "search/whocat/FindOrAdd.h"

#include "entries/people/SharedRights.h"
#include "search/whocat/GroupRights.h"
#include "search/whocat/ListChange.h"

namespace qv {

namespace {

constexpr int kSharedCategoryNameLimit = 700;

bool MakesMember(const WhoCatRequest& request)
{
    return request.asMember && request.kind == WhoCatKind::SharedAssigneeNames;
}

bool ExtendsDefaultSearch(const WhoCatRequest& request)
{
    return request.addToDefaultSearch && kAssigneeKinds.Has(request.kind);
}

WhoCatKindMask SearchedKinds(const WhoCatRequest& request)
{
    // Without sameKindOnly, a request for a shared category name is also answered by a personal
    // category of that name.
    return request.sameKindOnly ? request.kind : ClassOf(request.kind);
}

WhoCatResult Find(TDatabaseSession& session, const WhoCatRequest& request)
{
    if (!WhoCatLoadLists(session, SearchedKinds(request), LockType::Read))
        return {AddOutcome::Failed};
    if (const auto item = session.lists.Find(SearchedKinds(request), StorableItemName(request.name)))
        return {AddOutcome::Exists, *item};
    return {AddOutcome::NotFound};
}

/// The part of an addition that runs under the list's lock.
class TAddition {
public:
    TAddition(TListChange& change, const WhoCatRequest& request)
        : change_(change), session_(change.Session()), request_(request), list_(session_.lists[request.kind])
    {
    }

    WhoCatResult Run()
    {
        // The search runs after the change has taken its modify locks, so no other workstation can
        // add the name to the locked list between search and addition. The change may cover fewer
        // kinds than the search, which loads the others itself.
        const WhoCatResult found = Find(session_, request_);
        if (found.outcome == AddOutcome::Exists && CanBecomeMember(found.item)) {
            // MarkMember and Result both work on item_, so it is set before them. Only the member
            // flag changes here: the existing item keeps its description and resource flag.
            item_ = found.item;
            return Result(MarkMember() && change_.Commit());
        }
        return found.outcome == AddOutcome::NotFound ? Add() : found;
    }

private:
    WhoCatResult Result(bool done) const
    {
        return done ? WhoCatResult{AddOutcome::Added, item_} : WhoCatResult{};
    }

    bool CanBecomeMember(WhoCatItem item) const
    {
        // The search may have found the name in another list of the class, such as a group's, and
        // that item cannot become a member.
        return MakesMember(request_) && item.kind == request_.kind && item.number != kPublicAssignee &&
               !session_.lists.Members().Has(item.number);
    }

    WhoCatResult Add()
    {
        const auto slot = list_.FirstFreeSlot();
        // A full list is reported ahead of a missing right.
        if (!slot || IsAtLimit())
            return {AddOutcome::ListFull};
        if (!MayAdd())
            return {AddOutcome::NoRight};

        item_ = {request_.kind, *slot};
        list_.Add(*slot, StorableItemName(request_.name));
        if (TResourceFlags* resources = session_.lists.Resources(request_.kind))
            resources->Set(*slot, request_.isResource);

        // Commit comes last, so that the stored lists do not name a set or description that was
        // not written.
        const bool done = MarkMember() && GiveEntrySet() &&
                          change_.WriteDescription(item_, request_.description) && AddToDefaultSearch() &&
                          change_.Commit();
        if (done)
            AddToActiveSearch();
        return Result(done);
    }

    bool IsAtLimit() const
    {
        // With 699 names Add still puts in one more; with 700 it answers ListFull, while
        // AddToCapacity goes on as long as there is a free slot.
        return request_.mode == AddMode::Add && request_.kind == WhoCatKind::SharedCategoryNames &&
               list_.Count() >= kSharedCategoryNameLimit;
    }

    bool MayAdd() const
    {
        // Making a member's name passes without the check of the list's right.
        return request_.skipRights || MakesMember(request_) || MayChangeList(session_, request_.kind);
    }

    bool MarkMember()
    {
        if (!MakesMember(request_))
            return true;
        // The flag must be set first, because UpdateGroupMemberFlags works out from the list's
        // members which groups contain one.
        list_.SetMemberFlag(item_.number, true);
        return UpdateGroupMemberFlags(change_);
    }

    /// A set of its own, never the one that the slot's last item left behind.
    bool GiveEntrySet()
    {
        const SetTablePlace place = session_.member.ItemTable(request_.kind);
        const TRecordLock lock(session_.engine, Mapper::Misc, place.record, LockType::Modify);
        // The lock just taken covers the read, which therefore asks for none of its own.
        auto earlier = lock ? ReadSetTable(session_.engine, place, LockType::None) : std::nullopt;
        if (!earlier)
            return false;
        if (!earlier->WasWritten()) {
            // The new item is already in the list and counts as one. A table never written is
            // therefore normal for the first item, but damage once there are two.
            if (list_.Count() > 1)
                return Fail(Error::FileCorrupted);
            earlier->Reset(0);
        }

        const auto set = change_.NewEntrySet();
        if (!set)
            return false;
        // The change is made in a copy, since WriteTable needs the earlier table to put back on a
        // rollback.
        SetTable table = *earlier;
        table.Put(item_.number, *set);
        return change_.WriteTable(table, std::move(*earlier));
    }

    bool AddToDefaultSearch()
    {
        if (!ExtendsDefaultSearch(request_))
            return true;
        // The record is read again under the lock that WhoCatFindOrAdd took, so that saving it
        // does not overwrite what another workstation stored meanwhile.
        const auto stored = ReadMemberRecord(session_.engine, session_.member.record, LockType::None);
        if (!stored)
            return false;

        session_.member = *stored;
        WhoCatSetBit(session_.member.defaultSearch, item_);
        if (!SaveMemberRecord(session_))
            return false;
        // This step restores the stored record; the default search in memory is put back by the
        // TListChange itself.
        change_.OnRollBack(
            [&database = session_.engine, stored] { std::ignore = WriteMemberRecord(database, *stored); });
        return true;
    }

    /// A view that follows the default search follows it at once.
    void AddToActiveSearch() const
    {
        WhoCatCriteria* criteria = session_.services.views->ActiveCriteria();
        if (!criteria)
            return;
        // A new category belongs to the default search anyway, so any view without an explicit
        // choice takes it in. An assignee joins only if this request also put it into the default
        // search.
        const bool follows = kCategoryKinds.Has(item_.kind)
                                 ? !criteria->categories.isExplicit
                                 : ExtendsDefaultSearch(request_) && !criteria->assignees.isExplicit;
        if (follows) {
            WhoCatBitmap selection = criteria->Selection();
            WhoCatSetBit(selection, item_);
            criteria->Select(selection);
        }
    }

    TListChange& change_;
    TDatabaseSession& session_;
    const WhoCatRequest& request_;
    WhoCatList& list_;
    WhoCatItem item_;
};

}  // namespace

WhoCatResult WhoCatFindOrAdd(TDatabaseSession& session, const WhoCatRequest& request)
{
    // The test uses the storable form, the one that is searched for and stored.
    if (StorableItemName(request.name).empty()) {
        ErrorCode = Error::InternalCorruption;
        return {AddOutcome::Failed};
    }
    if (request.mode == AddMode::FindOnly)
        return Find(session, request);

    // Everyone locks the member record before the lists.
    std::optional<TRecordLock> memberLock;
    if (ExtendsDefaultSearch(request) &&
        !memberLock.emplace(session.engine, Mapper::Misc, session.member.record, LockType::Modify))
        return {AddOutcome::Failed};

    // A new member can alter the flags of groups that contain the name, so the change must then
    // hold both shared assignee lists.
    TListChange change(session, MakesMember(request) ? kSharedAssigneeKinds : request.kind);
    return change ? TAddition(change, request).Run() : WhoCatResult{AddOutcome::Failed};
}

}  // namespace qv
