#pragma once

#include "entries/people/WhoCatLists.h"

// A dialog's selection: the four sections of an assignee or category part that it edits, wherever their
// owner keeps them.

namespace qv {

struct WhoCatSelection {
    ByteSpan personalGroups;
    ByteSpan personalNames;
    ByteSpan sharedGroups;
    ByteSpan sharedNames;

    /// The section for the item's list: picked by whether it is a group and whether it is personal.
    ByteSpan SectionOf(WhoCatKind kind) const;
};

template <class Set>
WhoCatSelection SelectionOf(Set& set)
{
    return {set.personalGroups.bytes, set.personalNames.bytes, set.sharedGroups.bytes, set.sharedNames.bytes};
}

/// An item beyond its section is Error::Internal, and counts as not selected.
bool WhoCatTestBit(const WhoCatSelection& selection, WhoCatItem item);
void WhoCatSetBit(const WhoCatSelection& selection, WhoCatItem item, bool on = true);

/// The shared assignees that may stand in a list of members: the database's members and the groups that hold
/// one. A list without a filter takes every item.
class TWhoCatItemList {
public:
    explicit TWhoCatItemList(const TWhoCatLists& lists);

    /// The same without one member, who does not send a message to himself.
    static TWhoCatItemList Without(const TWhoCatLists& lists, MemberNumber member);

    bool TestBit(WhoCatItem item) const;
    void SetBit(WhoCatItem item, bool on);

    const AssigneeSet& Items() const { return items_; }

private:
    AssigneeSet items_;
};

}  // namespace qv
