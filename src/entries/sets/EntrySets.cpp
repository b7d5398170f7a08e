/*
 * Keeps the stored sets of entries, by person, category, right and attribute, in step with one
 * entry. An update compares the stored version with the next one, either of which may be null, and
 * changes only the bits in which they differ. A bit that really changes leaves its reverse in the
 * undo log, so that a later failure can take it back. The steps stop at the first failure. The
 * default search results come last, and are left alone for a deletion or a translation.
 */
#include "entries/sets/EntrySets.h"

#include "entries/DatabaseSession.h"
#include "entries/people/UsersTable.h"
#include "entries/sets/UsageCounts.h"
#include "storage/Messages.h"

#include <algorithm>

namespace qv {
namespace {

// The locations of error reports.
constexpr int kUsersTableLocation = 3999;
constexpr int kOwnerRecordLocation = 4018;
constexpr int kTableLocation = 4062;
constexpr int kItemSetLocation = 4087;
constexpr int kPersonalCategoriesLocation = 4252;
constexpr int kOutgoingLocation = 4447;

Failure Report(int location)
{
    return ReportFailure(kInternalError, location, Module::EntrySave);
}

// One yes-or-no property of an entry, the set that lists the entries having it, and the location
// that an error report names.
struct Attribute {
    RecordId set;
    bool (*holds)(const EntryBuffers&);
    int location;
};

bool LacksSharedCategories(const EntryBuffers& entry)
{
    return !entry.whoCat.items.categories.HasShared();
}

bool IsMessage(const EntryBuffers& entry)
{
    return entry.header.Type() == EntryType::Message;
}

bool LacksKeep(const EntryBuffers& entry)
{
    return !entry.header.typeByte.Has(TypeFlag::Keep);
}

bool HasEmail(const EntryBuffers& entry)
{
    return entry.header.Type() == EntryType::Address && !entry.address.email.empty();
}

// Each right gives a plain function, which fits the pointer in Attribute.
template <Right Wanted>
bool Grants(const EntryBuffers& entry)
{
    return entry.header.rights.Has(Wanted);
}

constexpr Attribute kAttributes[] = {
    {misc::kNotKeptSet, LacksKeep, 4128},
    {misc::kEmailAddressSet, HasEmail, 4187},
    {misc::kNoSharedCategorySet, LacksSharedCategories, 4286},
    {misc::kEveryoneViewsSet, Grants<Right::EveryoneViews>, 4325},
    {misc::kEveryoneModifiesSet, Grants<Right::EveryoneModifies>, 4354},
    {misc::kMessageSet, IsMessage, 4474},
};

// For example, recipients {2, 5} with read {5} leave {2}.
MemberSet Unanswered(const EntryWhoCatBlock& whoCat)
{
    return whoCat.recipients.members - whoCat.read;
}

bool JoinsOutgoingList(const EntryBuffers* stored, const EntryBuffers& next)
{
    const int owner = MemberBit(next.header.Owner());
    const MemberSet ownerAlone = MemberSet::Of({owner});
    const MemberSet& recipients = next.whoCat.recipients.members;
    // A message counts as sent even without recipients. Another type does so only while its owner
    // keeps it and it has recipients.
    const bool isSent = IsMessage(next) || (next.whoCat.kept.Has(owner) && !recipients.IsEmpty());

    // Once the owner has taken a sent entry out of his list, a change does not bring it back.
    const bool wasTakenOut =
        stored && !stored->whoCat.kept.Has(owner) && !ownerAlone.Contains(stored->whoCat.recipients.members);
    // With owner 3, recipients {3} keep the entry off the list, while {3, 4} let it join.
    return isSent && recipients != ownerAlone && !wasTakenOut;
}

/// Moves one entry from the sets of one version to those of another.
class TSetUpdate {
public:
    // A missing version counts as an empty block. A new entry thus switches on the bits of all its
    // items, and a deleted one switches them off, without special cases in the steps that compare
    // blocks.
    TSetUpdate(TDatabaseSession& session, RecordId record, const EntryBuffers* stored,
               const EntryBuffers* next, TUndoLog& undo)
        : session_(session), record_(record), stored_(stored), next_(next), undo_(undo),
          before_(stored ? stored->whoCat : EntryWhoCatBlock{}),
          after_(next ? next->whoCat : EntryWhoCatBlock{})
    {
    }

    bool Run()
    {
        // Shared items go through the tables of the current member, personal ones through those of
        // the owner. After a failure the bits already changed stay changed until the undo log is
        // played back.
        return UpdatePersonalSets() &&
               UpdateItemSets(session_.member, kSharedKinds, before_.items, after_.items) &&
               UpdateRightsSets() && UpdateMessageLists() && UpdateAttributeSets() && UpdateOutgoingList();
    }

    /// Lets the default searches of all members find the entry: the current member's at once, and the others'
    /// when they next compare the usage counters.
    bool UpdateDefaultResults()
    {
        // Only shared items that the entry did not have before are left: {1, 2} becoming {2, 3}
        // leaves {3}. This method follows next_ without a test, so it must not be called for a
        // deletion.
        WhoCatBitmap added = after_.items;
        for (const WhoCatKind kind : KindsIn(kSharedKinds))
            BitSetOp(added.Section(kind), before_.items.Section(kind), BitOp::AndNot);
        const bool newlyUncategorised =
            LacksSharedCategories(*next_) && !(stored_ && LacksSharedCategories(*stored_));

        const MemberRecord& member = session_.member;
        // These two results only gain the entry here; no bit is cleared in them.
        return BumpWhoCatCounts(session_, added, newlyUncategorised) &&
               SetBitIn(member.defaultAssigneeResult, true, kItemSetLocation) &&
               SetBitIn(member.defaultCategoryResult, true, kItemSetLocation);
    }

private:
    bool SetBitIn(RecordId set, bool on, int location)
    {
        return SetUserEntryBit(session_.engine, set, record_, on, undo_) || Report(location);
    }

    /// An item without a set is passed over: the public member, a name that is no member's, a group without
    /// members.
    bool UpdateTable(const SetTablePlace& place, ByteView before, ByteView after,
                     int location = kItemSetLocation)
    {
        // Most saves leave most lists alone, and this spares them reading the table.
        if (std::ranges::equal(before, after))
            return true;
        const auto table = ReadSetTable(session_.engine, place, LockType::Read);
        if (!table)
            return Report(kTableLocation);

        // The exclusive or leaves the items that differ. From {1, 2} to {2, 3} it gives {1, 3}:
        // item 1 is not in the new version, so its bit is cleared, and item 3 gets its bit set.
        // Item 2 is not touched.
        Bytes changed(before.begin(), before.end());
        BitSetOp(changed, after, BitOp::Xor);
        return std::ranges::all_of(ListBits(changed), [&](int item) {
            const auto set = table->SetOf(item);
            return !set || SetBitIn(*set, TestBit(after, item), location);
        });
    }

    bool UpdateItemSets(const MemberRecord& member, WhoCatKindMask kinds, const WhoCatBitmap& before,
                        const WhoCatBitmap& after)
    {
        return std::ranges::all_of(KindsIn(kinds), [&](WhoCatKind kind) {
            return UpdateTable(member.ItemTable(kind), before.Section(kind), after.Section(kind));
        });
    }

    /// Personal items are numbers in the owner's lists, whoever saves or deletes the entry.
    bool UpdatePersonalSets()
    {
        // After a deletion there is no next version, and the stored one names the owner.
        const MemberNumber owner = (next_ ? next_ : stored_)->header.Owner();
        // Item 4 of one owner is not item 4 of another. A plain comparison would see no difference
        // and change nothing, so all items are first taken from the old owner and then given to
        // the new one.
        if (stored_ && stored_->header.Owner() != owner)
            return UpdateOwnersSets(stored_->header.Owner(), before_.items, {}) &&
                   UpdateOwnersSets(owner, {}, after_.items);
        return UpdateOwnersSets(owner, before_.items, after_.items);
    }

    bool UpdateOwnersSets(MemberNumber owner, const WhoCatBitmap& before, const WhoCatBitmap& after)
    {
        const auto isSame = [&](WhoCatKind kind) {
            return std::ranges::equal(before.Section(kind), after.Section(kind));
        };
        // Settled before the users table is read. Equal personal sections also mean that
        // personalCategorySet needs no change.
        if (std::ranges::all_of(KindsIn(kPersonalKinds), isSame))
            return true;
        // The session already holds the current member's record, so nothing has to be read for
        // him.
        if (owner == gMemberNumber)
            return UpdatePersonalSetsOf(session_.member, before, after);

        const auto users = ReadUsersTable(session_.engine, LockType::Read);
        if (!users)
            return Report(kUsersTableLocation);
        const auto slot = users->FindMember(owner);
        // An owner who is no longer in the users table has no sets to bring up to date, which is
        // no failure.
        if (!slot)
            return true;
        const auto member = ReadMemberRecord(session_.engine, users->MemberRecordId(*slot), LockType::Read);
        return member ? UpdatePersonalSetsOf(*member, before, after) : Report(kOwnerRecordLocation);
    }

    bool UpdatePersonalSetsOf(const MemberRecord& owner, const WhoCatBitmap& before,
                              const WhoCatBitmap& after)
    {
        // The set records only whether there is any personal category. Going from {2} to {3}
        // leaves it alone, and going from {2} to none clears the bit.
        const bool categorised = after.categories.HasPersonal();
        return UpdateItemSets(owner, kPersonalKinds, before, after) &&
               (categorised == before.categories.HasPersonal() ||
                SetBitIn(owner.personalCategorySet, categorised, kPersonalCategoriesLocation));
    }

    bool UpdateRightsSets()
    {
        // In a save, NormalizeRights has already completed the audiences, so the owner's own bit
        // is among those compared.
        return UpdateTable(kViewMemberSets, before_.viewers.members.bytes, after_.viewers.members.bytes) &&
               UpdateTable(kViewGroupSets, before_.viewers.groups.bytes, after_.viewers.groups.bytes) &&
               UpdateTable(kModifyMemberSets, before_.modifiers.members.bytes,
                           after_.modifiers.members.bytes) &&
               UpdateTable(kModifyGroupSets, before_.modifiers.groups.bytes, after_.modifiers.groups.bytes);
    }

    bool UpdateMessageLists()
    {
        // When recipient 5 has read a message and keeps it, the entry leaves his incoming set and
        // joins his history. If he does not keep it, it only leaves. The incoming sets serve
        // entries of any type, the history only messages.
        return UpdateTable(kIncomingSets, Unanswered(before_).bytes, Unanswered(after_).bytes) &&
               UpdateTable(kHistorySets, AnsweredAndKept(stored_).bytes, AnsweredAndKept(next_).bytes);
    }

    bool UpdateAttributeSets()
    {
        return std::ranges::all_of(kAttributes, [&](const Attribute& attribute) {
            // A deleted entry has no attributes, so every one that the stored version had is
            // switched off.
            const bool holds = next_ && attribute.holds(*next_);
            return holds == (stored_ && attribute.holds(*stored_)) ||
                   SetBitIn(attribute.set, holds, attribute.location);
        });
    }

    bool UpdateOutgoingList()
    {
        const MemberSet nobody;
        if (!next_)
            return UpdateTable(kOutgoingSets, OwnerOf(*stored_).bytes, nobody.bytes, kOutgoingLocation);
        // The owner's bit is passed as new even if the entry is on the list already, because
        // PutBit leaves a bit alone that is right. An entry that does not join is not removed
        // either; only a deletion clears the bit.
        return !JoinsOutgoingList(stored_, *next_) ||
               UpdateTable(kOutgoingSets, nobody.bytes, OwnerOf(*next_).bytes, kOutgoingLocation);
    }

    static MemberSet OwnerOf(const EntryBuffers& entry)
    {
        return MemberSet::Of({MemberBit(entry.header.Owner())});
    }

    TDatabaseSession& session_;
    RecordId record_;
    const EntryBuffers* stored_;
    const EntryBuffers* next_;
    TUndoLog& undo_;
    EntryWhoCatBlock before_;
    EntryWhoCatBlock after_;
};

enum class BitWas { AlreadySo, Changed };

std::optional<BitWas> PutBit(TDatabase& database, RecordId record, RecordId entry, bool on)
{
    // The lock is taken for modifying from the start, so that no other workstation can change the
    // set between the reading and the writing.
    auto set = ReadEntrySet(database, record, LockType::Modify);
    if (!set)
        return std::nullopt;
    if (set->Has(entry) == on) {
        // Nothing is written on this path, so the lock has to be released by hand.
        UnlockRecordIfHeld(database, Mapper::Misc, record);
        return BitWas::AlreadySo;
    }
    set->Set(entry, on);
    return WriteEntrySet(database, record, *set) ? std::optional(BitWas::Changed) : std::nullopt;
}

}  // namespace

MemberSet AnsweredAndKept(const EntryBuffers* entry)
{
    // Only a message has a history; a missing version or another type gives nobody.
    return entry && IsMessage(*entry) ? entry->whoCat.read & entry->whoCat.kept : MemberSet{};
}

void NormalizeRights(TDatabaseSession& session, EntryBuffers& entry)
{
    Audience& viewers = entry.whoCat.viewers;
    Audience& modifiers = entry.whoCat.modifiers;
    const MemberNumber owner = entry.header.Owner();
    // Single names add nothing when everyone may modify, and the public member is not listed as an
    // owner, so both audiences are emptied.
    if (owner == kPublicMember || entry.header.rights.Has(Right::EveryoneModifies)) {
        viewers = modifiers = {};
        return;
    }

    // A group that we do not know may be newer than our copy of the list. When in doubt it stays.
    const auto existing = [&] { return session.lists.Existing().assignees.sharedGroups; };
    const TKeepError keep;
    if (!existing().Contains(viewers.groups | modifiers.groups) &&
        WhoCatLoadLists(session, WhoCatKind::SharedAssigneeGroups, LockType::Read)) {
        viewers.groups &= existing();
        modifiers.groups &= existing();
    }
    // Owner 3 with modifiers {5} gives {3, 5}. He joins the viewers only where these are listed
    // one by one.
    modifiers.members.Add(owner);
    if (!entry.header.rights.Has(Right::EveryoneViews))
        viewers.members.Add(owner);
}

bool UpdateUserChangeMaps(TDatabaseSession& session, RecordId record, const EntryBuffers* stored,
                          const EntryBuffers* next, SaveMode mode, TUndoLog& undo)
{
    TSetUpdate update(session, record, stored, next, undo);
    return update.Run() && (!next || mode == SaveMode::Translation || update.UpdateDefaultResults());
}

bool SetUserEntryBit(TDatabase& database, RecordId set, RecordId entry, bool on, TUndoLog& undo)
{
    const auto result = PutBit(database, set, entry, on);
    // Only a real change is logged. Undoing a bit that was already right would turn it against
    // what was stored before. The step calls PutBit itself, so it adds nothing to the log while
    // that is played back.
    if (result == BitWas::Changed)
        undo.Add([&database, set, entry, on] { PutBit(database, set, entry, !on); });
    return result.has_value();
}

bool ClearMemberListBit(TDatabaseSession& session, RecordId entry, const SetTablePlace& table,
                        MemberNumber member, TUndoLog& undo)
{
    const auto sets = ReadSetTable(session.engine, table, LockType::Read);
    if (!sets)
        return false;
    const auto set = sets->SetOf(MemberBit(member));
    // A member without a set has no bit to clear, which counts as done.
    return !set || SetUserEntryBit(session.engine, *set, entry, false, undo);
}

}  // namespace qv
