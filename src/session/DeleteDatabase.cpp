/*
 * Deletes the open database's files, with one point of no return. Up to the removal of the main
 * store, a failure leads through Reopen, which puts back the header copied at construction and
 * opens the database again. After that removal the other files go as far as they can, and
 * leftovers are listed to the user. The same copy supplies paths, system directory and database id
 * once the session is closed.
 */
#include "session/DeleteDatabase.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "session/FilesAlone.h"
#include "session/OpenDatabase.h"
#include "session/RenameDatabase.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"
#include "users/alarms/DatabaseAlarms.h"

namespace qv {

namespace {

/// The entry mapper, which keeps other workstations out, goes last but the word index.
constexpr FileKind kRemoveOrder[] = {FileKind::MainStore,  FileKind::WordListStore,  FileKind::WordStore,
                                     FileKind::QueueStore, FileKind::WordListMapper, FileKind::WordMapper,
                                     FileKind::MiscMapper, FileKind::EntryMapper,    FileKind::WordIndex};

// A file that was not there to begin with counts as removed; FileExists confirms that it is really
// absent.
bool Remove(const std::string& path)
{
    const FileError error = RemoveFile(path);
    return error == FileError::None || (error == FileError::FileNotFound && !FileExists(path));
}

class TDeletion {
public:
    explicit TDeletion(TDatabaseSession& session) : session_(session), earlier_(session.header) {}

    DeleteOutcome Run()
    {
        if (!MayRenameOrDeleteDatabase(session_))
            return DeleteOutcome::Refused;
        const TBusyScope busy(*session_.services.frame);
        CloseDatabase(session_);
        TFilesAlone alone(earlier_.FilesPath());
        if (!alone) {
            ShowMessageRes(alone.InUse() ? StringId::DatabaseInUse : StringId::DatabaseNotDeleted,
                           Severity::Warning);
            return Reopen(DeleteOutcome::Refused);
        }
        if (!Remove(Path(FileKind::MainStore))) {
            ShowMessageRes(StringId::DatabaseNotDeleted, Severity::Warning);
            // The opening in Reopen needs the entry mapper, so the exclusive hold on it must end
            // first.
            alone.Release();
            return Reopen(DeleteOutcome::NotDeleted);
        }

        std::string remaining;
        for (const FileKind kind : kRemoveOrder) {
            // Held until its own turn, the entry mapper bars other workstations while the seven
            // files before it are dealt with.
            if (kind == FileKind::EntryMapper)
                alone.Release();
            // The main store is in the list but has gone already. FindFile gives the leftover's
            // real spelling for the message.
            if (kind != FileKind::MainStore && !Remove(Path(kind)))
                remaining += Utf8ToAnsi(FindFile(Path(kind)).value_or(Path(kind))) + '\n';
        }
        DeleteDatabaseAlarms(std::string(earlier_.systemDirectory.View()), earlier_.databaseId);
        session_.header.name = {};
        if (remaining.empty())
            return DeleteOutcome::Deleted;
        ShowMessage(Printf(LoadString(StringId::DatabaseFilesRemain), remaining.c_str()), Severity::Warning);
        return DeleteOutcome::FilesRemain;
    }

private:
    std::string Path(FileKind kind) const { return WithExtension(earlier_.FilesPath(), kind); }

    DeleteOutcome Reopen(DeleteOutcome outcome)
    {
        // The opening sets ErrorCode itself; the caller is to see the one from before.
        const TKeepError keep;
        session_.header = earlier_;
        std::ignore = OpenDatabase(session_, {.reopening = true});
        return outcome;
    }

    TDatabaseSession& session_;
    const DatabaseHeader earlier_;
};

}  // namespace

DeleteOutcome DeleteDatabase(TDatabaseSession& session)
{
    return TDeletion(session).Run();
}

}  // namespace qv
