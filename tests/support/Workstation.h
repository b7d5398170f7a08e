#pragma once

#include "entries/DatabaseSession.h"

#include <string>
#include <vector>

// Free of GoogleTest, so that the benchmarks can use it too.

namespace qv {

/// A Wednesday, at nine in the morning.
inline constexpr PackedDateTime kTestNow{2031, 3, 12, 9 * kMinutesPerHour};

/// Stops the clock and gNow at this time.
void SetNow(PackedDateTime now);

/// What start-up does for the program: one user at work on gDatabase, at kTestNow. The system lives in the
/// directory's User/, and the database TEST in the directory itself. Its end resets the program-wide state.
class TWorkstation {
public:
    static constexpr char kDatabaseName[] = "TEST";

    /// The directory ends in '/'. It may hold the files of an earlier run, for OpenAs.
    explicit TWorkstation(std::string directory);
    TWorkstation(const TWorkstation&) = delete;
    TWorkstation& operator=(const TWorkstation&) = delete;
    ~TWorkstation();

    /// Creates the system and a single-user database, and opens it as Public.
    [[nodiscard]] bool CreateSingleUser();

    /// Creates the system and a network database that the Supervisor manages and that admits members only.
    /// The names get the member numbers and user slots from 2 on, and the first of them opens it.
    [[nodiscard]] bool CreateNetwork(const std::vector<std::string>& members);

    /// Closes what is open and opens the database as this user; gDatabase.services stay. It is also the first
    /// thing that a TChildProcess does.
    [[nodiscard]] bool OpenAs(std::string_view user);

    /// Of the open database.
    [[nodiscard]] bool AddMember(std::string_view name);
    [[nodiscard]] bool ShareWithDos(bool shared = true);
    [[nodiscard]] bool AdmitNonMembers(bool mayModify = false);

    // The single steps.
    [[nodiscard]] bool CreateSystem();
    [[nodiscard]] bool AddSystemUser(std::string_view name);
    [[nodiscard]] bool LogIn(std::string_view user);  ///< closes the database and its system file

    TUserDefFile& SystemFile() { return systemFile_; }

private:
    std::string directory_;
    TUserDefFile systemFile_;
};

}  // namespace qv
