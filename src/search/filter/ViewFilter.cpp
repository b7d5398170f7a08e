/*
 * Judges one entry at a time against the criteria of the search it was built on. Accept gathers
 * the verdicts of the Match tests, the viewing right and the priority test, then carries the
 * outcome into two shared places, the rejected queue and the search's result set. The kind set
 * beforehand decides which tests apply; a test that does not apply counts as passed.
 */
#include "search/filter/ViewFilter.h"

#include "search/ViewSearch.h"
#include "search/filter/EntryTests.h"

namespace qv {

bool TViewFilter::Accept(const TEntry& entry)
{
    // The five verdicts are worked out before the loop looks at one, so an entry failing on
    // category and priority is queued twice.
    const struct {
        bool passed;
        Rejection reason;
    } tests[] = {
        {MatchAssignees(entry), Rejection::Assignees},
        {MatchCategories(entry), Rejection::Categories},
        {MatchKind(entry), Rejection::Kind},
        {entry.CanView(), Rejection::Rights},
        {MeetsPriorities(entry, search_.criteria.priorities), Rejection::Priority},
    };

    // A wrong type has no queue reason of its own: alone, it only takes the entry out of the
    // result.
    bool accepted = MatchType(entry);
    for (const auto& [passed, reason] : tests) {
        if (!passed) {
            rejected.QueueViewedEntry(entry.recordId, reason);
            accepted = false;
        }
    }
    if (!accepted)
        search_.result.Remove(entry.recordId);
    return accepted;
}

bool TViewFilter::MatchAssignees(const TEntry& entry) const
{
    // Messages in a GlobalList are let through here because MatchKind judges them by their
    // parties.
    const bool applies = kind_ == FilterKind::General ||
                         (kind_ == FilterKind::GlobalList && entry.Type() != EntryType::Message);
    return !applies || MeetsAssignees(entry, search_.criteria.whoCat.assignees);
}

bool TViewFilter::MatchCategories(const TEntry& entry) const
{
    const Criterion<CategorySet>& criterion = search_.criteria.whoCat.categories;
    // A category criterion set explicitly binds every kind; one that is not binds only these two.
    const bool applies =
        criterion.isExplicit || kind_ == FilterKind::General || kind_ == FilterKind::GlobalList;
    return !applies || MeetsCategories(entry, criterion);
}

bool TViewFilter::MatchKind(const TEntry& entry) const
{
    const Criterion<AssigneeSet>& parties = search_.criteria.whoCat.assignees;
    const bool isMessage = entry.Type() == EntryType::Message;
    switch (kind_) {
    case FilterKind::General:
        break;
    case FilterKind::GlobalList:
        return !isMessage || IsKeptMessage(entry, parties);
    case FilterKind::Incoming:
        return IsInMessageList(entry, MessageList::Incoming, parties);
    case FilterKind::History:
        return IsInMessageList(entry, MessageList::History, parties);
    case FilterKind::Outgoing:
        return IsInMessageList(entry, MessageList::Outgoing, parties);
    case FilterKind::AllButMessages:
        return !isMessage;
    }
    return true;
}

bool TViewFilter::MatchType(const TEntry& entry) const
{
    return (search_.criteria.types & MaskOf(entry.Type())) != 0;
}

}  // namespace qv
