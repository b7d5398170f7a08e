/*
 * Decides who may see and change an entry, and recomputes its viewers, modifiers and recipients
 * after an edit. An Audience is a set of members beside a set of groups, and the operators treat
 * the two halves separately. The two recomputing methods compare the edited buffers with the block
 * from before the edit. MergeRights takes the recipients as it finds them, so a later change to
 * them does not reach the viewers.
 */
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/userdef/Preferences.h"

namespace qv {
namespace {

Audience SharedAssignees(const WhoCatBitmap& items)
{
    return {items.assignees.sharedNames, items.assignees.sharedGroups};
}

Audience operator|(const Audience& a, const Audience& b)
{
    return {a.members | b.members, a.groups | b.groups};
}

Audience operator&(const Audience& a, const Audience& b)
{
    return {a.members & b.members, a.groups & b.groups};
}

// Taking out a member does not touch a group he belongs to, so he may still be included through
// it.
Audience operator-(const Audience& a, const Audience& b)
{
    return {a.members - b.members, a.groups - b.groups};
}

bool Includes(const Audience& audience, MemberNumber member, const TWhoCatLists& lists)
{
    return audience.members.Has(MemberBit(member)) || audience.groups.Intersects(lists.GroupsOf(member));
}

bool IsShared(const Audience& audience)
{
    return audience.members.Count() > 1 || !audience.groups.IsEmpty();
}

}  // namespace

bool TEntry::CanView(MemberNumber member) const
{
    return Header().rights.Has(Right::EveryoneViews) ||
           Includes(buffers.whoCat.viewers, member, session_->lists);
}

bool TEntry::CanModify() const
{
    // These refusals come first, so they hold even for an entry that everyone may modify.
    if (Header().flagByte.Has(EntryFlag::IndexerFailed) ||
        (gMemberNumber == kPublicMember && !session_->header.options.Has(DatabaseOption::NonMembersModify)))
        return false;
    return Header().rights.Has(Right::EveryoneModifies) ||
           Includes(buffers.whoCat.modifiers, gMemberNumber, session_->lists);
}

void TEntry::MergeRights(const EntryWhoCatBlock& before)
{
    if (oldBuffers && oldBuffers->header.rights.Has(Right::EveryoneModifies))
        return;

    Flags<Right>& rights = Header().rights;
    EntryWhoCatBlock& whoCat = buffers.whoCat;
    const Audience assignees = SharedAssignees(whoCat.items);
    const Audience earlierAssignees = SharedAssignees(before.items);
    if (Header().Owner() == kPublicMember || assignees.members.Has(kPublicAssignee))
        rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
    else if (earlierAssignees.members.Has(kPublicAssignee))
        rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});

    const Audience owner{MemberSet::Of({MemberBit(Header().Owner())})};
    const Audience dropped = (earlierAssignees - assignees) | (before.recipients - whoCat.recipients);
    const Audience existing = SharedAssignees(session_->lists.Existing());
    const auto follow = [&](const Audience& audience) {
        // The owner and the assignees are added after the subtraction, so being dropped as a
        // recipient costs them nothing. With viewers 1, 2, 3, owner 1 and assignees going from 2,
        // 3 to 3, member 2 is dropped and 1 and 3 remain.
        return ((audience - dropped) | owner | assignees) & existing;
    };

    whoCat.viewers =
        rights.Has(Right::EveryoneViews) ? Audience{} : follow(whoCat.viewers) | whoCat.recipients;
    whoCat.modifiers = rights.Has(Right::EveryoneModifies) ? Audience{} : follow(whoCat.modifiers);
    rights.Set(Right::ViewShared, IsShared(whoCat.viewers));
    rights.Set(Right::ModifyShared, IsShared(whoCat.modifiers));
    // The owner is put back after ModifyShared was worked out: when everyone modifies, the list
    // holds him alone and the flag stays clear.
    whoCat.modifiers = whoCat.modifiers | owner;
}

bool TEntry::NotifiesAutomatically() const
{
    const Flags<NotifyOption> options = gPreferences.notifyOptions;
    return (Type() == EntryType::Schedule && options.Has(NotifyOption::Schedule)) ||
           (Type() == EntryType::Task && options.Has(NotifyOption::Tasks));
}

void TEntry::MapAssigneesToUsers(const EntryWhoCatBlock& before)
{
    const MemberNumber owner = Header().Owner();
    if (owner == kPublicMember || !NotifiesAutomatically())
        return;

    // A new assignee becomes a recipient and a dropped one stops being one, unless he has been told already.
    const Audience assignees = SharedAssignees(buffers.whoCat.items);
    const Audience& earlier = before.recipients;
    const Audience told = oldBuffers ? oldBuffers->whoCat.recipients : Audience{};
    // Say the assignees go from 2, 3, 4 to 3, 5, the earlier recipients are 2, 3, 4, 6 and only 2
    // was told. The first term gives 5 and 6, the second keeps 3, the third keeps 2, and 4 falls
    // out. An assignee who stays but was no recipient is not added again.
    Audience recipients = ((earlier | assignees) - SharedAssignees(before.items)) | (assignees & earlier) |
                          ((earlier & told) - assignees);

    if (oldBuffers && !told.members.Has(MemberBit(gMemberNumber)))
        recipients.members.Remove(MemberBit(gMemberNumber));
    recipients = recipients & SharedAssignees(session_->lists.Existing());
    recipients.members.Set(owner, buffers.whoCat.recipients.members.Has(owner));
    buffers.whoCat.recipients = recipients;
}

}  // namespace qv
