#pragma once

#include "storage/Flags.h"
#include "storage/Password.h"
#include "storage/StoredDirectory.h"
#include "storage/storfmgr/RecordLocks.h"

#include <cstdint>
#include <optional>

namespace qv {

class TUserDefFile;

enum class DatabaseOption : std::uint8_t {
    NonMembersView = 0x01,    ///< public entries
    NonMembersModify = 0x02,  ///< and add public entries
    Network = 0x04,
    InUseWithoutLocks = 0x20,  ///< somebody has it open on a file system that has no byte-range locks
};

/// What everyone may do with a new entry.
enum class DefaultRights : std::uint8_t { Private = 0, Viewable = 1, Modifiable = 3 };

/// What a database says about itself.
struct DatabaseHeader {
    static constexpr std::size_t kStoredSize = 314;
    static constexpr std::int32_t kUnboundSystem = -1;
    static constexpr std::uint16_t kEveryoneManages = 2046;

    /// These two go stale when the files are moved, so opening goes by where it found the files.
    StoredDirectory directory;
    StoredBaseName name;  ///< empty: no database

    StoredPassword password;
    std::uint16_t quarterStart = 101;  ///< the first quarter's first day, as month * 100 + day
    std::uint32_t databaseId = 0;      ///< names the database in notices and alarms
    std::int32_t systemId = kUnboundSystem;
    StoredDirectory systemDirectory;        ///< of the user-definition file with that id
    TerminatedText<128> systemNetworkName;  ///< the share behind its drive letter, on systems that have those
    std::uint16_t manager = 0;              ///< a member number, or kEveryoneManages
    std::uint16_t managerUser = 0;          ///< the manager's slot in the user name table
    Flags<DatabaseOption> options;
    std::uint8_t reserved = 0;

    /// In ANSI.
    std::string Name() const;
    void SetName(std::string_view ansiName);

    /// What OpenDatabaseFiles takes.
    std::string FilesPath() const { return NamedPath(directory.View(), Name()); }

    bool IsNetworkDatabase() const { return !name.IsEmpty() && options.Has(DatabaseOption::Network); }

    /// Kept among the options.
    DefaultRights GetDefaultRights() const;
    void SetDefaultRights(DefaultRights rights);

    void Fields(auto& io)
    {
        io(directory, name, password, quarterStart, databaseId, systemId, systemDirectory, systemNetworkName,
           manager, managerUser, options, reserved);
    }
};

/// The number of a day, above the low 19 bits of the ticks since midnight.
std::uint32_t WithTickStamp(std::uint32_t day);

/// The id for a database that is created now.
std::uint32_t MakeDatabaseId();

/// A write or modify lock stays with the caller only when the read succeeds. A record of another length is
/// Error::FileCorrupted.
std::optional<DatabaseHeader> ReadDatabaseHeader(TDatabase& database, LockType lock);

/// Ends the modify lock under which the header was read.
[[nodiscard]] bool WriteDatabaseHeader(TDatabase& database, const DatabaseHeader& header);

/// Names the file's directory as the system directory. Refuses one that is too long, as AssignDirectory does.
[[nodiscard]] bool SetSystemDirectory(DatabaseHeader& header, const TUserDefFile& file);

}  // namespace qv
