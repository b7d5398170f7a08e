/*
 * Drives the global session through system creation, login and the creating and opening of a
 * database. The steps are chained so that the first failure skips the rest and gives false. Every
 * login first closes what is open, so a database is created or opened only after it. The
 * destructor returns the globals to their initial state.
 */
#include "support/Workstation.h"

#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/NewSystem.h"
#include "storage/userdef/Preferences.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserNameTable.h"
#include "storage/userdef/UserProfile.h"
#include "users/CurrentUser.h"
#include "users/DatabaseMembers.h"
#include "users/StatusBlock.h"

#include <memory>

namespace qv {

namespace {

void Close(TDatabaseSession& session)
{
    const TKeepError keep;
    CloseDatabase(session);
    session.systemFile.SetPath({});
    session.header = {};
}

}  // namespace

void SetNow(PackedDateTime now)
{
    gNow = now;
    // The packed time counts minutes from midnight: the 540 of kTestNow become hour 9 and minute
    // 0.
    SetClock(LocalTime{now.Year(), now.Month(), now.Day(), now.Minute() / kMinutesPerHour,
                       now.Minute() % kMinutesPerHour});
}

TWorkstation::TWorkstation(std::string directory)
    : directory_(std::move(directory)), systemFile_(directory_ + "User/" + std::string(kUserDefFileName))
{
    SetNow(kTestNow);
}

TWorkstation::~TWorkstation()
{
    // The test's own services are gone by now.
    gDatabase.services = {};
    Close(gDatabase);
    // Rebuilding the object in place resets every field and keeps its address, so references to
    // gDatabase stay good. The database must be closed before.
    std::destroy_at(&gDatabase);
    std::construct_at(&gDatabase);

    gCurrentSearch = nullptr;
    gPreferences = {};
    gUserProfile = {};
    gUserNumber = kNoUser;
    gStatusBlock = {};
    gMemberNumber = kPublicMember;
    gSelection = {};
    gNow = {};
    SetClock(std::nullopt);
}

bool TWorkstation::CreateSingleUser()
{
    gUserProfile.singleUserInstallation = true;
    return CreateSystem() && LogIn(kPublicName) && CreateDatabase(gDatabase, {directory_, kDatabaseName}) &&
           OpenDatabase(gDatabase);
}

bool TWorkstation::CreateNetwork(const std::vector<std::string>& members)
{
    // Members are added while the Supervisor has the database open, and only then does the first
    // of them take over. Without names the Supervisor stays logged in.
    return CreateSystem() && LogIn(kSupervisorName) &&
           CreateDatabase(gDatabase, {directory_, kDatabaseName, true}) && OpenDatabase(gDatabase) &&
           std::ranges::all_of(members, [this](const std::string& name) { return AddMember(name); }) &&
           (members.empty() || OpenAs(members.front()));
}

bool TWorkstation::OpenAs(std::string_view user)
{
    return LogIn(user) && OpenDatabaseByPath(gDatabase, directory_, kDatabaseName);
}

bool TWorkstation::AddMember(std::string_view name)
{
    TUserNameTable names;
    // The user must be in the system before the table is read, because the lookup below is
    // dereferenced without a test.
    if (!AddSystemUser(name) || !names.Read(systemFile_))
        return false;
    UserSetupRecord member{.userId = names.UserId(*names.Find(name)),
                           .loginName = std::string(name),
                           .displayName = std::string(name),
                           .request = UserRequest::NoQuestions};
    return AddDatabaseMember(gDatabase, member);
}

bool TWorkstation::ShareWithDos(bool shared)
{
    TSystemHeader header;
    if (!header.Read(gDatabase.systemFile, ReadLock::Modify))
        return false;
    header.options.Set(SystemOption::ShareWithDos, shared);
    return header.Write(gDatabase.systemFile);
}

bool TWorkstation::AdmitNonMembers(bool mayModify)
{
    gDatabase.header.options.Set(DatabaseOption::NonMembersView);
    // Set in both cases, so a call with false also takes back a permission to modify given
    // earlier.
    gDatabase.header.options.Set(DatabaseOption::NonMembersModify, mayModify);
    return WriteDatabaseHeader(gDatabase.engine, gDatabase.header);
}

bool TWorkstation::CreateSystem()
{
    // The file lies in User/, which must exist before the file can be created there.
    return MakeDirectories(systemFile_.GetPathDirectory()) && CreateUserDefFile(systemFile_.Path());
}

bool TWorkstation::AddSystemUser(std::string_view name)
{
    TUserNameTable names;
    UserSetupRecord user{.loginName = std::string(name)};
    if (!names.Read(systemFile_))
        return false;
    // A name that is already in the table counts as success, and nothing is written.
    return names.Find(name) || (names.Edit(NameEdit::Add, user) && names.Write(systemFile_));
}

bool TWorkstation::LogIn(std::string_view user)
{
    // The session is closed even if the login then fails.
    Close(gDatabase);
    return LogInAtWorkstation(systemFile_, user);
}

}  // namespace qv
