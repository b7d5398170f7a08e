/*
 * Builds a new database step by step: fill session.header, open the user definitions of the
 * workstation's system, make the files, write their empty records and first members, and close
 * them. TCreation works directly in the session's header, so later steps and the caller read what
 * earlier ones put there. A step that fails returns false down the chain to Run, which brings back
 * the earlier system and header.
 */
#include "session/CreateDatabase.h"

#include "entries/DatabaseSession.h"
#include "search/words/WordDirectory.h"
#include "session/OpenDatabase.h"
#include "session/SystemBinding.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyIndexHeader.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/UserProfile.h"
#include "users/DatabaseMembers.h"
#include "users/StatusBlock.h"

namespace qv {

namespace {

namespace location {
constexpr int kNoSystemId = 187;
constexpr int kMakeFiles = 188;
}  // namespace location

// Every system gives these out first.
constexpr std::uint16_t kSupervisorUserId = 1;
constexpr std::uint16_t kPublicUserId = 2;

std::string CreatorsDisplayName(const TDatabaseSession& session)
{
    // The name is copied out, since CreateDatabase closes the session next and WriteEmptyRecords
    // clears the lists.
    const std::string_view known = session.lists.Name({WhoCatKind::SharedAssigneeNames, gMemberNumber});
    return session.isOpen && !known.empty() ? std::string(known) : gStatusBlock.loginName;
}

class TCreation {
public:
    TCreation(TDatabaseSession& session, const NewDatabase& database, std::string displayName)
        : session_(session), engine_(session.engine), header_(session.header), database_(database),
          displayName_(std::move(displayName))
    {
    }

    bool Run()
    {
        const DatabaseHeader earlierHeader = header_;
        const TEarlierSystem earlierSystem(session_);
        if (StartHeader() && JoinWorkstationsSystem(earlierSystem.Directory()) && (MakeFiles() || Report()))
            return true;
        earlierSystem.Restore();
        header_ = earlierHeader;
        return false;
    }

private:
    bool StartHeader()
    {
        header_ = {};
        header_.SetName(database_.name);
        header_.databaseId = MakeDatabaseId();
        header_.options.Set(DatabaseOption::Network, database_.network);
        return AssignDirectory(header_.directory, database_.directory);
    }

    bool JoinWorkstationsSystem(const std::string& fallbackDirectory)
    {
        const TUserDefFile& own = *gUserProfile.workstationFile;
        header_.systemId = own.SystemId();
        if (header_.systemId == DatabaseHeader::kUnboundSystem) {
            ErrorCode = Error::Internal;
            return ReportFailure(kInternalError, location::kNoSystemId, Module::DatabaseCreation);
        }
        // Nobody is a member yet, and so nobody can be turned away.
        header_.options.Set(kOpenToAll);
        if (!SetSystemDirectory(header_, own) || !OpenUserDefinitions(session_, fallbackDirectory))
            return false;
        // The real setting replaces the temporary one now that the definitions are open: a network
        // database made by a named user shuts non-members out, while one made by Public, or
        // without network, admits them.
        header_.options.Set(kOpenToAll, !database_.network || gUserNumber == kPublicSlot);
        return SetSystemDirectory(header_, own);
    }

    bool MakeFiles()
    {
        const TBusyScope busy(*session_.services.frame);
        const TScopedValue alone(gFileTable.shareMode, ShareMode::Exclusive);
        const TBatchWrite batch;  // closing the files flushes them
        const std::string path = header_.FilesPath();
        // Nothing is discarded here. The failure can be FileExists, and then files under this path
        // belong to another database.
        if (!CreateDatabaseFiles(engine_, path))
            return false;

        // The header comes last: files that a killed program leaves behind do not open.
        const bool filled = OpenDatabaseFiles(engine_, path) && WriteEmptyRecords() && AddFirstMembers() &&
                            WriteDatabaseHeader(engine_, header_);
        // CloseDatabase stands first so that it runs even when filling failed; the files are then
        // closed before they are discarded. A failed close also counts as a failed creation.
        if (CloseDatabase(session_) && filled)
            return true;
        DiscardDatabaseFiles(engine_, path);
        return false;
    }

    // Picks the message by the ErrorCode that MakeFiles left. The result is false in both cases,
    // so that Run goes on to restore the earlier state.
    bool Report() const
    {
        if (ErrorCode != Error::FileExists)
            return ReportFailure(kInternalError, location::kMakeFiles, Module::DatabaseCreation);
        ShowMessageRes(StringId::FileAlreadyExists, Severity::Warning);
        return false;
    }

    /// The tables of the members' entry sets are started by the first member.
    bool WriteEmptyRecords()
    {
        // The lists may still hold the names of the database that was open, and WhoCatSaveLists
        // below would write them into the new one.
        session_.lists.Clear(kAllKinds);
        return CreateKeyIndexHeaders(engine_) && session_.repeatTable.ClearRepeatTable() &&
               WhoCatSaveLists(session_, kSharedKinds) && WriteUsersTable(engine_, {}) &&
               SaveUsageCounters(engine_, misc::kUsageCounters, UsageCounters::Fresh()) &&
               WriteDefaultAssignmentCounters(engine_, {}) &&
               WritePlain(engine_, misc::kNewMessageSet, RecordTypeCode::NewMessageSet, UserSet{}) &&
               WordIndexCreate(engine_);
    }

    // Has to run before WriteDatabaseHeader, as it settles the header's manager fields.
    bool AddFirstMembers()
    {
        header_.managerUser = static_cast<std::uint16_t>(gUserNumber);
        const bool everyoneManages = gUserNumber == kPublicSlot && gUserProfile.singleUserInstallation;
        // The Supervisor manages unless Public creates in a single-user installation;
        // AddCreatorAsManager may still put the creator in his place.
        header_.manager = everyoneManages ? DatabaseHeader::kEveryoneManages : kSupervisorMember;

        // The Supervisor and Public get their places below anyway, so joining as creator would add
        // them twice.
        const bool creatorJoins =
            database_.network && gUserNumber != kSupervisorSlot && gUserNumber != kPublicSlot;
        return AddReservedMember(kSupervisorName, kSupervisorUserId, StringId::SupervisorDescription) &&
               AddReservedMember(kPublicName, kPublicUserId, StringId::PublicDescription) &&
               (!creatorJoins || AddCreatorAsManager());
    }

    bool AddReservedMember(const char* name, std::uint16_t userId, StringId description)
    {
        UserSetupRecord member{
            .userId = userId, .loginName = name, .displayName = name, .fullName = LoadString(description)};
        return AddDatabaseMember(session_, member);
    }

    bool AddCreatorAsManager()
    {
        UserSetupRecord creator{.userId = gStatusBlock.userId,
                                .loginName = gStatusBlock.loginName,
                                .displayName = displayName_,
                                .request = UserRequest::NoQuestions};
        if (!AddDatabaseMember(session_, creator))
            return false;
        // AddDatabaseMember fills in the number, so it is read after the call has succeeded.
        header_.manager = creator.memberNumber;
        return true;
    }

    static constexpr Flags<DatabaseOption> kOpenToAll{DatabaseOption::NonMembersView,
                                                      DatabaseOption::NonMembersModify};

    TDatabaseSession& session_;
    TDatabase& engine_;
    // The session's own header, not a copy: assigning to it changes which database the session
    // names.
    DatabaseHeader& header_;
    const NewDatabase& database_;
    std::string displayName_;
};

}  // namespace

bool CreateDatabase(TDatabaseSession& session, const NewDatabase& database)
{
    // Has to come before the close, because the member's name is used only while the database is
    // open.
    std::string displayName = CreatorsDisplayName(session);
    CloseDatabase(session);
    return TCreation(session, database, std::move(displayName)).Run();
}

}  // namespace qv
