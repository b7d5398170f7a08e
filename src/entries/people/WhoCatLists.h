#pragma once

#include "entries/people/WhoCatList.h"
#include "entries/sets/StoredSets.h"

namespace qv {

class TDatabaseSession;

/// Which shared assignee names, or which groups, stand for things and not for people.
class TResourceFlags {
public:
    explicit TResourceFlags(WhoCatKind kind);

    bool Has(int item) const { return TestBit(bits_, item); }
    void Set(int item, bool on) { SetBit(bits_, item, on); }
    RecordId Record() const { return record_; }

    [[nodiscard]] bool Load(TDatabase& database, LockType lock);
    [[nodiscard]] bool Save(TDatabase& database) const;

    bool operator==(const TResourceFlags&) const = default;

private:
    RecordId record_;
    RecordTypeCode type_;
    Bytes bits_;
};

/// The eight lists as they were last loaded. Nothing here reads a file.
class TWhoCatLists {
public:
    TWhoCatLists();

    WhoCatList& operator[](WhoCatKind kind) { return lists_[IndexOf(kind)]; }
    const WhoCatList& operator[](WhoCatKind kind) const { return lists_[IndexOf(kind)]; }

    /// Null for the six lists that have none.
    TResourceFlags* Resources(WhoCatKind kind);
    const TResourceFlags* Resources(WhoCatKind kind) const;

    void Clear(WhoCatKindMask kinds);

    WhoCatBitmap Existing() const;
    std::string_view Name(WhoCatItem item) const { return (*this)[item.kind].Name(item.number); }

    /// The first item of that name, in the order of KindsIn.
    std::optional<WhoCatItem> Find(WhoCatKindMask kinds, std::string_view name) const;

    /// The groups that contain a name, or the names in a group, each in its own section.
    WhoCatBitmap WhoCatGetMembership(WhoCatItem item) const;

    /// The shared assignee names that are members' names.
    MemberSet Members() const;

    /// The shared assignee groups that contain the member's name.
    GroupSet GroupsOf(MemberNumber member) const;

    /// The names in any of these shared assignee groups, and those of them that are members'.
    MemberSet NamesIn(const GroupSet& groups) const;
    MemberSet MembersOf(const GroupSet& groups) const;

    /// The set with the names of its groups added, each kind of group into its own kind of names.
    AssigneeSet WithNamesOfGroups(AssigneeSet set) const;

    bool operator==(const TWhoCatLists&) const = default;

private:
    std::array<WhoCatList, kWhoCatTraits.size()> lists_;
    TResourceFlags nameResources_{WhoCatKind::SharedAssigneeNames};
    TResourceFlags groupResources_{WhoCatKind::SharedAssigneeGroups};
};

/// The records that are locked, read and written for these lists, in that order.
std::vector<RecordId> ListRecords(const TDatabaseSession& session, WhoCatKindMask kinds);

/// Reads the lists into session.lists, the personal ones from the records that session.member names, and
/// takes items that are gone out of the default search and the views' searches. A modify lock stays until the
/// list is saved or unlocked; a failure leaves none.
[[nodiscard]] bool WhoCatLoadLists(TDatabaseSession& session, WhoCatKindMask kinds, LockType lock);

/// Stops at the first write that fails, and leaves the remaining locks to WhoCatUnlockLists.
[[nodiscard]] bool WhoCatSaveLists(TDatabaseSession& session, WhoCatKindMask kinds);

/// Releases whichever of the lists' locks are still held. ErrorCode stays as it is.
void WhoCatUnlockLists(TDatabaseSession& session, WhoCatKindMask kinds);

}  // namespace qv
