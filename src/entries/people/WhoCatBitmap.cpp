/*
 * Finds the bytes of a selection that belong to one of the eight lists, so that single items can
 * be tested and set by kind and number.
 */
#include "entries/people/WhoCatBitmap.h"

namespace qv {

namespace {

// The caller names the span type, so one body serves both the writable and the read-only Section.
// Class is already settled by the set passed in; only personal or shared and name or group remain.
template <class Span>
Span SectionOf(auto& set, WhoCatKind kind)
{
    if (kPersonalKinds.Has(kind))
        return kNameKinds.Has(kind) ? Span(set.personalNames.bytes) : Span(set.personalGroups.bytes);
    return kNameKinds.Has(kind) ? Span(set.sharedNames.bytes) : Span(set.sharedGroups.bytes);
}

}  // namespace

ByteSpan WhoCatBitmap::Section(WhoCatKind kind)
{
    return kAssigneeKinds.Has(kind) ? SectionOf<ByteSpan>(assignees, kind)
                                    : SectionOf<ByteSpan>(categories, kind);
}

ByteView WhoCatBitmap::Section(WhoCatKind kind) const
{
    return kAssigneeKinds.Has(kind) ? SectionOf<ByteView>(assignees, kind)
                                    : SectionOf<ByteView>(categories, kind);
}

bool WhoCatTestBit(const WhoCatBitmap& selection, WhoCatItem item)
{
    return TestBit(selection.Section(item.kind), item.number);
}

void WhoCatSetBit(WhoCatBitmap& selection, WhoCatItem item, bool on)
{
    SetBit(selection.Section(item.kind), item.number, on);
}

}  // namespace qv
