/*
 * Ties the shared dial codes and the system header to their places in the file and to their report
 * locations. Both go through SystemSection; the header also brings the file object's id and
 * sharing flag up to date.
 */
#include "storage/userdef/SystemSections.h"

#include "storage/userdef/FileLayout.h"
#include "storage/userdef/SectionTransfer.h"

namespace qv {

namespace {

constexpr userdef::SystemSection kDialCodes{
    .place = userdef::kSharedDialCodes, .openLocation = 1931, .readLocation = 1963, .writeLocation = 1970};

constexpr userdef::SystemSection kHeader{
    .place = userdef::kSystemHeader, .openLocation = 1769, .readLocation = 1809, .writeLocation = 1817};

bool RefreshSystemId(TUserDefFile& file)
{
    constexpr int kSystemIdLocation = 1777;

    // A closed file reads its id as the transfer opens it.
    return !file.IsOpen() || file.ReadSystemId() || kHeader.Report(kSystemIdLocation);
}

}  // namespace

bool TSharedDialCodes::Read(TUserDefFile& file, ReadLock lock)
{
    return kDialCodes.Read(file, *this, lock);
}

bool TSharedDialCodes::Write(TUserDefFile& file, AfterWrite after) const
{
    return kDialCodes.Write(file, *this, after);
}

void TSharedDialCodes::Unlock(TUserDefFile& file)
{
    file.UnlockSection(kDialCodes.place);
}

bool TSystemHeader::Read(TUserDefFile& file, ReadLock lock)
{
    if (!RefreshSystemId(file) || !kHeader.Read(file, *this, lock))
        return false;
    // Set only after a successful read, so that a failure leaves the file object's flag alone.
    file.shareWithDos = options.Has(SystemOption::ShareWithDos);
    return true;
}

bool TSystemHeader::Write(TUserDefFile& file, AfterWrite after) const
{
    if (!RefreshSystemId(file) || !kHeader.Write(file, *this, after)) {
        // If the id could not be refreshed, no write was tried and the modify lock would stay
        // held. After a failed write it is already released, and releasing it again does nothing.
        Unlock(file);
        return false;
    }
    file.shareWithDos = options.Has(SystemOption::ShareWithDos);
    return true;
}

void TSystemHeader::Unlock(TUserDefFile& file)
{
    file.UnlockSection(kHeader.place);
}

}  // namespace qv
