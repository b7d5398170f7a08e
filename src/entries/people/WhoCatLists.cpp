/*
 * Answers membership questions from the loaded lists by copying a row into the partner kind's
 * section of an otherwise empty bitmap, where it can be read as a typed set. The set queries build
 * on that step: they unite the rows of several groups, or narrow the result to members' names. The
 * resource flags have records of their own, which are loaded and saved apart from the lists.
 */
#include "entries/people/WhoCatLists.h"

#include "storage/storfmgr/RecordBuffer.h"

#include <tuple>

namespace qv {

TResourceFlags::TResourceFlags(WhoCatKind kind)
    : record_(kGroupKinds.Has(kind) ? misc::kGroupResourceFlags : misc::kNameResourceFlags),
      type_(kGroupKinds.Has(kind) ? RecordTypeCode::GroupResourceFlags : RecordTypeCode::NameResourceFlags),
      bits_(kGroupKinds.Has(kind) ? GroupSet::kStoredSize : MemberSet::kStoredSize)
{
}

bool TResourceFlags::Load(TDatabase& database, LockType lock)
{
    // Reads into a buffer of its own, so that a failed read leaves the present flags untouched.
    Bytes stored(bits_.size());
    if (!ReadFixedRecord(database, Mapper::Misc, record_, stored, lock))
        return false;
    bits_ = std::move(stored);
    return true;
}

bool TResourceFlags::Save(TDatabase& database) const
{
    return WriteRecord(database, record_, type_, bits_);
}

TWhoCatLists::TWhoCatLists()
    : lists_(std::apply([](const auto&... traits) { return std::array{WhoCatList(traits.kind)...}; },
                        kWhoCatTraits))
{
}

const TResourceFlags* TWhoCatLists::Resources(WhoCatKind kind) const
{
    if (!kSharedAssigneeKinds.Has(kind))
        return nullptr;
    return kGroupKinds.Has(kind) ? &groupResources_ : &nameResources_;
}

TResourceFlags* TWhoCatLists::Resources(WhoCatKind kind)
{
    // Casting const away is sound here, because the object it leads to belongs to this non-const
    // one.
    return const_cast<TResourceFlags*>(std::as_const(*this).Resources(kind));
}

void TWhoCatLists::Clear(WhoCatKindMask kinds)
{
    for (const WhoCatKind kind : KindsIn(kinds)) {
        (*this)[kind] = WhoCatList(kind);
        // The flags go by the numbers of the list's items, so they must not outlive the list.
        if (TResourceFlags* resources = Resources(kind))
            *resources = TResourceFlags(kind);
    }
}

WhoCatBitmap TWhoCatLists::Existing() const
{
    WhoCatBitmap existing;
    for (const WhoCatList& list : lists_)
        std::ranges::copy(list.Used(), existing.Section(list.Kind()).begin());
    return existing;
}

std::optional<WhoCatItem> TWhoCatLists::Find(WhoCatKindMask kinds, std::string_view name) const
{
    for (const WhoCatKind kind : KindsIn(kinds))
        if (const auto number = (*this)[kind].Find(name))
            return WhoCatItem{kind, *number};
    return std::nullopt;
}

WhoCatBitmap TWhoCatLists::WhoCatGetMembership(WhoCatItem item) const
{
    WhoCatBitmap partners;
    // A number beyond the capacity has an empty row, so nothing is copied and the result is the
    // empty set.
    std::ranges::copy((*this)[item.kind].Row(item.number), partners.Section(PartnerOf(item.kind)).begin());
    return partners;
}

MemberSet TWhoCatLists::Members() const
{
    MemberSet members;
    std::ranges::copy((*this)[WhoCatKind::SharedAssigneeNames].MemberFlags(), members.bytes.begin());
    return members;
}

GroupSet TWhoCatLists::GroupsOf(MemberNumber member) const
{
    return WhoCatGetMembership({WhoCatKind::SharedAssigneeNames, MemberBit(member)}).assignees.sharedGroups;
}

MemberSet TWhoCatLists::NamesIn(const GroupSet& groups) const
{
    MemberSet names;
    for (const int group : groups.Elements())
        names |= WhoCatGetMembership({WhoCatKind::SharedAssigneeGroups, group}).assignees.sharedNames;
    return names;
}

MemberSet TWhoCatLists::MembersOf(const GroupSet& groups) const
{
    return NamesIn(groups) & Members();
}

AssigneeSet TWhoCatLists::WithNamesOfGroups(AssigneeSet set) const
{
    // The loops walk this copy while the names are added to the set itself. A set with shared
    // group 3, whose row holds names 5 and 9, gains both names and keeps the group.
    const AssigneeSet groups = set;
    for (const int group : groups.personalGroups.Elements())
        set.personalNames |=
            WhoCatGetMembership({WhoCatKind::PersonalAssigneeGroups, group}).assignees.personalNames;
    for (const int group : groups.sharedGroups.Elements())
        set.sharedNames |=
            WhoCatGetMembership({WhoCatKind::SharedAssigneeGroups, group}).assignees.sharedNames;
    return set;
}

}  // namespace qv
