/*
 * Decides from an entry's header and whoCat block whether it passes one criterion. The category
 * and assignee tests first strip personal items from entries the member does not own, then compare
 * the rest with the selection, widened by groups in the case of assignees. The message tests work
 * on member bits instead: recipients, read and kept.
 */
#include "search/filter/EntryTests.h"

#include "entries/DatabaseSession.h"
#include "search/filter/Selections.h"

#include <algorithm>

namespace qv {
namespace {

bool IsOwn(const TEntry& entry)
{
    return entry.Header().Owner() == gMemberNumber;
}

template <class Set>
Set AsSeenByMember(const TEntry& entry, Set items)
{
    if (!IsOwn(entry))
        items.ClearPersonal();
    return items;
}

bool HasMember(const MemberSet& members)
{
    return members.Has(MemberBit(gMemberNumber));
}

// Only the shared names of the criterion count, so an explicit one without any turns down every
// sender.
bool MeetsSender(const TEntry& entry, const Criterion<AssigneeSet>& senders)
{
    return !senders.isExplicit || senders.selection.sharedNames.Has(MemberBit(entry.Header().Owner()));
}

bool IsSentAndKept(const TEntry& entry, const Criterion<AssigneeSet>& recipients)
{
    const EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    return IsOwn(entry) && HasMember(whoCat.kept) &&
           (!recipients.isExplicit || whoCat.recipients.members.Intersects(recipients.selection.sharedNames));
}

bool IsReceivedAndKept(const TEntry& entry, const Criterion<AssigneeSet>& senders)
{
    const EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    return HasMember(whoCat.recipients.members & whoCat.kept) && MeetsSender(entry, senders);
}

}  // namespace

bool MeetsCategories(const TEntry& entry, const Criterion<CategorySet>& criterion)
{
    const TDatabaseSession& session = entry.Session();
    const CategorySet categories = AsSeenByMember(entry, entry.buffers.whoCat.items.categories);
    // Someone else's entry that carries only personal categories counts as uncategorised here,
    // since those were just cleared.
    if (categories.IsEmpty() && TakesUncategorised(session.lists, criterion))
        return true;
    // The default search stores the categories it leaves out. With 2 and 5 left out, an entry with
    // 2 alone fails and one with 2 and 3 passes.
    if (!criterion.isExplicit)
        return !session.member.defaultSearch.categories.Contains(categories);
    if (criterion.combine == SetOperator::AllOf)
        return categories.Contains(criterion.selection);
    return categories.Intersects(criterion.selection) == (criterion.combine == SetOperator::AnyOf);
}

bool MeetsAssignees(const TEntry& entry, const Criterion<AssigneeSet>& criterion)
{
    const TDatabaseSession& session = entry.Session();
    if (!criterion.isExplicit && !session.member.HasExplicitDefaultSearch())
        return true;

    const AssigneeSet assignees = AsSeenByMember(entry, entry.buffers.whoCat.items.assignees);
    const auto hasOneOf = [&](const AssigneeSet& wanted) { return assignees.Intersects(wanted); };
    // Each selected item must be met by itself or, for a name, by one of its groups. An empty
    // selection passes every entry.
    if (criterion.combine == SetOperator::AllOf)
        return std::ranges::all_of(RequiredAssignees(session.lists, criterion.selection), hasOneOf);
    // One comparison serves two operators: "any of" wants an overlap, "none of" wants there to be
    // none.
    return hasOneOf(WithGroupsOfNames(session.lists, criterion.selection)) ==
           (criterion.combine == SetOperator::AnyOf);
}

bool MeetsPriorities(const TEntry& entry, const PriorityRange& range)
{
    const std::uint8_t priority = entry.Header().task.priority;
    // A missing bound leaves that side of the range open.
    return !IsTask(entry.Type()) ||
           (priority >= range.lower.value_or(kHighPriority) && priority <= range.upper.value_or(kNoPriority));
}

bool IsInMessageList(const TEntry& entry, MessageList list, const Criterion<AssigneeSet>& parties)
{
    const EntryWhoCatBlock& whoCat = entry.buffers.whoCat;
    if (list == MessageList::Outgoing)
        return IsSentAndKept(entry, parties);
    if (list == MessageList::History)
        return HasMember(whoCat.read) && IsReceivedAndKept(entry, parties);
    return HasMember(whoCat.recipients.members - whoCat.read) && MeetsSender(entry, parties);
}

bool IsKeptMessage(const TEntry& entry, const Criterion<AssigneeSet>& parties)
{
    // An own entry is judged as sent, even when the member is also among its recipients.
    return IsOwn(entry) ? IsSentAndKept(entry, parties) : IsReceivedAndKept(entry, parties);
}

}  // namespace qv
