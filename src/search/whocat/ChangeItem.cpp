/*
 * Renames, deletes and regroups the items of the category and assignee lists. Each operation opens
 * a TListChange on the lists it will write, checks the item against their present state, edits
 * them in memory and ends with Commit; a check or write that fails returns before Commit is
 * reached. Deleting and regrouping share SetRows, which keeps the two sides of a membership equal.
 */
#include "search/whocat/ChangeItem.h"

#include "entries/people/SharedRights.h"
#include "search/whocat/GroupRights.h"
#include "search/whocat/ListChange.h"
#include "storage/Messages.h"

namespace qv {

namespace {

// A name's groups and a group's names are kept in two lists, so a change to either side has to
// cover both.
WhoCatKindMask WithPartner(WhoCatKind kind)
{
    return {kind, PartnerOf(kind)};
}

bool MayChange(TDatabaseSession& session, WhoCatItem item, std::string_view knownName)
{
    if (!MayChangeList(session, item.kind))
        return Fail(Error::AccessFailure);
    const WhoCatList& list = session.lists[item.kind];
    // An item number is only a slot, which may have been given to another item since the caller
    // read the lists. The name must therefore match too, and knownName is brought into storable
    // form first so that like is compared with like.
    if (!list.Exists(item.number) ||
        CompareItemNames(list.Name(item.number), StorableItemName(knownName)) != 0)
        return Fail(Error::RecordNotFound);
    return true;
}

/// Membership is stored from both sides. Partners that do not exist are left out, or the next item in their
/// slot would find itself in the group.
bool SetRows(TListChange& change, WhoCatItem item, const WhoCatBitmap& wanted)
{
    WhoCatList& list = change.Session().lists[item.kind];
    WhoCatList& partners = change.Session().lists[PartnerOf(item.kind)];
    // The loop covers every slot, not just the wanted ones, so it also takes memberships away. If
    // the item was with partners 2 and 3 and wanted holds 2 and 5, then 3 is cleared and 5 set, on
    // both sides. An empty set clears them all.
    for (int partner = 0; partner < TraitsOf(partners.Kind()).capacity; ++partner) {
        const bool together = partners.Exists(partner) && WhoCatTestBit(wanted, {partners.Kind(), partner});
        list.SetInRow(item.number, partner, together);
        partners.SetInRow(partner, item.number, together);
    }
    // For other kinds the first test already gives true and the flags are not touched.
    return !kSharedAssigneeKinds.Has(item.kind) || UpdateGroupMemberFlags(change);
}

ModifyOutcome Rename(TDatabaseSession& session, WhoCatItem item, std::string_view knownName,
                     const ItemEdit& edit)
{
    TListChange change(session, item.kind);
    // The whole class is loaded although only one list changes, because the new name must be
    // unique across all the lists of the class.
    if (!change || !WhoCatLoadLists(session, ClassOf(item.kind), LockType::Read) ||
        !MayChange(session, item, knownName))
        return ModifyOutcome::Failed;

    // An import may have put the item's own name into another list as well; it may keep it all the same.
    const std::string name = StorableItemName(edit.name);
    if (CompareItemNames(name, session.lists.Name(item)) != 0 && session.lists.Find(ClassOf(item.kind), name))
        return ModifyOutcome::DuplicateName;

    session.lists[item.kind].Rename(item.number, name);
    // A missing description skips the write; an empty one is written and so replaces the old text.
    // If that write fails, Commit is not called.
    const bool done =
        (!edit.description || change.WriteDescription(item, *edit.description)) && change.Commit();
    return done ? ModifyOutcome::Modified : ModifyOutcome::Failed;
}

}  // namespace

ModifyOutcome WhoCatModify(TDatabaseSession& session, WhoCatItem item, std::string_view knownName,
                           const ItemEdit& edit)
{
    if (StorableItemName(edit.name).empty()) {
        ErrorCode = Error::InternalCorruption;
        return ModifyOutcome::Failed;
    }

    // The box comes after the locks have gone: it may stay up for long.
    const ModifyOutcome outcome = Rename(session, item, knownName, edit);
    if (outcome == ModifyOutcome::DuplicateName && edit.showDuplicate)
        ShowMessageRes(StringId::DuplicateName, Severity::Warning, kProgramCaption);
    return outcome;
}

bool WhoCatDelete(TDatabaseSession& session, WhoCatItem item, std::string_view knownName)
{
    TListChange change(session, WithPartner(item.kind));
    if (!change || !MayChange(session, item, knownName))
        return false;

    WhoCatList& list = session.lists[item.kind];
    list.Remove(item.number);
    if (item.kind == WhoCatKind::SharedAssigneeNames)
        list.SetMemberFlag(item.number, false);
    // For an assignee this takes the item out of the search. Categories are stored as those left
    // out, so there it keeps a later category in the same slot from being left out.
    WhoCatSetBit(session.member.defaultSearch, item, false);

    // The empty set removes the item from every partner, or the next item in its slot would
    // inherit them.
    return SetRows(change, item, {}) &&
           (!list.DescriptionBlock(item.number) || change.WriteDescription(item, "")) && change.Commit();
}

// The given partners replace the present ones instead of being added to them.
bool WhoCatSetMembership(TDatabaseSession& session, WhoCatItem item, const WhoCatBitmap& partners)
{
    TListChange change(session, WithPartner(item.kind));
    if (!change)
        return false;
    if (!MayChangeList(session, item.kind))
        return Fail(Error::AccessFailure);
    if (!session.lists[item.kind].Exists(item.number))
        return Fail(Error::RecordNotFound);
    return SetRows(change, item, partners) && change.Commit();
}

}  // namespace qv
