/*
 * Keeps a working copy of an entry's viewing and modifying rights, adjusts it as items are chosen,
 * and writes it back on acceptance. The constructor turns the header's right bits into one item
 * per list and copies both audiences; Choose keeps the two lists consistent, handing Shared to
 * ChooseShared, which runs the prompts. Accept turns the items back into bits and reduces the
 * audiences to what those items need, so the form's own audiences change along with the entry.
 */
#include "editing/rights/RightsForm.h"

#include "editing/multiple/MultipleModify.h"
#include "editing/rights/WhoCatSnapshot.h"
#include "entries/Entry.h"

namespace qv {
namespace {

// The bits that Accept clears before it sets those of the new choice. A bit outside this set, such
// as Right::Chosen, survives the clearing.
constexpr Flags<Right> kRightBits{Right::EveryoneViews, Right::EveryoneModifies, Right::ViewShared,
                                  Right::ModifyShared};

Audience& Part(EntryWhoCatBlock& whoCat, RightsList list)
{
    return list == RightsList::Viewing ? whoCat.viewers : whoCat.modifiers;
}

WhoCatPart MergedPart(RightsList list)
{
    return list == RightsList::Viewing ? WhoCatPart::Viewers : WhoCatPart::Modifiers;
}

// Complementing empty sets turns on every member and group bit, so a later Keep leaves exactly the
// audience it is given.
Audience Everybody()
{
    return {~MemberSet{}, ~GroupSet{}};
}

void Add(Audience& to, const Audience& from)
{
    to.members |= from.members;
    to.groups |= from.groups;
}

void Keep(Audience& audience, const Audience& only)
{
    audience.members &= only.members;
    audience.groups &= only.groups;
}

}  // namespace

TRightsForm::TRightsForm(TEntry& entry, bool readOnly, RightsAnswers answers, TRightsPrompts& prompts)
    : entry_(entry), readOnly_(readOnly), answers_(answers), prompts_(prompts),
      viewers_(entry.buffers.whoCat.viewers), modifiers_(entry.buffers.whoCat.modifiers)
{
    const Flags<Right> rights = entry.Header().rights;
    // The wider right is tested first: a header with both EveryoneModifies and ModifyShared opens
    // as Everyone, one with neither as Private. An answer of 0 overrides the bits, so a Multiple
    // Modify form starts on Unchanged.
    modifying_ = answers.modifying == 0                ? RightsItem::Unchanged
                 : rights.Has(Right::EveryoneModifies) ? RightsItem::Everyone
                 : rights.Has(Right::ModifyShared)     ? RightsItem::Shared
                                                       : RightsItem::Private;
    viewing_ = answers.viewing == 0               ? RightsItem::Unchanged
               : rights.Has(Right::EveryoneViews) ? RightsItem::Everyone
               : rights.Has(Right::ViewShared)    ? RightsItem::Shared
                                                  : RightsItem::Private;
}

std::vector<RightsItem> TRightsForm::Items(RightsList list) const
{
    if (readOnly_)
        return {Choice(list)};
    std::vector<RightsItem> items{RightsItem::Private, RightsItem::Shared, RightsItem::Everyone};
    if (MultipleModify())
        items.push_back(RightsItem::Unchanged);
    return items;
}

bool TRightsForm::MayChangeDeleteRight() const
{
    return !readOnly_ && entry_.Header().Owner() == gMemberNumber;
}

std::optional<bool> TRightsForm::DeleteRight() const
{
    if (MultipleModify() && answers_.deleteRight == 0)
        return std::nullopt;
    return entry_.Header().flagByte.Has(EntryFlag::ModifiersMayDelete);
}

void TRightsForm::Choose(RightsList list, RightsItem choice)
{
    if (readOnly_) {
        // The members can still be looked at; nothing that the picker does is kept.
        if (choice == RightsItem::Shared && Choice(list) == RightsItem::Shared) {
            // The picker takes its audiences by reference, so it gets copies that are dropped
            // afterwards.
            Audience viewers = viewers_;
            Audience modifiers = modifiers_;
            prompts_.PickMembers(list, viewers, modifiers);
        }
        return;
    }
    if (choice == RightsItem::Unchanged && !MultipleModify())
        return;
    if (choice == RightsItem::Shared)
        return ChooseShared(list);

    // Only the items move here. The audiences stay, so returning to Shared starts from the members
    // held before; Accept discards those that the final items do not use.
    if (list == RightsList::Modifying) {
        modifying_ = choice;
        if (choice == RightsItem::Everyone)
            viewing_ = RightsItem::Everyone;
    } else {
        viewing_ = choice;
        if (choice == RightsItem::Private)
            modifying_ = RightsItem::Private;
    }
}

void TRightsForm::ChooseShared(RightsList list)
{
    const RightsItem previous = Choice(list);
    // The snapshot and copies must be taken before the merge below, which changes the entry's
    // sets; giveUp puts them back when either prompt is cancelled.
    const TWhoCatSnapshot kept(entry_);
    const Audience keptViewers = viewers_;
    const Audience keptModifiers = modifiers_;
    const auto giveUp = [&] {
        kept.Restore();
        viewers_ = keptViewers;
        modifiers_ = keptModifiers;
        (list == RightsList::Viewing ? viewing_ : modifying_) = previous;
    };

    // In Multiple Modify the members chosen next are added, taken away, or put in place of the entries' own.
    bool takeAway = false;
    if (MultipleModify()) {
        const auto combine = prompts_.AskHowToCombine(list, RightsChoice(entry_, MergedPart(list)));
        if (!combine)
            return giveUp();
        MergeWhoCatSets(entry_, MergedPart(list), *combine);
        SetRightsChoice(entry_, MergedPart(list), *combine);
        // Reloads the form's audience from the merged sets, so that the picker starts from them
        // and not from the members held before the merge.
        AudienceOf(list) = Part(entry_.buffers.whoCat, list);
        takeAway = *combine == WhoCatChoice::Deselect && entry_.oldBuffers;
    }

    // The picker works on copies of both audiences, and only the one for this list is stored
    // afterwards, so the other cannot change through it.
    Audience viewers = viewers_;
    Audience modifiers = modifiers_;
    Audience& picked = list == RightsList::Viewing ? viewers : modifiers;
    if (takeAway)
        picked = Part(entry_.oldBuffers->whoCat, list);
    if (!prompts_.PickMembers(list, viewers, modifiers))
        return giveUp();

    if (takeAway) {
        // The members to take away are no audience of the template's own: they narrow nothing here.
        Part(entry_.oldBuffers->whoCat, list) = picked;
    } else {
        AudienceOf(list) = picked;
    }

    if (list == RightsList::Modifying) {
        modifying_ = RightsItem::Shared;
        // Whoever may modify must also be able to view. With viewers 3 and modifiers 3 and 5, the
        // viewers become 3 and 5. Viewing that is Everyone or Unchanged stays as it is.
        if (viewing_ == RightsItem::Private)
            viewing_ = RightsItem::Shared;
        if (viewing_ == RightsItem::Shared && !takeAway)
            Add(viewers_, modifiers_);
    } else {
        viewing_ = RightsItem::Shared;
        // Everyone has no member list to narrow, so it first becomes Shared with all bits set. If
        // the viewers picked are 3 and 5, Keep then leaves 3 and 5 as modifiers.
        if (modifying_ == RightsItem::Everyone) {
            modifying_ = RightsItem::Shared;
            modifiers_ = Everybody();
        }
        if (modifying_ == RightsItem::Shared && !takeAway)
            Keep(modifiers_, viewers_);
    }
}

bool TRightsForm::Accept(std::optional<bool> deleteRight)
{
    if (readOnly_)
        return false;
    EntryHeader& header = entry_.Header();
    const int owner = MemberBit(header.Owner());
    header.rights.Clear(kRightBits);

    bool viewingSettled = false;
    // Modifying is settled before viewing, because Everyone here also fixes the viewing right, and
    // because shared viewers take in the modifiers, to whom the owner has been added by then.
    if (modifying_ == RightsItem::Shared) {
        header.rights.Set(Right::ModifyShared);
        modifiers_.members.Add(owner);
    } else {
        modifiers_ = {};
        modifiers_.members.Add(owner);
        if (modifying_ == RightsItem::Everyone) {
            header.rights.Set({Right::EveryoneModifies, Right::EveryoneViews});
            viewers_ = {};
            viewingSettled = true;
        }
    }
    if (!viewingSettled) {
        if (viewing_ == RightsItem::Shared) {
            header.rights.Set(Right::ViewShared);
            viewers_.members.Add(owner);
            if (modifying_ == RightsItem::Shared)
                viewers_.members |= modifiers_.members;
        } else {
            viewers_ = {};
            if (viewing_ == RightsItem::Everyone)
                header.rights.Set(Right::EveryoneViews);
            else
                viewers_.members.Add(owner);
        }
    }

    if (MultipleModify()) {
        answers_.modifying = modifying_ == RightsItem::Unchanged ? 0 : 1;
        SetModifyRightsChanged(entry_, answers_.modifying == 1);
        answers_.viewing = viewing_ == RightsItem::Unchanged ? 0 : 1;
        header.rights.Set(Right::Chosen, viewing_ == RightsItem::Unchanged);
    }
    entry_.buffers.whoCat.viewers = viewers_;
    entry_.buffers.whoCat.modifiers = modifiers_;

    if (MayChangeDeleteRight()) {
        // An empty deleteRight leaves the flag alone and records 0 in Multiple Modify; true and
        // false both record 1, since either is a decision. The test for -1 keeps the answer unset
        // outside Multiple Modify.
        if (deleteRight)
            header.flagByte.Set(EntryFlag::ModifiersMayDelete, *deleteRight);
        if (answers_.deleteRight != -1)
            answers_.deleteRight = deleteRight ? 1 : 0;
    }
    return true;
}

}  // namespace qv
