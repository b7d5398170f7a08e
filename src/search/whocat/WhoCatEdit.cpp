/*
 * Decides what may be added or changed and carries out OK on the form. PrepareWhoCatEdit loads the
 * lists, settles the choice between personal and shared and fills the form; while the dialog is
 * open, MembershipFor and MembershipCandidates follow the form's kind. ApplyWhoCatEdit then checks
 * the form, stores the item and lastly its partners. The form carries the state from one OK to the
 * next: a new item that has been stored becomes an existing one, so an OK after a failure with the
 * partners does not add it twice.
 */
#include "search/whocat/WhoCatEdit.h"

#include "entries/DatabaseSession.h"
#include "entries/people/Descriptions.h"
#include "entries/people/SharedRights.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Messages.h"
#include "storage/userdef/UserProfile.h"
#include "storage/userdef/UserSlots.h"

#include <algorithm>

namespace qv {

namespace {

// Builds the index into kWhoCatTraits, which must keep its order for this to work: a personal
// assignee name is 0, a shared assignee group 2 + 1 = 3, a shared category group 4 + 2 + 1 = 7.
WhoCatKind KindFrom(bool categories, bool group, bool personal)
{
    const unsigned bit = (categories ? 4U : 0U) + (personal ? 0U : 2U) + (group ? 1U : 0U);
    return kWhoCatTraits[bit].kind;
}

void Warn(StringId text)
{
    ShowMessageRes(text, Severity::Warning, kProgramCaption);
}

/// The member's own names, and Public, keep the names that the users table gives them.
bool IsFixedName(WhoCatItem item)
{
    return item.kind == WhoCatKind::SharedAssigneeNames &&
           (item.number == kSupervisorMember || item.number == kPublicAssignee);
}

// An empty name is blank too, since all_of holds for an empty range. Only spaces count as blank,
// not tabs.
bool IsBlank(std::string_view name)
{
    return std::ranges::all_of(name, [](char c) { return c == ' '; });
}

/// Whether OK would change the item's partners at all.
bool ChangesMembership(const TDatabaseSession& session, const WhoCatEditForm& form)
{
    // Without a kind MembershipFor has not filled the partners yet, so there is nothing to
    // compare.
    if (!form.membershipKind)
        return false;
    if (form.isNew || !form.item)
        return form.membership != WhoCatBitmap();
    // The comparison is with the loaded lists, so a partner added and taken out again in the
    // dialog is no change.
    return form.membership != session.lists.WhoCatGetMembership(*form.item);
}

/// An item that has been saved but not yet given its partners is changed, not added, by the next OK.
void BecomeExisting(WhoCatEditForm& form, WhoCatItem item)
{
    form.isNew = false;
    form.item = item;
    // The next OK hands knownName to WhoCatModify as the item's present name, so it takes the
    // storable form of the name rather than what was typed.
    form.knownName = StorableItemName(form.name);
    form.ownership = Ownership::Fixed;
    form.stored = true;
}

EditVerdict AddItem(TDatabaseSession& session, WhoCatEditForm& form)
{
    const WhoCatResult result = WhoCatFindOrAdd(session, {.kind = form.Kind(),
                                                          .name = form.name,
                                                          .description = form.description,
                                                          .addToDefaultSearch = true,
                                                          .isResource = form.isResource});
    switch (result.outcome) {
    case AddOutcome::Added:
        // Must come before the partners are stored: ApplyWhoCatEdit needs form.item for that, and
        // a further OK must find isNew cleared.
        BecomeExisting(form, result.item);
        return EditVerdict::Saved;
    case AddOutcome::NoRight:
        Warn(StringId::NoSharedItemRights);
        return EditVerdict::Closed;
    case AddOutcome::ListFull:
        Warn(StringId::MaximumEntries);
        return EditVerdict::Closed;
    // Another name can cure this, so the dialog stays. A missing right or a full list would refuse
    // any name, so those two close it.
    case AddOutcome::Exists:
        Warn(StringId::DuplicateName);
        return EditVerdict::TryAgain;
    case AddOutcome::NotFound:
    case AddOutcome::Failed:
        break;
    }
    gMessenger->Beep(DescribeError(ErrorCode));
    return EditVerdict::TryAgain;
}

// Changes the name and description of form.item, which must be set. knownName goes along as the
// name that the user saw.
EditVerdict ModifyItem(TDatabaseSession& session, WhoCatEditForm& form)
{
    const ItemEdit edit{.name = form.name, .description = form.description, .showDuplicate = true};
    switch (WhoCatModify(session, *form.item, form.knownName, edit)) {
    case ModifyOutcome::Modified:
        form.knownName = StorableItemName(form.name);
        form.stored = true;
        return EditVerdict::Saved;
    // No message here, unlike in AddItem: showDuplicate leaves it to WhoCatModify.
    case ModifyOutcome::DuplicateName:
        return EditVerdict::TryAgain;
    case ModifyOutcome::Failed:
        break;
    }
    // A missing right cannot be cured by typing something else, so the dialog closes; for other
    // errors it stays and the user may try again.
    if (ErrorCode == Error::AccessFailure) {
        Warn(StringId::NoItemModifyRights);
        return EditVerdict::Closed;
    }
    gMessenger->Beep(DescribeError(ErrorCode));
    return EditVerdict::TryAgain;
}

}  // namespace

WhoCatKind WhoCatEditForm::Kind() const
{
    // For an existing item its own kind counts and the three flags are ignored, even where
    // PrepareWhoCatEdit has set `personal` since.
    return item && !isNew ? item->kind : KindFrom(categories, group, personal);
}

std::optional<WhoCatEditForm> PrepareWhoCatEdit(TDatabaseSession& session, bool categories,
                                                std::optional<WhoCatItem> existing, bool onlyShared)
{
    WhoCatEditForm form;
    form.categories = categories;
    form.onlyShared = onlyShared;
    const WhoCatKindMask whoCatClass = categories ? kCategoryKinds : kAssigneeKinds;
    if (!WhoCatLoadLists(session, whoCatClass, LockType::Read)) {
        gMessenger->Beep(DescribeError(ErrorCode));
        return std::nullopt;
    }

    if (existing) {
        // The item comes from the caller's list, which may be older than the lists just loaded, so
        // both its class and its existence are checked before anything is read by its number.
        if (!whoCatClass.Has(existing->kind) || !session.lists[existing->kind].Exists(existing->number)) {
            // Deleted at another workstation since the caller's list was filled.
            gMessenger->Beep(DescribeError(Error::RecordNotFound));
            return std::nullopt;
        }
        form.isNew = false;
        form.item = existing;
        form.group = kGroupKinds.Has(existing->kind);
        form.personal = kPersonalKinds.Has(existing->kind);
        form.ownership = Ownership::Fixed;
    }

    // Ownership is settled in this order: a single-user database forces personal; a member without
    // the shared right gets personal or is turned away; a member with the right who adds from a
    // dialog of shared items gets shared. A new item outside these cases keeps the free choice,
    // and an existing one stays Fixed.
    if (!session.header.IsNetworkDatabase()) {
        form.personal = true;
        form.ownership = Ownership::Hidden;
    } else if (!HasSharedRight(session, gMemberNumber)) {
        // Without the right two cases end here: a new item where only shared ones are shown, and
        // an existing shared item. An existing personal item may still be changed.
        if ((form.isNew && onlyShared) || (!form.isNew && !form.personal)) {
            Warn(StringId::NoItemModifyRights);
            return std::nullopt;
        }
        form.personal = true;
        form.ownership = Ownership::Fixed;
    } else if (form.isNew && onlyShared) {
        // A personal item would not show in a dialog that has no personal list.
        form.personal = false;
        form.ownership = Ownership::Fixed;
    }

    // The contents are read only after the rights are settled, so a refused item costs no read of
    // its description.
    if (existing) {
        if (IsFixedName(*existing)) {
            Warn(StringId::NameCannotBeModified);
            return std::nullopt;
        }
        const WhoCatList& list = session.lists[existing->kind];
        form.name = form.knownName = std::string(list.Name(existing->number));
        const auto description = ReadDescription(session.engine, list, existing->number);
        if (!description) {
            gMessenger->Beep(DescribeError(ErrorCode));
            return std::nullopt;
        }
        form.description = *description;
        if (const TResourceFlags* resources = session.lists.Resources(existing->kind))
            form.isResource = resources->Has(existing->number);
    }
    // Loads the partners at once, so that ChangesMembership has a kind to go by even if the
    // Membership dialog is never opened.
    MembershipFor(session, form);
    return form;
}

std::size_t MembershipRowLength(WhoCatKind kind)
{
    // The temporary bitmap lasts to the end of the statement, and only the size of its section is
    // kept.
    return WhoCatBitmap().Section(PartnerOf(kind)).size();
}

WhoCatBitmap& MembershipFor(TDatabaseSession& session, WhoCatEditForm& form)
{
    const WhoCatKind kind = form.Kind();
    // Another kind has its partners in another section, so the earlier choice is dropped:
    // switching a new item from name to group and back leaves it without partners. An existing
    // item has a fixed kind and keeps what was chosen, also across several OKs.
    if (form.membershipKind != kind) {
        form.membership =
            form.isNew || !form.item ? WhoCatBitmap() : session.lists.WhoCatGetMembership(*form.item);
        form.membershipKind = kind;
    }
    return form.membership;
}

std::vector<int> MembershipCandidates(const TDatabaseSession& session, const WhoCatEditForm& form)
{
    const WhoCatKind partnerKind = PartnerOf(form.Kind());
    std::vector<int> partners = session.lists[partnerKind].ItemsByName();
    // A partner kind without resource flags gives a null pointer and is not filtered. Otherwise a
    // person is offered only the partners not flagged as resources, and a resource only the
    // flagged ones.
    if (const TResourceFlags* resources = session.lists.Resources(partnerKind))
        std::erase_if(partners, [&](int partner) { return resources->Has(partner) != form.isResource; });
    return partners;
}

bool MaySetMembership(TDatabaseSession& session, const WhoCatEditForm& form, bool tell)
{
    // One of these is enough: a single-user database, a kind other than shared assignees, the
    // Supervisor's slot, or being the database's manager. `tell` only decides whether a refusal
    // shows a message.
    if (!session.header.IsNetworkDatabase() || !kSharedAssigneeKinds.Has(form.Kind()) ||
        gUserNumber == kSupervisorSlot || gMemberNumber == session.header.manager)
        return true;
    if (tell)
        Warn(StringId::SharedMembershipRestricted);
    return false;
}

EditVerdict ApplyWhoCatEdit(TDatabaseSession& session, WhoCatEditForm& form)
{
    if (IsBlank(form.name))
        return EditVerdict::NameRefused;
    if (form.categories && IsReservedCategoryName(form.name)) {
        Warn(StringId::ReservedName);
        return EditVerdict::NameRefused;
    }
    if (!form.isNew && form.item && IsFixedName(*form.item)) {
        Warn(StringId::NameCannotBeModified);
        return EditVerdict::Closed;
    }
    // Asked before anything is stored, so a refused change of partners leaves the name and
    // description unsaved as well.
    if (ChangesMembership(session, form) && !MaySetMembership(session, form, true))
        return EditVerdict::TryAgain;

    const EditVerdict saved = form.isNew ? AddItem(session, form) : ModifyItem(session, form);
    // Asked again because AddItem has made the item an existing one: its partners are now compared
    // with those stored for it, and the write is skipped when they agree.
    if (saved != EditVerdict::Saved || !ChangesMembership(session, form))
        return saved;
    // The item itself is already stored at this point. After a failure form.stored stays true, and
    // the next OK goes through ModifyItem and tries the partners again.
    if (!WhoCatSetMembership(session, *form.item, form.membership)) {
        gMessenger->Beep(DescribeError(ErrorCode));
        return EditVerdict::TryAgain;
    }
    return EditVerdict::Saved;
}

bool IsReservedCategoryName(std::string_view name)
{
    // Compared in its storable form and without regard to case, so "NONE" is refused like "None".
    return CompareItemNames(StorableItemName(name), "None") == 0;
}

}  // namespace qv
