/*
 * Builds the records a new member needs and enters him in the users table as the last step. The
 * stages run as one chain in which the first failure stops the rest; then the undo log reverses
 * changes to shared tables and the allocated records are deleted. Record numbers gather in member_
 * on the way. For the saving of lists and record, member_ takes the place of the session's own
 * member, so that the list functions work for the newcomer.
 */
#include "users/MemberCreation.h"

#include "entries/DatabaseSession.h"
#include "entries/people/Descriptions.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/Scoped.h"
#include "users/MemberAssignee.h"

namespace qv {

namespace {

// Each of these tables holds one word per member, indexed by member number, which names that
// member's set. SetUpMember fills in all five; Public gets none.
constexpr SetTablePlace kPerMemberTables[] = {kViewMemberSets, kModifyMemberSets, kIncomingSets, kHistorySets,
                                              kOutgoingSets};
constexpr WhoCatKind kPersonalNameKinds[] = {WhoCatKind::PersonalCategoryNames,
                                             WhoCatKind::PersonalAssigneeNames};

/// The first personal assignee of a single-user database.
constexpr char kSelfName[] = "Self";
constexpr int kSelfAssignee = 0;

/// Gives the word that the member had before. The Supervisor, who comes first, starts the table.
std::optional<ShortId> ExchangeTableWord(TDatabase& database, const SetTablePlace& place, MemberNumber member,
                                         ShortId word)
{
    auto table = ReadSetTable(database, place, LockType::Modify);
    if (!table)
        return std::nullopt;
    // The reset has to come before the exchange below, or it would wipe the word just stored. For
    // any other member a table that was written before keeps its words.
    if (member == kSupervisorMember)
        table->Reset(kNoShortId);
    else if (!table->WasWritten())
        table->Reset(0);
    const ShortId earlier = std::exchange(table->words[member], word);
    if (!WriteSetTable(database, *table))
        return std::nullopt;
    return earlier;
}

// One attempt at creating one member. The undo entries capture `this`, so the object must stay in
// place until Run has committed or rolled back. It refers to the session, table and request
// without owning them.
class TMemberCreation {
public:
    TMemberCreation(TDatabaseSession& session, UsersTable& table, UserSetupRecord& request)
        : session_(session), database_(session.engine), table_(table), request_(request)
    {
        member_.loginName.AssignCut(std::string_view(request.loginName).substr(0, kLoginNameLength));
        member_.slot = static_cast<std::uint16_t>(request.slot);
    }

    bool Run()
    {
        // The order matters. The assignee comes first because its number becomes the member
        // number; Public and the Supervisor have fixed numbers and skip that step. Records must be
        // allocated before anything stores their numbers, and the set-up must fix member_.number
        // and the defaults before the member record is saved. The users table is last, so that it
        // never names a member whose records are unfinished.
        const bool done = (IsReserved() || AddSharedAssigneeForMember(session_, table_, request_, undo_)) &&
                          AllocateRecords() &&
                          SaveUsageCounters(database_, member_.usageCounters, UsageCounters::Fresh()) &&
                          (IsPublic() ? SetUpPublic() : SetUpMember()) && WriteItemTables() &&
                          WriteListsAndRecord() && EnterInUsersTable();
        if (done) {
            undo_.Commit();
        } else {
            // Rolling back comes first, because an undo entry may strike a set from allocated_
            // that a table still names. FreeRecords then deletes what is left.
            undo_.RollBack();
            FreeRecords();
        }
        return done;
    }

private:
    bool IsPublic() const { return request_.slot == kPublicSlot; }
    bool IsSupervisor() const { return request_.slot == kSupervisorSlot; }
    bool IsReserved() const { return IsPublic() || IsSupervisor(); }

    bool Allocate(RecordTypeCode type, ShortId& number)
    {
        const auto record = AllocateRecord(database_, type, {.flagged = type == RecordTypeCode::EntryBitmap});
        if (!record)
            return false;
        // Noted at once, so that no later step has to clean up after itself: whatever fails,
        // FreeRecords finds the record here.
        allocated_.push_back(*record);
        number = static_cast<ShortId>(*record);
        return true;
    }

    bool AllocateSet(ShortId& number) { return Allocate(RecordTypeCode::EntryBitmap, number); }

    // `type` selects which of a kind's record types to allocate, the list's or the table's. The
    // numbers are stored in the order in which KindsIn yields the kinds, and the array has room
    // for four, so kPersonalKinds must not grow beyond that.
    bool AllocateForLists(RecordTypeCode WhoCatTraits::*type, std::array<ShortId, 4>& numbers)
    {
        auto number = numbers.begin();
        return std::ranges::all_of(KindsIn(kPersonalKinds), [&](WhoCatKind kind) {
            return Allocate(TraitsOf(kind).*type, *number++);
        });
    }

    bool AllocateRecords()
    {
        return Allocate(RecordTypeCode::MemberRecord, member_.record) &&
               AllocateSet(member_.personalCategorySet) && AllocateSet(member_.defaultAssigneeResult) &&
               AllocateSet(member_.spareSet390) && AllocateSet(member_.defaultCategoryResult) &&
               AllocateSet(member_.spareSet394) &&
               Allocate(RecordTypeCode::UsageCounters, member_.usageCounters) &&
               AllocateForLists(&WhoCatTraits::type, member_.personalLists) &&
               AllocateForLists(&WhoCatTraits::tableType, member_.personalTables) &&
               AllocateSet(member_.spareSet414);
    }

    void FreeRecords()
    {
        const TKeepError keep;
        for (const RecordId record : allocated_)
            DeleteRecord(database_, Mapper::Misc, record);
    }

    void SetDefaultAssignee(WhoCatItem item)
    {
        WhoCatSetBit(member_.defaultSearch, item);
        WhoCatSetBit(member_.defaultAssignment, item);
    }

    /// The names that a new database starts with have fixed numbers.
    bool AddReservedName(WhoCatRequest name, int number)
    {
        name.skipRights = true;
        const WhoCatResult result = WhoCatFindOrAdd(session_, name);
        if (result.outcome == AddOutcome::Failed)
            return false;
        // It does not matter whether the name was added or already there, only that it has the
        // expected number. Self must be item 0, for example; item 1, or an outcome without an
        // item, is reported as corruption.
        return (result.HasItem() && result.item == WhoCatItem{name.kind, number}) ||
               Fail(Error::InternalCorruption);
    }

    // Used for the Supervisor and for Public. member_.number must be set by then, since the
    // expected assignee number is derived from it. Only the Supervisor's name is added as a
    // member's.
    bool AddOwnReservedName()
    {
        return AddReservedName({.kind = WhoCatKind::SharedAssigneeNames,
                                .name = request_.displayName,
                                .description = request_.fullName,
                                .asMember = IsSupervisor()},
                               MemberBit(member_.number));
    }

    bool SetUpPublic()
    {
        member_.number = kPublicMember;
        if (!session_.header.IsNetworkDatabase()) {
            SetDefaultAssignee({WhoCatKind::PersonalAssigneeNames, kSelfAssignee});
            return true;
        }
        // In a network database Public's default is the shared assignee, and the counter for it is
        // raised to match. The personal default of a single-user database, above, leaves these
        // counters alone.
        SetDefaultAssignee({WhoCatKind::SharedAssigneeNames, kPublicAssignee});
        auto counters = ReadDefaultAssignmentCounters(database_, LockType::Modify);
        if (!counters)
            return false;
        ++counters->assigneeNames[kPublicAssignee];
        return WriteDefaultAssignmentCounters(database_, *counters);
    }

    bool SetUpMember()
    {
        // An ordinary member has the number of his shared assignee, which
        // AddSharedAssigneeForMember left in the request. If that was assignee 7, he is member 7,
        // and his sets go into word 7 of the per-member tables.
        member_.number = IsSupervisor() ? kSupervisorMember : request_.memberNumber;
        SetDefaultAssignee({WhoCatKind::SharedAssigneeNames, member_.number});
        return (!IsSupervisor() || AddOwnReservedName()) &&
               std::ranges::all_of(kPerMemberTables, [this](const auto& place) { return GiveSet(place); });
    }

    bool GiveSet(const SetTablePlace& place)
    {
        ShortId set = 0;
        if (!AllocateSet(set))
            return false;
        const auto earlier = ExchangeTableWord(database_, place, member_.number, set);
        if (!earlier)
            return false;
        // Puts the earlier word back. The set itself is not deleted here, since it is in
        // allocated_ and FreeRecords takes care of it.
        undo_.Add([this, place, set, earlier] {
            // Better to waste the set than to leave the table naming a freed record.
            if (!ExchangeTableWord(database_, place, member_.number, *earlier))
                std::erase(allocated_, set);
        });
        return true;
    }

    bool WriteItemTables()
    {
        return std::ranges::all_of(kPersonalNameKinds, [this](WhoCatKind kind) {
            SetTable table{member_.ItemTable(kind), {}};
            table.Reset(0);
            return WriteSetTable(database_, table);
        });
    }

    // Writes to session_.lists, so it may only run while WriteListsAndRecord has the new member's
    // empty lists there. Otherwise the current member's lists would get the block.
    bool GiveDescriptionBlock(WhoCatKind kind)
    {
        ShortId block = 0;
        if (!Allocate(RecordTypeCode::DescriptionBlock, block))
            return false;
        session_.lists[kind].SetDescriptionBlock(0, block);
        return WriteDescriptionBlock(database_, block, {});
    }

    bool AddPublicsNames()
    {
        return AddOwnReservedName() &&
               (session_.header.IsNetworkDatabase() ||
                AddReservedName({.kind = WhoCatKind::PersonalAssigneeNames, .name = kSelfName},
                                kSelfAssignee));
    }

    /// The session stands in for the new member meanwhile. The views must not learn of his empty lists: they
    /// would drop the current member's personal items from their searches.
    bool WriteListsAndRecord()
    {
        // Declared before the guard that installs it, so that it is destroyed after the guard has
        // put the real views back.
        TViews noViews;
        const TScopedValue views(session_.services.views, &noViews);
        const TScopedValue member(session_.member, member_);
        // Assigns the lists to themselves, only to have them restored at the end of the scope.
        // Clear then empties the personal kinds and leaves the shared ones in place.
        const TScopedValue lists(session_.lists, session_.lists);
        session_.lists.Clear(kPersonalKinds);

        // The description blocks come first so that the lists are saved with their numbers. The
        // member record follows when everything else has succeeded.
        return std::ranges::all_of(kPersonalNameKinds,
                                   [this](WhoCatKind kind) { return GiveDescriptionBlock(kind); }) &&
               WhoCatSaveLists(session_, kPersonalKinds) && (!IsPublic() || AddPublicsNames()) &&
               SaveMemberRecord(session_);
    }

    bool EnterInUsersTable()
    {
        // For Public and the Supervisor this is where the request learns the number; for others it
        // is unchanged.
        request_.memberNumber = member_.number;
        table_.Add(request_.slot, request_.loginName, request_.userId, member_.number, member_.record);
        return WriteUsersTable(database_, table_);
    }

    TDatabaseSession& session_;
    TDatabase& database_;
    UsersTable& table_;
    UserSetupRecord& request_;
    MemberRecord member_;
    std::vector<RecordId> allocated_;
    TUndoLog undo_;
};

}  // namespace

// The table is taken by value, so the caller's copy does not show the new member, whether or not
// the attempt succeeds.
bool CreateMemberRecords(TDatabaseSession& session, UsersTable table, UserSetupRecord& request)
{
    if (!TMemberCreation(session, table, request).Run())
        return false;
    FillDefaultSearch(session);
    return true;
}

}  // namespace qv
