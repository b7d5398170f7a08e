/*
 * Opens and closes the session's database. An opening is a chain of steps in TOpening that stops
 * at the first failure; Run then closes what was opened and puts back the system file, the user
 * and the wanted header, with ErrorCode still telling what failed. The steps fill the session as
 * they go, but isOpen is set only at the end, in Announce. CloseDatabase undoes the session's
 * state and can be called on one that is closed already.
 */
#include "session/OpenDatabase.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "platform/CodePage.h"
#include "session/Conversion.h"
#include "session/DatabaseMenus.h"
#include "session/Purge.h"
#include "session/SystemBinding.h"
#include "storage/Messages.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserProfile.h"
#include "users/Membership.h"
#include "users/Passwords.h"

namespace qv {

namespace {

constexpr std::uint16_t kVersion20Store = 1;

/// Changes the header as it is stored, not the session's image, whose directories may be stand-ins.
template <class Change>
std::optional<DatabaseHeader> ChangeStoredHeader(TDatabase& database, Change change)
{
    // The lock spans both the read and the write, so no other workstation's change can fall
    // between them and be lost. That is why the read itself asks for no lock.
    const TRecordLock lock(database, Mapper::Misc, misc::kDatabaseHeader, LockType::Modify);
    auto header = lock ? ReadDatabaseHeader(database, LockType::None) : std::nullopt;
    // A change that returns false leaves the stored header unwritten, and the result is empty.
    if (!header || !change(*header) || !WriteDatabaseHeader(database, *header))
        return std::nullopt;
    return header;
}

/// Where locks cannot show that the files are in use, the header does.
bool MarkInUse(TDatabase& database, bool inUse)
{
    // Where the entry mapper can be locked, nothing is written and the answer is true.
    return IsMapperLockable(database, Mapper::Entry) ||
           ChangeStoredHeader(database, [&](DatabaseHeader& header) {
               header.options.Set(DatabaseOption::InUseWithoutLocks, inUse);
               return true;
           });
}

bool BindToWorkstation(DatabaseHeader& header)
{
    // Another workstation may have been quicker.
    if (header.systemId != DatabaseHeader::kUnboundSystem)
        return true;
    header.systemId = gUserProfile.workstationFile->SystemId();
    return SetSystemDirectory(header, *gUserProfile.workstationFile);
}

class TOpening {
public:
    TOpening(TDatabaseSession& session, OpenOptions options)
        : session_(session), options_(options), wanted_(session.header), earlierSystem_(session)
    {
    }

    bool Run()
    {
        // The order matters: the header holds the system id that OpenSystem looks for, the system
        // yields the current user whom AdmitMember checks, and a 2.0 store must be converted
        // before its tables are loaded.
        if (OpenFiles() && ReadHeader() && AskDatabasePassword() && OpenSystem() && CheckVersion() &&
            AdmitMember() && LoadTables() && CatchUp()) {
            Announce();
            return true;
        }
        const TKeepError keep;
        CloseDatabase(session_);
        earlierSystem_.Restore();
        // This has to follow CloseDatabase, which reads the in-use option from the header of the
        // database being closed.
        session_.header = wanted_;
        return false;
    }

private:
    bool OpenFiles()
    {
        // OpenFailed alone would not say why, so the file table's last FileError takes its place;
        // those lie below 100.
        if (!OpenDatabaseFiles(session_.engine, wanted_.FilesPath()))
            return Fail(ErrorCode == Error::OpenFailed ? static_cast<Error>(gFileTable.LastError())
                                                       : ErrorCode);
        Remember();
        return true;
    }

    /// The database opens without it.
    void Remember() const
    {
        const TKeepError keep;
        TRecentPathsRecord recent;
        if (!options_.remember || !recent.Read(ReadLock::Modify))
            return;
        // Read has locked the record for a change, so it is unlocked here when no write succeeds.
        if (!recent.AddRecentDatabase(wanted_.directory.View(), wanted_.Name()) || !recent.Write())
            TRecentPathsRecord::Unlock();
    }

    bool ReadHeader()
    {
        // Marking comes before reading, so that the session's header carries the option by which
        // CloseDatabase knows that there is a mark to take back.
        if (!MarkInUse(session_.engine, true))
            return false;
        auto header = ReadDatabaseHeader(session_.engine, LockType::Read);
        // The header is read again under a Modify lock before it is bound. If another workstation
        // has bound it meanwhile, that binding stands and is the one returned.
        if (header && header->systemId == DatabaseHeader::kUnboundSystem)
            header = ChangeStoredHeader(session_.engine, BindToWorkstation);
        if (!header)
            return false;

        // The stored header may name an older place, since RenameDatabase moves the files without
        // rewriting it. The directory and name that were asked for therefore win.
        session_.header = *header;
        session_.header.directory = wanted_.directory;
        session_.header.name = wanted_.name;
        return true;
    }

    bool AskDatabasePassword()
    {
        return options_.reopening || AskPassword(session_, PasswordKind::Database) ||
               Fail(Error::AccessFailure);
    }

    /// Reading the system's header tells whether text is to be stored for DOS.
    bool OpenSystem()
    {
        return OpenUserDefinitions(session_, earlierSystem_.Directory()) &&
               TSystemHeader().Read(session_.systemFile);
    }

    bool CheckVersion()
    {
        // Three cases: the present version passes, version 1 passes once the user agrees and the
        // conversion succeeds, and any other gets the message of incompatibility. All but the
        // passes end in OpenFailed, except a version that cannot be read, which keeps the
        // ErrorCode of the reading.
        const auto version = ReadStoreVersion(session_.engine);
        if (!version)
            return false;
        if (version == kStoreVersion)
            return true;

        if (version != kVersion20Store) {
            ShowMessageRes(StringId::IncompatibleDatabase, Severity::Warning);
        } else if (AskToConvert()) {
            if (ConvertVersion20Database(session_))
                return true;
            ShowMessageRes(StringId::ConversionFailed, Severity::Warning);
        }
        return Fail(Error::OpenFailed);
    }

    bool AskToConvert() const
    {
        // The directory is UTF-8 and the name already ANSI, so only the directory is converted. It
        // must end in a slash: "/data/" and "SALES" give "/data/SALES is a version 2.0 database."
        const std::string text =
            Utf8ToAnsi(wanted_.directory.View()) + wanted_.Name() +
            " is a version 2.0 database.  Do you want to convert it to a version 2.1 database?";
        return gMessageQueue.Show({text, "Version 2.0 Database Found", Icon::Stop, Buttons::YesNo}) ==
               Answer::Yes;
    }

    /// Another system's login proves nothing, so without its own the database asks for the member's password.
    bool AdmitMember()
    {
        if (!LoadCurrentMember(session_, options_.reopening ? Admission::Quiet : Admission::Checked))
            return false;
        if (session_.systemFallback)
            return AskPassword(session_, PasswordKind::Member) || Fail(Error::AccessFailure);

        // A database on a full disk must still open, and the next opening stores the password.
        {
            const TKeepError keep;
            std::ignore = SetMemberPassword(session_);
        }
        // Reached only with the database's own system open. The session's image learns where that
        // was found; the stored header is not written.
        return SetSystemDirectory(session_.header, session_.systemFile);
    }

    bool LoadTables()
    {
        if (!session_.repeatTable.ResetRepeatTable() ||
            !WhoCatLoadLists(session_, kSharedKinds, LockType::Read))
            return Fail(Error::ReadFailed);
        const auto counters = LoadUsageCounters(session_.engine, misc::kUsageCounters, LockType::Read);
        if (!counters)
            return Fail(Error::ReadFailed);
        session_.usageCounters = *counters;
        return true;
    }

    /// With what has happened, and the time that has passed, since the user was last here.
    bool CatchUp()
    {
        gUserProfile.databaseSystemFile = &session_.systemFile;
        // PurgeOldEntries counts its 60 days back from gNow, so the time must be set first. On 31
        // March of a common year the cutoff is 30 January: an entry of 29 January may go, one of
        // 30 January stays.
        gNow = GetPackedNow();
        MendAfterCrash();
        PurgeOldEntries(session_);
        if (options_.resetViews)
            session_.services.frame->ResetViewSearches();
        if (!LoadNewMessageFlag(session_))
            return false;
        if (session_.services.alarms != nullptr)
            session_.services.alarms->RebuildUserAlarms();
        return true;
    }

    /// A workstation that died in mid-save can leave a queue that no entry can join. Reading works
    /// regardless.
    void MendAfterCrash() const
    {
        const TKeepError keep;
        std::ignore = MendQueueChain(session_.engine);
    }

    void Announce()
    {
        // OpenFiles remembered the path before the system was settled. If the system file has
        // changed since, it is remembered again.
        if (earlierSystem_.WasLeft())
            Remember();
        session_.isOpen = true;
        session_.services.frame->ShowDatabaseName(session_.header.Name());
        UpdateDatabaseMenus(session_);
    }

    TDatabaseSession& session_;
    OpenOptions options_;
    DatabaseHeader wanted_;
    TEarlierSystem earlierSystem_;
};

}  // namespace

bool OpenDatabase(TDatabaseSession& session, OpenOptions options)
{
    // Closing comes before TOpening copies the header and the system state, so the copy to be
    // restored after a failure no longer has the in-use option.
    CloseDatabase(session);
    return TOpening(session, options).Run();
}

bool OpenDatabaseByPath(TDatabaseSession& session, std::string_view directory, std::string_view name,
                        OpenOptions options)
{
    // The old database must be closed before its header is overwritten, because closing depends on
    // the options in it. The close inside OpenDatabase then finds no open files.
    CloseDatabase(session);
    if (AssignDirectory(session.header.directory, directory)) {
        session.header.SetName(name);
        if (OpenDatabase(session, options))
            return true;
    }
    if (ErrorCode != Error::AccessFailure) {
        ShowMessageRes(StringId::UnableToOpenDatabase, Severity::Warning);
        session.header.name = {};
    }
    return false;
}

bool CloseDatabase(TDatabaseSession& session)
{
    // The scratch records and the in-use mark are both in the database, so they are dealt with
    // while its files are still open.
    session.scratchRecords.DeleteAll(session.engine);
    // Nothing open, or no mark set, counts as unmarked. A failed unmarking does not keep the files
    // from being closed; it shows in the result.
    const bool unmarked = !session.engine.IsOpen() ||
                          !session.header.options.Has(DatabaseOption::InUseWithoutLocks) ||
                          MarkInUse(session.engine, false);
    const bool closed = CloseDatabaseFiles(session.engine);

    session.header.options.Clear(DatabaseOption::InUseWithoutLocks);
    session.keyIndex.Reset();
    session.repeatTable.Forget();
    session.member = {};
    session.lists.Clear(kAllKinds);
    session.mailMergeNote.reset();
    session.isOpen = false;
    gMemberNumber = kPublicMember;
    gUserProfile.databaseSystemFile = nullptr;
    session.services.frame->ShowDatabaseName({});
    return unmarked && closed;
}

// The result tells whether the set of users could be read, not whether there are messages; on
// failure the frame's flag stays as it was.
bool LoadNewMessageFlag(TDatabaseSession& session)
{
    const auto users = ReadPlain<UserSet>(session.engine, misc::kNewMessageSet, LockType::Read);
    if (users)
        session.services.frame->SetNewMessageFlag(users->Has(gUserNumber));
    return users.has_value();
}

}  // namespace qv
