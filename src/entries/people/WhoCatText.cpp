/*
 * Chooses the one name that stands for an entry in a column. The column's items are gathered as a
 * bitmap, counted, narrowed on request to what a search asks for, and reduced to one name from the
 * session's lists. The count is taken before the narrowing, so the dots also speak for items that
 * the search leaves out. Owners and mail sent externally need no bitmap and are answered first.
 */
#include "entries/people/WhoCatText.h"

#include "entries/DatabaseSession.h"
#include "storage/userdef/UserProfile.h"

namespace qv {

namespace {

constexpr std::string_view kNoName = "None";
constexpr std::string_view kExternal = "External";
constexpr std::string_view kMore = "...";

bool IsOwnEntry(const EntryBuffers& entry)
{
    return entry.header.Owner() == gMemberNumber;
}

bool WentByExternalMail(const EntryHeader& header)
{
    return header.Type() == EntryType::Message &&
           (header.message.flags & MessageFields::kSentExternally) != 0;
}

WhoCatBitmap ColumnItems(const EntryBuffers& entry, WhoCatColumn column)
{
    WhoCatBitmap items;
    if (column == WhoCatColumn::Categories) {
        items.categories = entry.whoCat.items.categories;
    } else if (column == WhoCatColumn::Assignees) {
        items.assignees = entry.whoCat.items.assignees;
    } else {
        // Recipients have only shared names and groups, so the personal sections stay empty for
        // this column.
        items.assignees.sharedNames = entry.whoCat.recipients.members;
        items.assignees.sharedGroups = entry.whoCat.recipients.groups;
    }

    // Another member's personal items are numbers in lists that we do not have.
    if (!IsOwnEntry(entry)) {
        items.assignees.ClearPersonal();
        items.categories.ClearPersonal();
    }
    return items;
}

// A group counts as one item, however many names are in it.
int CountItems(const WhoCatBitmap& items)
{
    std::size_t count = 0;
    for (const WhoCatTraits& traits : kWhoCatTraits)
        count += BitCount(items.Section(traits.kind));
    return static_cast<int>(count);
}

// In a network database the usual assignment is the current member's name alone, otherwise it is
// the member's default assignment. Only an exact match counts: one more name or group makes the
// assignment unusual.
bool IsUsualAssignment(const TDatabaseSession& session, const EntryBuffers& entry,
                       const AssigneeSet& assignees)
{
    AssigneeSet usual;
    if (session.header.IsNetworkDatabase())
        usual.sharedNames.Add(MemberBit(gMemberNumber));
    else
        usual = session.member.defaultAssignment.assignees;
    // ColumnItems has dropped the personal items of another member's entry. The usual set must
    // lose them too, or a default with personal items could never match.
    if (!IsOwnEntry(entry))
        usual.ClearPersonal();
    return assignees == usual;
}

/// A group can stand in for the names that a search asks for: for "any of" every group, for "all of" those
/// that contain all the names, unless the search names groups itself.
void AdmitGroups(WhoCatBitmap& filter, const WhoCatList& names, SetOperator combine)
{
    const ByteSpan groups = filter.Section(PartnerOf(names.Kind()));
    if (combine == SetOperator::AllOf && NextBit(groups, 0))
        return;

    // The span points into the filter, so this changes the filter itself. For "all of", each name
    // then strikes out the groups that lack it: with names 2 and 5, found in groups {1, 3} and {3,
    // 4}, only group 3 remains.
    std::ranges::fill(groups, std::uint8_t{0xFF});
    if (combine == SetOperator::AllOf)
        for (const int name : ListBits(filter.Section(names.Kind())))
            BitSetOp(groups, names.Row(name), BitOp::And);
}

void KeepSearchedItems(WhoCatBitmap& items, const TDatabaseSession& session, WhoCatColumn column,
                       const WhoCatCriteria* search)
{
    const WhoCatCriteria* criteria = search != nullptr ? search : session.services.views->ActiveCriteria();
    if (!criteria)
        return;

    WhoCatBitmap filter = criteria->Selection();
    SetOperator combine = criteria->categories.combine;
    if (column != WhoCatColumn::Categories) {
        // Without an explicit choice of assignees, in the search or in the member's default, there
        // is nothing to narrow by and all items stay.
        if (!criteria->assignees.isExplicit && !session.member.HasExplicitDefaultSearch())
            return;
        combine = criteria->assignees.combine;
        // For "none of" the filter is taken away from the items. Admitted groups would then remove
        // groups that the search never named.
        if (combine != SetOperator::NoneOf) {
            AdmitGroups(filter, session.lists[WhoCatKind::PersonalAssigneeNames], combine);
            AdmitGroups(filter, session.lists[WhoCatKind::SharedAssigneeNames], combine);
        }
    }

    const BitOp keep = combine == SetOperator::NoneOf ? BitOp::AndNot : BitOp::And;
    // Sections that do not belong to the column are empty already, and neither operation can add a
    // bit to them.
    for (const WhoCatTraits& traits : kWhoCatTraits)
        BitSetOp(items.Section(traits.kind), filter.Section(traits.kind), keep);
}

/// Items that were added since the lists were loaded have no name yet, and are passed over.
std::string_view FirstName(const TWhoCatLists& lists, const WhoCatBitmap& items)
{
    std::string_view first;
    for (const WhoCatTraits& traits : kWhoCatTraits) {
        for (const int item : ListBits(items.Section(traits.kind))) {
            const std::string_view name = lists.Name({traits.kind, item});
            // An empty `first` means that no name was found yet. Of names that compare equal, the
            // earlier one in table order stays.
            if (!name.empty() && (first.empty() || CompareItemNames(name, first) < 0))
                first = name;
        }
    }
    return first;
}

std::string_view NameOf(const TWhoCatLists& lists, MemberNumber member)
{
    return lists.Name({WhoCatKind::SharedAssigneeNames, MemberBit(member)});
}

WhoCatText MakeText(std::string_view name, int count, const WhoCatTextOptions& options)
{
    std::string text(name.empty() ? kNoName : name);
    if (count > 1)
        text += kMore;
    // The cut comes after the dots, so a small limit can take them off: "Conference" with its dots
    // becomes "Conferen" at a limit of 8. A name of 12 characters and the dots just fill the
    // default of 15.
    return {text.substr(0, options.maxLength), count};
}

}  // namespace

WhoCatText FormatWhoCatText(const TDatabaseSession& session, const EntryBuffers& entry, WhoCatColumn column,
                            const WhoCatTextOptions& options)
{
    if (column == WhoCatColumn::Owner)
        return MakeText(NameOf(session.lists, entry.header.Owner()), 1, options);
    if (column == WhoCatColumn::Addressees && WentByExternalMail(entry.header))
        return MakeText(kExternal, 1, options);

    WhoCatBitmap items = ColumnItems(entry, column);
    const int count = CountItems(items);
    // This compares the entry's whole assignment, so it has to come before the search narrows the
    // items. The text is blank, but the count is still the real one.
    if (column == WhoCatColumn::Assignees && options.forPlanner && !gUserProfile.displayOwnName &&
        IsUsualAssignment(session, entry, items.assignees))
        return {"", count};

    if (options.withinActiveSearch)
        KeepSearchedItems(items, session, column, options.search);
    if (column == WhoCatColumn::Assignees && items.assignees.sharedNames.Has(MemberBit(gMemberNumber)))
        return MakeText(NameOf(session.lists, gMemberNumber), count, options);
    // With several addressees the owner's name gives way to another one. The count keeps the owner
    // in: the owner and one other addressee show the other's name with dots.
    if (column == WhoCatColumn::Addressees && count > 1)
        items.assignees.sharedNames.Remove(MemberBit(entry.header.Owner()));
    return MakeText(FirstName(session.lists, items), count, options);
}

}  // namespace qv
