/*
 * Edits the options in a database's header record while its modify lock is held, from Open until
 * Commit or Cancel. Two copies stand behind the session's header: saved_ is what the session had
 * before Open and what Cancel puts back, stored_ is what the file holds and what Commit writes.
 * The session's own directory and name therefore do not reach the file. The free functions
 * translate between header fields and the choices of a dialog page, and turn values out of range
 * into the first choice.
 */
#include "session/setup/DatabaseOptions.h"

#include "entries/DatabaseSession.h"
#include "session/DatabaseMenus.h"
#include "storage/storfmgr/RecordTypes.h"
#include "storage/userdef/UserNameTable.h"
#include "users/Membership.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kMonths = 12;
constexpr int kQuarterStartDays = 28;  ///< every month has them
constexpr int kMonthFactor = 100;

constexpr Flags<DatabaseOption> kPublicAccessBits{DatabaseOption::NonMembersView,
                                                  DatabaseOption::NonMembersModify};

/// Where the session found the files and their system: neither comes from the stored copy.
void KeepLocation(DatabaseHeader& header, const DatabaseHeader& session)
{
    header.directory = session.directory;
    header.name = session.name;
    header.systemDirectory = session.systemDirectory;
    header.systemNetworkName = session.systemNetworkName;
}

/// What the dialog changes, and nothing else.
void TakeEdits(DatabaseHeader& header, const DatabaseHeader& form)
{
    header.password = form.password;
    header.quarterStart = form.quarterStart;
    // Goes through the access level, so that the two non-member bits change and the header's other
    // options stay as they are.
    SetPublicAccess(header, GetPublicAccess(form));
    header.SetDefaultRights(form.GetDefaultRights());
    header.manager = form.manager;
    header.managerUser = form.managerUser;
}

}  // namespace

PublicAccess GetPublicAccess(const DatabaseHeader& header)
{
    // Tested first because modifying includes viewing: a header with the modify bit alone still
    // counts as AddModifyView.
    if (header.options.Has(DatabaseOption::NonMembersModify))
        return PublicAccess::AddModifyView;
    return header.options.Has(DatabaseOption::NonMembersView) ? PublicAccess::View : PublicAccess::None;
}

void SetPublicAccess(DatabaseHeader& header, PublicAccess access)
{
    // Both bits go first, so that stepping down from AddModifyView to View leaves no modify bit
    // behind.
    header.options.Clear(kPublicAccessBits);
    if (access == PublicAccess::View)
        header.options.Set(DatabaseOption::NonMembersView);
    else if (access == PublicAccess::AddModifyView)
        header.options.Set(kPublicAccessBits);
}

int QuarterStartMonth(std::uint16_t quarterStart)
{
    // 415 gives 415 / 100 - 1 = 3, the fourth month. A stored 0 gives -1 and so falls back to 0.
    const int month = quarterStart / kMonthFactor - 1;
    return month >= 0 && month < kMonths ? month : 0;
}

int QuarterStartDay(std::uint16_t quarterStart)
{
    // 415 gives 15 - 1 = 14. A stored day of 29 to 31 gives 28 or more and falls back to the
    // first.
    const int day = quarterStart % kMonthFactor - 1;
    return day >= 0 && day < kQuarterStartDays ? day : 0;
}

std::uint16_t MakeQuarterStart(int month, int day)
{
    if (month < 0 || month >= kMonths)
        month = 0;
    if (day < 0 || day >= kQuarterStartDays)
        day = 0;
    // Month 3 and day 14 give 4 * 100 + 14 + 1 = 415. The largest result is 1228, so the cast
    // loses nothing.
    return static_cast<std::uint16_t>((month + 1) * kMonthFactor + day + 1);
}

TDatabaseOptionsSetup::TDatabaseOptionsSetup() : TDatabaseOptionsSetup(gDatabase) {}

TDatabaseOptionsSetup::TDatabaseOptionsSetup(TDatabaseSession& session)
    : session_(session), saved_(session.header), stored_(session.header)
{
}

// A setup that is dropped without Commit must not leave the record locked or the refreshed header
// in the session.
TDatabaseOptionsSetup::~TDatabaseOptionsSetup()
{
    if (holding_)
        Cancel();
}

SetupOpening TDatabaseOptionsSetup::Open()
{
    if (!session_.isOpen || !IsDatabaseManager(session_)) {
        ErrorCode = Error::AccessFailure;
        return SetupOpening::Failed;
    }
    std::optional<DatabaseHeader> stored;
    {
        const TSetupLockMode fewTries;
        stored = ReadDatabaseHeader(session_.engine, LockType::Modify);
    }
    if (!stored)
        return RefuseOpening();
    holding_ = true;
    stored_ = *stored;
    // Taken before the session's header is overwritten below: Cancel needs the earlier state, and
    // KeepLocation the session's own location.
    saved_ = session_.header;
    DatabaseHeader refreshed = stored_;
    KeepLocation(refreshed, saved_);
    session_.header = refreshed;
    return SetupOpening::Opened;
}

const DatabaseHeader& TDatabaseOptionsSetup::Form() const
{
    return session_.header;
}

bool TDatabaseOptionsSetup::HasMembershipPages() const
{
    return session_.header.IsNetworkDatabase() && !session_.systemFallback;
}

std::string TDatabaseOptionsSetup::ManagerName() const
{
    const TKeepError keep;
    TUserNameTable table;
    if (!table.Read(session_.systemFile))
        return {};
    return table.Name(session_.header.managerUser);
}

bool TDatabaseOptionsSetup::Commit(const DatabaseHeader& form)
{
    if (!holding_)
        return false;
    // Cleared at once, so that neither a second Commit nor the destructor's Cancel acts after this
    // one.
    holding_ = false;

    DatabaseHeader& header = session_.header;
    TakeEdits(header, form);
    // The new quarter start is already in the session's header when the series are rebuilt. A
    // failure there does not fail the commit: the error is cleared, the old value returns and the
    // other edits are still written.
    if (header.quarterStart != stored_.quarterStart && !session_.repeatTable.RebuildQuarterlyRanges()) {
        ErrorCode = Error::None;
        header.quarterStart = stored_.quarterStart;
    }

    // Taken from the session's header and not from the form, so that a quarter start put back
    // above is also the one written.
    TakeEdits(stored_, header);
    const bool written = WriteDatabaseHeader(session_.engine, stored_);
    if (!written)
        UnlockRecordIfHeld(session_.engine, Mapper::Misc, misc::kDatabaseHeader);
    UpdateDatabaseMenus(session_);
    return written;
}

void TDatabaseOptionsSetup::Cancel()
{
    if (!holding_)
        return;
    holding_ = false;
    UnlockRecordIfHeld(session_.engine, Mapper::Misc, misc::kDatabaseHeader);
    session_.header = saved_;
}

}  // namespace qv
