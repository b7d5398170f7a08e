#pragma once

#include "storage/StoredDirectory.h"
#include "storage/userdef/StoredRecord.h"

#include <string>
#include <vector>

namespace qv {

struct RecentDatabase {
    std::string directory;
    std::string name;  ///< in ANSI

    bool operator==(const RecentDatabase&) const = default;
};

/// The databases that a user opened last, and the directory that he last used on each drive.
class RecentPathsData {
public:
    static constexpr std::size_t kStoredSize = 1296;

    /// The most recent first, up to the first entry that lacks its directory or its name.
    std::vector<RecentDatabase> RecentDatabases() const;

    /// Makes it the first of at most seven. Names are compared without regard to case, directories exactly.
    /// A directory that is too long is refused, as AssignDirectory does.
    [[nodiscard]] bool AddRecentDatabase(std::string_view directory, std::string_view name);

    /// Forgets the databases whose main store is gone.
    void PruneRecentDatabases();

    /// Ends in '/'; empty when the drive is not remembered.
    std::string GetDriveDirectory(char letter) const;

    /// A ninth drive is not remembered. That is no failure; a directory that is too long is.
    [[nodiscard]] bool SetDriveDirectory(std::string_view directory, char letter);

    void Fields(auto& io) { io(directories_, names_, driveDirectories_, driveLetters_); }

private:
    static constexpr std::size_t kSlots = 8;

    RecentDatabase DatabaseAt(std::size_t slot) const;
    void RemoveDatabase(std::size_t slot);

    std::array<StoredDirectory, kSlots> directories_;
    std::array<StoredBaseName, kSlots> names_;
    std::array<StoredDirectory, kSlots> driveDirectories_;
    std::array<char, kSlots> driveLetters_{};  ///< upper case; 0 marks a free slot
};

struct TRecentPathsRecord : TStoredRecord<RecentPathsData, UserPart::RecentPaths> {
    /// Start-up looks for the list in the workstation's own user-definition file. So the current user's list
    /// is written there too while he works in another system, unless he does so as a proxy.
    [[nodiscard]] bool Write(AfterWrite after = AfterWrite::Release, SystemUser user = CurrentUser()) const;
};

}  // namespace qv
