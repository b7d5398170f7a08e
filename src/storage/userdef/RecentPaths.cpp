/*
 * Keeps two small tables inside one stored record: recently opened databases, packed from slot 0,
 * and the last directory per drive, looked up by letter. Directories and names lie in parallel
 * arrays, so each move is made in both. Changes stay in memory until Write, which may store the
 * record a second time in the workstation's own file.
 */
#include "storage/userdef/RecentPaths.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"

#include <algorithm>

namespace qv {

namespace {

// The null test must come before IsSameSystem, which dereferences the workstation file. When both
// files belong to one system, a second write is not needed.
bool NeedsWorkstationCopy(SystemUser user)
{
    const TUserDefFile* own = gUserProfile.workstationFile;
    const bool isCurrent = user.file == gUserProfile.userDefFile && user.slot == gUserNumber;
    return isCurrent && !gProxySession && own != nullptr && !IsSameSystem(*own, *user.file);
}

bool WriteWorkstationCopy(const TRecentPathsRecord::TStoredRecord& record)
{
    constexpr int kOpenLocation = 1843;

    const SystemUser user{gUserProfile.workstationFile, gUserProfile.workstationUser};
    // The file is opened here, not by the transfers, because a transfer that opens the file also
    // closes it, and closing drops the modify lock between the read and the write. It is closed
    // again only if it was closed before.
    const bool wasOpen = user.file->IsOpen();
    if (!user.file->Open())
        return ReportFailure(kDataIntegrityError, kOpenLocation, Module::StoredRecords);

    // Reading for a change waits until another workstation has finished one of its own.
    TRecentPathsRecord replaced;
    // The record read is discarded; the read serves to take the lock. Write on the base type is
    // the plain one, so the copy does not trigger another copy.
    const bool written = replaced.Read(ReadLock::Modify, user) && record.Write(AfterWrite::Release, user);
    return (wasOpen || user.file->Close()) && written;
}

}  // namespace

std::vector<RecentDatabase> RecentPathsData::RecentDatabases() const
{
    std::vector<RecentDatabase> databases;
    for (std::size_t slot = 0; slot < kSlots && !directories_[slot].IsEmpty() && !names_[slot].IsEmpty();
         ++slot)
        databases.push_back(DatabaseAt(slot));
    return databases;
}

bool RecentPathsData::AddRecentDatabase(std::string_view directory, std::string_view name)
{
    StoredDirectory storedDirectory;
    if (!AssignDirectory(storedDirectory, directory))
        return false;
    StoredBaseName storedName;
    storedName.AssignCut(AnsiToOem(name));

    const auto isListedIn = [&](std::size_t slot) {
        return directories_[slot] == storedDirectory &&
               StrCmpI(DatabaseAt(slot).name, OemToAnsi(storedName.View())) == 0;
    };
    if (isListedIn(0))
        return true;
    // Runs backwards because a removal moves the later slots down. With A to G listed, adding C
    // removes slot 2 and gives C A B D E F G.
    for (std::size_t slot = kSlots - 1; slot > 0; --slot)
        if (isListedIn(slot))
            RemoveDatabase(slot);

    std::shift_right(directories_.begin(), directories_.end(), 1);
    std::shift_right(names_.begin(), names_.end(), 1);
    directories_.front() = storedDirectory;
    names_.front() = storedName;
    // The last slot is emptied each time, which limits the list to seven: adding H to A to G drops
    // G.
    RemoveDatabase(kSlots - 1);
    return true;
}

void RecentPathsData::PruneRecentDatabases()
{
    // Going from the last slot down means that a removal moves only slots already checked. Entries
    // without a directory go too, which closes gaps that would end RecentDatabases early.
    for (std::size_t slot = kSlots; slot-- > 0;) {
        const auto [directory, name] = DatabaseAt(slot);
        if (directory.empty() || !FileExists(WithExtension(NamedPath(directory, name), FileKind::MainStore)))
            RemoveDatabase(slot);
    }
}

std::string RecentPathsData::GetDriveDirectory(char letter) const
{
    const auto drive = std::ranges::find(driveLetters_, AsciiUpper(letter));
    // A zero letter would otherwise match a free slot.
    if (letter == '\0' || drive == driveLetters_.end())
        return {};
    const std::string directory = driveDirectories_[drive - driveLetters_.begin()].Text();
    return directory.ends_with('/') ? directory : directory + '/';
}

bool RecentPathsData::SetDriveDirectory(std::string_view directory, char letter)
{
    auto drive = std::ranges::find(driveLetters_, AsciiUpper(letter));
    if (drive == driveLetters_.end())
        drive = std::ranges::find(driveLetters_, '\0');
    if (drive == driveLetters_.end())
        return true;
    // The letter is stored only after the directory was accepted, so a refused one does not use up
    // a free slot.
    if (!AssignDirectory(driveDirectories_[drive - driveLetters_.begin()], directory))
        return false;
    *drive = AsciiUpper(letter);
    return true;
}

RecentDatabase RecentPathsData::DatabaseAt(std::size_t slot) const
{
    return {directories_[slot].Text(), OemToAnsi(names_[slot].View())};
}

void RecentPathsData::RemoveDatabase(std::size_t slot)
{
    std::shift_left(directories_.begin() + slot, directories_.end(), 1);
    std::shift_left(names_.begin() + slot, names_.end(), 1);
    directories_.back() = {};
    names_.back() = {};
}

bool TRecentPathsRecord::Write(AfterWrite after, SystemUser user) const
{
    if (!TStoredRecord::Write(after, user))
        return false;
    if (!NeedsWorkstationCopy(user) || WriteWorkstationCopy(*this))
        return true;
    // The user's own record is already written at this point. The lock is released even for
    // AfterWrite::Keep, because the caller sees a failed write.
    Unlock(user);
    return false;
}

}  // namespace qv
