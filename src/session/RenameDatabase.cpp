/*
 * Moves a database's files to a new directory or name, and points a database at its system's new
 * directory. TRename makes every check that needs no exclusive hold while the database is still
 * open, so a refusal there changes nothing. It then closes the session, holds the entry mapper and
 * renames file by file, recording each move so that Undo can take them back. Failures after the
 * close end in Reopen. SetSystemLocation works on the open database and moves no file.
 */
#include "session/RenameDatabase.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "session/DatabaseName.h"
#include "session/FilesAlone.h"
#include "session/OpenDatabase.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/userdef/RecentPaths.h"
#include "users/Membership.h"
#include "users/alarms/DatabaseAlarms.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

/// The entry mapper is the first file that an opening takes, and the test of use holds it; so it moves last,
/// and no workstation can open a database that has moved in part.
constexpr FileKind kMoveOrder[] = {FileKind::MiscMapper, FileKind::WordMapper, FileKind::WordListMapper,
                                   FileKind::QueueStore, FileKind::WordStore,  FileKind::WordListStore,
                                   FileKind::MainStore,  FileKind::WordIndex,  FileKind::EntryMapper};

/// A database can lack these and still open.
bool MayBeMissing(FileKind kind)
{
    // Any other file that is missing stops the move, and what has moved goes back.
    return kind == FileKind::WordMapper || kind == FileKind::WordIndex;
}

struct Move {
    std::string from;  ///< as the file was really spelt
    std::string to;
};

/// Changes the entry that names the database, in its place, and keeps every other entry and its order.
void RenameInRecentDatabases(const RecentDatabase& from, const RecentDatabase& to)
{
    const TKeepError keep;
    TRecentPathsRecord recent;
    if (!recent.Read(ReadLock::Modify))
        return;
    std::vector<RecentDatabase> databases = recent.RecentDatabases();
    // The directory must match exactly, the name without regard to case.
    const auto named = std::ranges::find_if(databases, [&](const RecentDatabase& database) {
        return database.directory == from.directory && StrCmpI(database.name, from.name) == 0;
    });
    if (named == databases.end()) {
        TRecentPathsRecord::Unlock();
        return;
    }
    *named = to;
    // Each one added goes first, so adding them from the last makes the list again; the old name, whose
    // files have gone, is then forgotten.
    bool listed = true;
    // For a list A, B, C the calls add C, then B, then A, which leaves A, B, C again.
    for (auto database = databases.rbegin(); database != databases.rend(); ++database)
        listed &= recent.AddRecentDatabase(database->directory, database->name);
    recent.PruneRecentDatabases();
    if (!listed || !recent.Write())
        TRecentPathsRecord::Unlock();
}

class TRename {
public:
    TRename(TDatabaseSession& session, std::string_view directory, std::string_view name)
        : session_(session), earlier_(session.header), oldPath_(earlier_.FilesPath()),
          newDirectory_(directory), newName_(name)
    {
        // NamedPath gets a directory that ends in a slash. An empty one stays empty, as a slash
        // would turn it into the root.
        if (!newDirectory_.empty() && !newDirectory_.ends_with('/'))
            newDirectory_ += '/';
        newPath_ = NamedPath(newDirectory_, newName_);
    }

    bool Run()
    {
        if (!MayRenameOrDeleteDatabase(session_))
            return false;
        if (!IsValidDatabaseName(newName_)) {
            ShowMessageRes(StringId::InvalidDatabaseName, Severity::Warning);
            return false;
        }
        // The comparison heeds case: SALES to SALES ends here as a success with the database still
        // open, while SALES to sales goes on as a rename.
        if (newPath_ == oldPath_)
            return true;
        // Once the files have moved, the header must be able to name them where they are.
        if (const TKeepError keep; !AssignDirectory(moved_.directory, newDirectory_))
            return false;
        moved_.SetName(newName_);
        if (IsTaken()) {
            ShowMessageRes(StringId::FileAlreadyExists, Severity::Warning);
            return false;
        }
        const TBusyScope busy(*session_.services.frame);
        // The session's own hold on the files must end before TakeAlone can ask for the entry
        // mapper exclusively.
        CloseDatabase(session_);
        if (!TakeAlone() || !MoveFiles())
            return Reopen();
        Announce();
        return true;
    }

private:
    /// Any file of the new name, unless it is one of ours under another case.
    bool IsTaken() const
    {
        // Where the file system ignores case, renaming SALES to sales finds each target present,
        // but IsSameFile shows it to be the source, so the name is not taken. MasterStore is asked
        // about too, since a 2.0 database of the new name is also refused.
        const auto taken = [&](FileKind kind) {
            const std::string target = WithExtension(newPath_, kind);
            return FileExists(target) && !IsSameFile(target, WithExtension(oldPath_, kind));
        };
        return std::ranges::any_of(kDatabaseFiles, taken) || taken(FileKind::MasterStore);
    }

    bool TakeAlone()
    {
        alone_ = TFilesAlone(oldPath_);
        if (alone_)
            return true;
        ShowMessageRes(alone_.InUse() ? StringId::DatabaseInUse : StringId::UnableToRenameDatabase,
                       Severity::Warning);
        return false;
    }

    bool MoveFiles()
    {
        for (const FileKind kind : kMoveOrder) {
            // The hold has lasted through the eight earlier files and ends just before the entry
            // mapper itself is renamed.
            if (kind == FileKind::EntryMapper)
                alone_.Release();
            const std::string from = WithExtension(oldPath_, kind);
            // The spelling on disk may differ in case from the header's. Undo needs the real one
            // to give the file its old name back exactly.
            const auto found = FindFile(from);
            if (!found && MayBeMissing(kind))
                continue;
            const std::string to = WithExtension(newPath_, kind);
            const FileError error = found ? RenameFile(*found, to) : FileError::FileNotFound;
            if (error != FileError::None)
                return Undo(error);
            // Recorded only after the rename succeeded, so Undo never touches a file that did not
            // move.
            moves_.push_back({*found, to});
        }
        return true;
    }

    /// Last moved, first back.
    bool Undo(FileError cause)
    {
        ShowMessageRes(cause == FileError::SharingViolation ? StringId::DatabaseInUse
                                                            : StringId::UnableToRenameDatabase,
                       Severity::Warning);
        std::string stranded;
        // One file that will not go back does not stop the rest. The message lists such files
        // under the new path, where they now lie.
        for (auto move = moves_.rbegin(); move != moves_.rend(); ++move)
            if (RenameFile(move->to, move->from) != FileError::None)
                stranded += move->to + '\n';
        if (!stranded.empty())
            ShowMessage(Printf(LoadString(StringId::RenameNotUndone), Utf8ToAnsi(stranded).c_str()),
                        Severity::Warning);
        return false;
    }

    bool Reopen()
    {
        const TKeepError keep;
        session_.header = earlier_;
        // A failure before the entry mapper's turn leaves it held, and the opening could not take
        // it.
        alone_.Release();
        std::ignore = OpenDatabase(session_, {.reopening = true});
        return false;
    }

    void Announce()
    {
        // Only the directory and the name are copied. The rest of moved_ dates from before the
        // close and may still have the in-use option that CloseDatabase cleared.
        session_.header.directory = moved_.directory;
        session_.header.name = moved_.name;
        RenameInRecentDatabases({std::string(earlier_.directory.View()), earlier_.Name()},
                                {newDirectory_, newName_});
        // The system directory and the database id find the alarms; neither changes with a rename.
        RenameDatabaseInAlarms(std::string(earlier_.systemDirectory.View()), earlier_.databaseId, newName_);
    }

    TDatabaseSession& session_;
    const DatabaseHeader earlier_;
    DatabaseHeader moved_ = earlier_;  ///< under its new directory and name
    const std::string oldPath_;
    std::string newDirectory_;
    std::string newName_;
    std::string newPath_;
    TFilesAlone alone_;
    std::vector<Move> moves_;
};

}  // namespace

bool MayRenameOrDeleteDatabase(const TDatabaseSession& session)
{
    if (session.isOpen && IsDatabaseManager(session))
        return true;
    ShowMessageRes(StringId::NoModifyRights, Severity::Warning);
    return false;
}

bool RenameDatabase(TDatabaseSession& session, std::string_view directory, std::string_view name)
{
    return TRename(session, directory, name).Run();
}

bool SetSystemLocation(TDatabaseSession& session, std::string_view location)
{
    std::string directory(Trim(location));
    if (!directory.ends_with('/'))
        directory += '/';
    // This comes before the test for a leading slash, so the present directory is accepted
    // whatever its form. " /net/qv " has become "/net/qv/" by now.
    if (directory == session.header.systemDirectory.View())
        return true;
    if (!directory.starts_with('/'))
        return false;

    // A file object of its own does the test, so the session's system file stays open and
    // untouched even when the directory proves wrong.
    TUserDefFile system(directory + std::string(kUserDefFileName));
    const bool ofThisSystem = system.Open() && system.SystemId() == session.header.systemId;
    system.Close();
    if (!ofThisSystem)
        return false;

    // Assigning to a copy first shows whether the header can hold the directory, before any lock
    // is taken.
    DatabaseHeader header = session.header;
    if (!AssignDirectory(header.systemDirectory, directory))
        return false;
    const TRecordLock lock(session.engine, Mapper::Misc, misc::kDatabaseHeader, LockType::Modify);
    auto stored = lock ? ReadDatabaseHeader(session.engine, LockType::None) : std::nullopt;
    if (!stored)
        return false;
    // The stored header is read afresh and one field changed, so nothing else in the session's
    // image, such as its directory and name, reaches the file.
    stored->systemDirectory = header.systemDirectory;
    if (!WriteDatabaseHeader(session.engine, *stored))
        return false;
    // The session follows only after the write has succeeded, so a failure leaves both as they
    // were.
    session.header.systemDirectory = header.systemDirectory;
    return true;
}

}  // namespace qv
