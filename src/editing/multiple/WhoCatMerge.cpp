#include "editing/multiple/WhoCatMerge.h"

#include "entries/Entry.h"

namespace qv {
namespace {

template <class Set>
Set Full()
{
    return ~Set{};
}

template <>
Audience Full<Audience>()
{
    return {~MemberSet{}, ~GroupSet{}};
}

/// Starts both images of one part afresh: nothing to add, and nothing to take away unless every name is.
template <class Set>
void Prepare(Set& add, Set& remove, WhoCatChoice choice)
{
    add = {};
    remove = choice == WhoCatChoice::ReplaceAll ? Full<Set>() : Set{};
}

}  // namespace

void MergeWhoCatSets(TEntry& templateEntry, WhoCatPart part, WhoCatChoice choice)
{
    // A template always has its saved copy; one made here starts with nobody to take away.
    if (!templateEntry.oldBuffers) {
        templateEntry.oldBuffers = templateEntry.buffers;
        templateEntry.oldBuffers->whoCat = {};
    }
    EntryWhoCatBlock& add = templateEntry.buffers.whoCat;
    EntryWhoCatBlock& remove = templateEntry.oldBuffers->whoCat;
    switch (part) {
    case WhoCatPart::Assignees:
        return Prepare(add.items.assignees, remove.items.assignees, choice);
    case WhoCatPart::Categories:
        return Prepare(add.items.categories, remove.items.categories, choice);
    case WhoCatPart::Recipients:
        return Prepare(add.recipients, remove.recipients, choice);
    case WhoCatPart::Viewers:
        return Prepare(add.viewers, remove.viewers, choice);
    case WhoCatPart::Modifiers:
        return Prepare(add.modifiers, remove.modifiers, choice);
    }
}

}  // namespace qv
