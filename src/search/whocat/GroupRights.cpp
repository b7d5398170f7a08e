#include "search/whocat/GroupRights.h"

#include "entries/EntryRecord.h"
#include "search/whocat/ListChange.h"
#include "storage/Scoped.h"

namespace qv {

namespace {

struct SharedEntry {
    RecordId record;
    GroupSet viewers;
    GroupSet modifiers;
};

/// One of the two rights: where its sets are kept, and where an entry says who has it.
struct GroupRight {
    SetTablePlace table;
    GroupSet SharedEntry::*groups;
};

constexpr GroupRight kViewing{kViewGroupSets, &SharedEntry::viewers};
constexpr GroupRight kModifying{kModifyGroupSets, &SharedEntry::modifiers};

/// Free numbers, and entries too damaged for anyone to view.
bool HoldsNoEntry(Error error)
{
    return error == Error::RecordDeleted || error == Error::FileCorrupted ||
           error == Error::CompressedCorrupted;
}

bool IsSharedWith(const EntryBuffers& entry, const GroupSet& groups)
{
    const EntryHeader& header = entry.header;
    if (header.IsOnItsWayOut() || header.Owner() == kPublicMember ||
        header.rights.Has(Right::EveryoneModifies))
        return false;
    return groups.Intersects(entry.whoCat.viewers.groups | entry.whoCat.modifiers.groups);
}

/// Reads every entry, since no set knows of a group without members.
std::optional<std::vector<SharedEntry>> EntriesSharedWith(TDatabase& database, const GroupSet& groups)
{
    std::vector<SharedEntry> found;
    if (groups.IsEmpty())
        return found;

    // Taking the header's lock makes the entries of other workstations count.
    const TErrorScope scope;
    if (!LockMapperHeader(database, Mapper::Entry) || !UnlockMapperHeader(database, Mapper::Entry))
        return std::nullopt;
    const RecordId last = std::min(database.Descriptor(Mapper::Entry).header.entryCount, kMaxEntryId);

    for (RecordId record = 1; record <= last; ++record) {
        const auto entry = ReadStoredEntry(database, record, EntryExtent::FixedPart, LockType::Read);
        if (!entry && !HoldsNoEntry(ErrorCode))
            return std::nullopt;
        ErrorCode = Error::None;
        if (entry && IsSharedWith(*entry, groups))
            found.push_back({record, entry->whoCat.viewers.groups, entry->whoCat.modifiers.groups});
    }
    return found;
}

TEntryBitmap SetOfGroup(const std::vector<SharedEntry>& entries, const GroupRight& right, int group)
{
    TEntryBitmap set;
    for (const SharedEntry& entry : entries)
        set.Set(entry.record, (entry.*right.groups).Has(group));
    return set;
}

struct FlagChanges {
    GroupSet gained;
    GroupSet lost;
};

FlagChanges RecomputeFlags(TWhoCatLists& lists)
{
    FlagChanges changes;
    WhoCatList& groups = lists[WhoCatKind::SharedAssigneeGroups];
    const MemberSet members = lists.Members();
    for (int group = 0; group < GroupSet::kCapacity; ++group) {
        const bool hasMember = BitSetTest(groups.Row(group), members.bytes, BitTest::Intersects);
        if (hasMember != TestBit(groups.MemberFlags(), group))
            (hasMember ? changes.gained : changes.lost).Add(group);
        groups.SetMemberFlag(group, hasMember);
    }
    return changes;
}

bool UpdateTable(TListChange& change, const GroupRight& right, const FlagChanges& groups,
                 const std::vector<SharedEntry>& entries)
{
    TDatabase& database = change.Session().engine;
    auto earlier = ReadSetTable(database, right.table, LockType::None);
    if (!earlier)
        return false;
    if (!earlier->WasWritten())
        earlier->Reset(kNoShortId);

    SetTable table = *earlier;
    for (const int group : groups.lost.Elements()) {
        if (const auto set = table.SetOf(group))
            change.FreeOnCommit(*set);
        table.Put(group, kNoShortId);
    }
    for (const int group : groups.gained.Elements()) {
        const auto record = change.NewEntrySet();
        const TEntryBitmap set = SetOfGroup(entries, right, group);
        if (!record || (!set.IsEmpty() && !WriteEntrySet(database, *record, set)))
            return false;
        table.Put(group, *record);
    }
    return change.WriteTable(table, std::move(*earlier));
}

GroupUse FindInStoredSet(TDatabase& database, const GroupRight& right, int group)
{
    const auto table = ReadSetTable(database, right.table, LockType::Read);
    if (!table)
        return GroupUse::Unknown;
    const auto record = table->SetOf(group);
    if (!record)
        return GroupUse::Unused;
    const auto set = ReadEntrySet(database, *record, LockType::Read);
    if (!set)
        return GroupUse::Unknown;
    return set->IsEmpty() ? GroupUse::Unused : GroupUse::InRights;
}

}  // namespace

bool UpdateGroupMemberFlags(TListChange& change)
{
    const FlagChanges groups = RecomputeFlags(change.Session().lists);
    if (groups.gained.IsEmpty() && groups.lost.IsEmpty())
        return true;

    // A save that changes a group's rights keeps the first table read-locked until its entry is written. So
    // it is either among the stored entries by now, or will find the tables as this change leaves them.
    if (!change.LockToTheEnd(kViewing.table.record) || !change.LockToTheEnd(kModifying.table.record))
        return false;

    // Other workstations wait for us meanwhile, so we must not wait for an entry without end.
    const TScopedValue patience(gLockMode, gLockMode == LockMode::Wait ? LockMode::FewTries : gLockMode);
    const auto entries = EntriesSharedWith(change.Session().engine, groups.gained);
    return entries && UpdateTable(change, kViewing, groups, *entries) &&
           UpdateTable(change, kModifying, groups, *entries);
}

GroupUse FindGroupInRights(TDatabase& database, int group)
{
    for (const GroupRight& right : {kViewing, kModifying})
        if (const GroupUse use = FindInStoredSet(database, right, group); use != GroupUse::Unused)
            return use;

    const auto entries = EntriesSharedWith(database, GroupSet::Of({group}));
    if (!entries)
        return GroupUse::Unknown;
    return entries->empty() ? GroupUse::Unused : GroupUse::InRights;
}

}  // namespace qv
