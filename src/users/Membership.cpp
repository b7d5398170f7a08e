/*
 * Decides under which slot of the users table the current user works, and loads that member's
 * record. The user is taken from gStatusBlock, so a login must have filled it first. FindSlot
 * applies the database's admission rules, and TSlotSearch matches name and id and repairs an entry
 * where only one of them fits. LoadCurrentMember then follows the slot to the member record and
 * sets the globals that IsDatabaseManager goes by.
 */
#include "users/Membership.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/userdef/UserProfile.h"
#include "users/StatusBlock.h"

namespace qv {

namespace {

void ShowDatabaseMessage(const TDatabaseSession& session, StringId text)
{
    const DatabaseHeader& header = session.header;
    // The text receives three strings in this order: login name, directory, database name. A new
    // message used here has to fit that.
    ShowMessage(Printf(LoadString(text), gStatusBlock.loginName.c_str(),
                       Utf8ToAnsi(header.directory.View()).c_str(), header.Name().c_str()),
                Severity::Notice, kProgramCaption);
}

/// Looks for the current user among the members who are not deleted.
class TSlotSearch {
public:
    TSlotSearch(UsersTable& table, TDatabaseSession& session) : table_(table), session_(session) {}

    /// False when the table had to be mended and could not be.
    bool Run()
    {
        // A name that this system does not know proves nothing, whoever bore it once.
        if (gStatusBlock.userId == kNoUserId)
            return true;
        Search();
        return !NeedsMending() || Mend();
    }

    std::optional<int> Slot() const { return slot_; }

private:
    bool HasName(int slot) const { return table_.HasName(slot, gStatusBlock.loginName); }
    bool HasId(int slot) const { return table_.UserId(slot) == gStatusBlock.userId; }

    /// The ids of another system mean nothing here, and must not be stored.
    bool NeedsMending() const
    {
        return slot_ && !session_.systemFallback && !(HasName(*slot_) && HasId(*slot_));
    }

    /// A name can pass from one user to another and an id cannot, so the id counts for more.
    int Likeness(int slot) const
    {
        // Both matching gives 3, the id alone 2, the name alone 1. A slot with the user's id
        // therefore beats one that only has his name. Under systemFallback ids are ignored and 1
        // is the most a slot can reach.
        return (!session_.systemFallback && HasId(slot) ? 2 : 0) + (HasName(slot) ? 1 : 0);
    }

    void Search()
    {
        slot_.reset();
        int best = 0;
        for (int slot = 0; slot < kUserSlots; ++slot) {
            // Slots without any match never count, since best starts at 0. Of equal slots the
            // lowest wins, and a deleted one does not raise best, so it cannot hide a weaker match
            // that is still a member.
            if (const int likeness = Likeness(slot); likeness > best && !table_.IsDeleted(slot)) {
                best = likeness;
                slot_ = slot;
            }
        }
    }

    bool Mend()
    {
        const TRecordLock lock(session_.engine, Mapper::Misc, misc::kUsersTable, LockType::Modify);
        // The caller's table was read before this lock was taken and may be out of date. Writing
        // it back could undo another workstation's change, so the table is read afresh and
        // searched again; the entry may turn out to be mended already, or gone.
        const auto current = lock ? ReadUsersTable(session_.engine, LockType::None) : std::nullopt;
        if (!current)
            return false;
        table_ = *current;
        Search();
        if (!NeedsMending())
            return true;

        // Search accepts a slot only if the name or the id matches, and NeedsMending rules out
        // both, so exactly one is wrong here. The one that matches stays and the other is
        // overwritten.
        if (HasName(*slot_))
            table_.SetUserId(*slot_, gStatusBlock.userId);
        else
            table_.Rename(*slot_, gStatusBlock.loginName);
        return WriteUsersTable(session_.engine, table_);
    }

    UsersTable& table_;
    TDatabaseSession& session_;
    std::optional<int> slot_;
};

std::optional<int> FindSlot(UsersTable& table, TDatabaseSession& session, Admission admission)
{
    if (!session.header.IsNetworkDatabase())
        return kPublicSlot;
    const bool admitsPublic = session.header.options.Has(DatabaseOption::NonMembersView);
    if (gStatusBlock.loginName.empty())
        return admitsPublic ? std::optional(kPublicSlot) : RefuseNonMember(session);

    TSlotSearch search(table, session);
    if (!search.Run())
        return std::nullopt;
    // Public's slot can mean that nobody was found or that the user was found in that very slot.
    // The notice about limited viewing below is only for the first case, which is why it asks
    // search.Slot() again.
    const int slot = search.Slot().value_or(kPublicSlot);
    if (slot != kPublicSlot || admission == Admission::Quiet)
        return slot;

    if (!admitsPublic)
        return RefuseNonMember(session);
    if (!search.Slot())
        ShowDatabaseMessage(session, StringId::NotMemberViewingLimited);
    return kPublicSlot;
}

}  // namespace

std::optional<int> CheckMembership(UsersTable& table, TDatabaseSession& session, Admission admission)
{
    const auto slot = FindSlot(table, session, admission);
    if (slot)
        session.services.frame->ShowUserName(table.Name(*slot));
    return slot;
}

bool LoadCurrentMember(TDatabaseSession& session, Admission admission)
{
    auto table = ReadUsersTable(session.engine, LockType::Read);
    if (!table)
        return Fail(Error::ReadFailed);
    const auto slot = CheckMembership(*table, session, admission);
    // The search may have replaced or mended the table, so the record number is looked up only
    // now, in the same table that the slot belongs to.
    if (!slot || !LoadMemberRecord(session, table->MemberRecordId(*slot), LockType::Read))
        return false;
    gMemberNumber = session.member.number;
    return true;
}

Failure RefuseNonMember(const TDatabaseSession& session)
{
    ShowDatabaseMessage(session, StringId::NotMemberAccessDenied);
    return Fail(Error::AccessFailure);
}

bool IsDatabaseManager(const TDatabaseSession& session)
{
    const DatabaseHeader& header = session.header;
    // gUserNumber is a slot in the user's system, while header.manager is compared with a member
    // number of this database. The two must not be mixed. In a single-user database everyone
    // counts as manager.
    return gUserNumber == kSupervisorSlot || header.manager == gMemberNumber || !header.IsNetworkDatabase() ||
           header.manager == DatabaseHeader::kEveryoneManages;
}

}  // namespace qv
