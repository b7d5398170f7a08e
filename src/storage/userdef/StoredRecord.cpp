/*
 * Connects a user's record parts to the file that holds them: it checks the user, finds the part's
 * place and passes the bytes on. Failures come back through ErrorCode, which is turned into one or
 * two reports with location numbers. RecentPaths has its own numbers for opening and for the
 * transfer.
 */
#include "storage/userdef/StoredRecord.h"

#include "storage/Messages.h"
#include "storage/userdef/FileLayout.h"
#include "storage/userdef/UserProfile.h"

namespace qv {

namespace {

enum class Location {
    NoSuchUser = 1281,
    ShortRead = 1314,
    ShortWrite = 1321,
    Open = 1570,
    Transfer = 1594,
    OpenForRecentPaths = 1756,
    TransferOfRecentPaths = 1799,
};

Failure Report(Error error, Location location)
{
    ErrorCode = error;
    return ReportFailure(kDataIntegrityError, static_cast<int>(location), Module::StoredRecords);
}

bool Exists(SystemUser user)
{
    return user.file != nullptr && IsUserSlot(user.slot);
}

/// Reports the cause and then the transfer that it spoilt, which ends with the code `outcome`.
Failure ReportTransfer(SystemUser user, UserPart part, Error outcome)
{
    const bool recentPaths = part == UserPart::RecentPaths;
    // This test comes first because no transfer was tried for a missing user, so ErrorCode may
    // still hold an older failure. Reading RecentPaths from a bad slot reports InternalCorruption
    // at 1281, then ReadFailed at 1799.
    if (!Exists(user))
        Report(Error::InternalCorruption, Location::NoSuchUser);
    else if (ErrorCode == Error::LockFailed || ErrorCode == Error::UnlockFailed)
        return {};
    else if (ErrorCode == Error::OpenFailed)
        return Report(Error::OpenFailed, recentPaths ? Location::OpenForRecentPaths : Location::Open);
    else
        Report(Error::ReadFailed, outcome == Error::ReadFailed ? Location::ShortRead : Location::ShortWrite);
    // Reported last so that ErrorCode ends as the outcome and not as the cause.
    return Report(outcome, recentPaths ? Location::TransferOfRecentPaths : Location::Transfer);
}

}  // namespace

SystemUser CurrentUser()
{
    return {gUserProfile.userDefFile, gUserNumber};
}

bool ReadUserPart(SystemUser user, UserPart part, ByteSpan bytes, ReadLock lock)
{
    if (Exists(user) && user.file->ReadSection(userdef::PlaceOf(user.slot, part), bytes, lock))
        return true;
    return ReportTransfer(user, part, Error::ReadFailed);
}

bool WriteUserPart(SystemUser user, UserPart part, ByteView bytes, AfterWrite after)
{
    if (Exists(user) && user.file->WriteSection(userdef::PlaceOf(user.slot, part), bytes, after))
        return true;
    return ReportTransfer(user, part, Error::WriteFailed);
}

void UnlockUserPart(SystemUser user, UserPart part)
{
    // A missing user can hold no lock, so nothing is done or reported.
    if (Exists(user))
        user.file->UnlockSection(userdef::PlaceOf(user.slot, part));
}

}  // namespace qv
