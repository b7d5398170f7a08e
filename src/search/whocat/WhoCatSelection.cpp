/*
 * Picks one of four bit sections by an item's kind, and reads or changes the item's bit there. The
 * free functions first check its number against the section. The list class keeps a set of its
 * own, filled from the flags of the shared lists, and goes through the same functions.
 */
#include "search/whocat/WhoCatSelection.h"

#include "storage/Error.h"

#include <algorithm>

namespace qv {

ByteSpan WhoCatSelection::SectionOf(WhoCatKind kind) const
{
    if (kPersonalKinds.Has(kind))
        return kGroupKinds.Has(kind) ? personalGroups : personalNames;
    return kGroupKinds.Has(kind) ? sharedGroups : sharedNames;
}

namespace {

bool FitsSection(ByteSpan section, int item)
{
    // Eight items go to a byte, so a section of 10 bytes takes items 0 to 79: 79 / 8 is 9, but 80
    // / 8 is 10.
    if (item >= 0 && static_cast<std::size_t>(item) / 8 < section.size())
        return true;
    ErrorCode = Error::Internal;
    return false;
}

}  // namespace

bool WhoCatTestBit(const WhoCatSelection& selection, WhoCatItem item)
{
    const ByteSpan section = selection.SectionOf(item.kind);
    return FitsSection(section, item.number) && TestBit(section, item.number);
}

void WhoCatSetBit(const WhoCatSelection& selection, WhoCatItem item, bool on)
{
    // The selection is const, but its sections are views: the bit changes in the bytes of their
    // owner.
    const ByteSpan section = selection.SectionOf(item.kind);
    if (FitsSection(section, item.number))
        SetBit(section, item.number, on);
}

TWhoCatItemList::TWhoCatItemList(const TWhoCatLists& lists)
{
    std::ranges::copy(lists[WhoCatKind::SharedAssigneeNames].MemberFlags(), items_.sharedNames.bytes.begin());
    std::ranges::copy(lists[WhoCatKind::SharedAssigneeGroups].MemberFlags(),
                      items_.sharedGroups.bytes.begin());
}

TWhoCatItemList TWhoCatItemList::Without(const TWhoCatLists& lists, MemberNumber member)
{
    TWhoCatItemList list(lists);
    list.SetBit({WhoCatKind::SharedAssigneeNames, MemberBit(member)}, false);
    return list;
}

bool TWhoCatItemList::TestBit(WhoCatItem item) const
{
    // Unlike a number that does not fit, a kind outside the list leaves ErrorCode alone.
    if (!kAssigneeKinds.Has(item.kind))
        return false;
    return qv::WhoCatTestBit(WhoCatBitmap{items_, {}}, item);
}

void TWhoCatItemList::SetBit(WhoCatItem item, bool on)
{
    if (!kAssigneeKinds.Has(item.kind))
        return;
    WhoCatSetBit(SelectionOf(items_), item, on);
}

}  // namespace qv
