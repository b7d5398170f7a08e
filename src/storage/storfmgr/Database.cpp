/*
 * Creates, opens, closes and removes the mapper and store files of one database, and reads and
 * writes the headers they begin with. Creating writes each file and closes it again, except for
 * the entry mapper, whose open handle is taken over when the same path is opened next. Two tables
 * of files drive creating, opening and closing alike. A step that fails ends the run, and the
 * files opened so far are closed without disturbing the error that is to be reported.
 */
#include "storage/storfmgr/Database.h"

#include "platform/Paths.h"
#include "storage/Error.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/storfmgr/MapperIndex.h"
#include "storage/storfmgr/ReadStored.h"
#include "storage/storfmgr/RecordLocks.h"
#include "storage/storfmgr/StoreSpace.h"

namespace qv {

namespace {

// Entry has to stay first: creating and opening then begin with it, and the backward walk in
// CloseDatabaseFiles ends with it.
constexpr std::pair<Mapper, FileKind> kMapperFiles[] = {
    {Mapper::Entry, FileKind::EntryMapper},
    {Mapper::Misc, FileKind::MiscMapper},
    {Mapper::WordList, FileKind::WordListMapper},
    {Mapper::Word, FileKind::WordMapper},
};

constexpr std::pair<Store, FileKind> kStoreFiles[] = {
    {Store::Main, FileKind::MainStore},
    {Store::Queue, FileKind::QueueStore},
    {Store::WordList, FileKind::WordListStore},
    {Store::Word, FileKind::WordStore},
};

// Length in bytes of a new word index. That file is in neither table, because TDatabase holds no
// handle for it.
constexpr std::size_t kNewWordIndexSize = 2048;

bool Close(FileHandle& file)
{
    // The handle is marked Closed before the outcome is known, so a failed close is not tried
    // twice. A handle that is closed already counts as success.
    return file == FileHandle::Closed || gFileTable.Close(std::exchange(file, FileHandle::Closed));
}

void CloseKeepingError(TDatabase& database)
{
    const TKeepError cause;
    CloseDatabaseFiles(database);
}

// The path is a copy, because it may be the database's own, which closing clears.
void StartOver(TDatabase& database, std::string path)
{
    CloseKeepingError(database);
    database.path = std::move(path);
}

/// Makes the files of a new database and, unless all of them come about, removes those that it made.
class TNewFiles {
public:
    explicit TNewFiles(TDatabase& database) : database_(database) {}
    TNewFiles(const TNewFiles&) = delete;
    TNewFiles& operator=(const TNewFiles&) = delete;
    // Goes by the full names in the list, because after a failure Create has closed the files and
    // so cleared database_.path. After a success the list is empty and nothing is removed.
    ~TNewFiles()
    {
        for (const std::string& name : made_)
            static_cast<void>(RemoveFile(name));
    }

    bool Create()
    {
        if (!CreateMappers() || !CreateStoreFiles() ||
            !CreateClosed(FileKind::WordIndex, Bytes(kNewWordIndexSize))) {
            CloseKeepingError(database_);
            return false;
        }
        made_.clear();
        return true;
    }

private:
    bool CreateMappers()
    {
        return std::ranges::all_of(kMapperFiles, [this](const auto& file) {
            const auto [mapper, kind] = file;
            MapperDescriptor& descriptor = database_.Descriptor(mapper);
            descriptor.header = NewMapperHeader(mapper);
            // The header goes first, then as many blank entries as it counts. The entry mapper
            // alone keeps its handle, and OpenMapper uses that instead of opening the file again.
            return CreateOpen(kind, descriptor.file) && WriteMapperHeader(database_, mapper) &&
                   WriteBlankEntries(descriptor) && gFileTable.Commit(descriptor.file) &&
                   (mapper == Mapper::Entry || Close(descriptor.file));
        });
    }

    // Record numbers start at 1, so a header with an entryCount of 3 gets three equal entries for
    // records 1 to 3, in a single write. With a count of 0 the file stays a bare header.
    static bool WriteBlankEntries(const MapperDescriptor& descriptor)
    {
        Bytes entries;
        const auto count = static_cast<std::size_t>(descriptor.header.entryCount);
        TByteWriter{entries}(std::vector(count, MapperIndexEntry{.unit = 1}));
        return entries.empty() || gFileTable.Write(descriptor.file, IndexEntryOffset(1), entries);
    }

    // A new store is nothing but a default header, the state that IsQueueStoreEmpty recognizes by
    // the file's length.
    bool CreateStoreFiles()
    {
        return std::ranges::all_of(kStoreFiles, [this](const auto& file) {
            return CreateClosed(file.second, Encode(stStoreHead{}));
        });
    }

    bool CreateClosed(FileKind kind, ByteView contents)
    {
        FileHandle file = FileHandle::Closed;
        const bool written =
            CreateOpen(kind, file) && gFileTable.Write(file, 0, contents) && gFileTable.Commit(file);
        // Close stands on the left so that it runs after a failed write too; an open handle would
        // be lost here. If the file could not be created, the handle is still Closed and written
        // decides the result.
        return Close(file) && written;
    }

    bool CreateOpen(FileKind kind, FileHandle& file)
    {
        const std::string name = WithExtension(database_.path, kind);
        const auto created = gFileTable.Open(name, OpenMode::CreateNew);
        if (!created)
            return Fail(gFileTable.LastError() == FileError::AlreadyExists ? Error::FileExists
                                                                           : Error::CreateFailed);
        // A name is listed only after this object has made the file. One that existed before is
        // refused by CreateNew, never gets here and so is not removed by the destructor.
        made_.push_back(name);
        file = *created;
        return true;
    }

    TDatabase& database_;
    std::vector<std::string> made_;
};

/// Leaves ErrorCode alone, because some files may be missing.
bool TryOpen(const TDatabase& database, FileKind kind, FileHandle& file)
{
    file =
        gFileTable.Open(WithExtension(database.path, kind), OpenMode::ReadWrite).value_or(FileHandle::Closed);
    return file != FileHandle::Closed;
}

// Tells about the latest file operation, so ask directly after the TryOpen that failed.
bool WasMissing()
{
    return gFileTable.LastError() == FileError::FileNotFound;
}

bool OpenMapper(TDatabase& database, Mapper mapper, FileKind kind)
{
    MapperDescriptor& descriptor = database.Descriptor(mapper);
    // A handle left open by CreateDatabaseFiles is used as it is. Only the word mapper may be
    // missing: the result is then true and its header is not looked at. If it exists but cannot be
    // opened, that is an error as for the others.
    if (descriptor.file == FileHandle::Closed && !TryOpen(database, kind, descriptor.file))
        return (mapper == Mapper::Word && WasMissing()) || Fail(Error::OpenFailed);
    // Taking the lock is what brings the header into the descriptor. Nothing is changed under it,
    // so it is given back at once.
    if (!LockMapperHeader(database, mapper) || !UnlockMapperHeader(database, mapper))
        return false;
    // WriteMapperHeader stamps each file with its mapper's number, so a mapper file that lies
    // under another mapper's name is caught here.
    if (descriptor.header.fileStamp != static_cast<std::uint16_t>(mapper))
        return Fail(Error::WrongFileStamp);
    return true;
}

bool OpenStore(TDatabase& database, Store store, FileKind kind)
{
    FileHandle& file = database.StoreFile(store);
    if (TryOpen(database, kind, file))
        return true;
    // Only a main store that is missing leads to the old name. If it is there but cannot be
    // opened, falling back could pick up a different file.
    if (store != Store::Main || !WasMissing() || !TryOpen(database, FileKind::MasterStore, file))
        return Fail(Error::OpenFailed);
    database.usesMasterStore = true;
    return true;
}

bool OpenMapperFiles(TDatabase& database)
{
    return std::ranges::all_of(
        kMapperFiles, [&](const auto& file) { return OpenMapper(database, file.first, file.second); });
}

bool OpenStoreFiles(TDatabase& database)
{
    return std::ranges::all_of(
        kStoreFiles, [&](const auto& file) { return OpenStore(database, file.first, file.second); });
}

}  // namespace

// The result of the closing is lost here. Whoever must know of a failed flush calls
// CloseDatabaseFiles first.
TDatabase::~TDatabase()
{
    CloseKeepingError(*this);
}

bool CreateDatabaseFiles(TDatabase& database, const std::string& path)
{
    StartOver(database, path);
    // The names are built from database.path, so StartOver must come before this. The temporary
    // dies with the statement: after a failure the files are removed before the caller sees false.
    return TNewFiles(database).Create();
}

bool DiscardDatabaseFiles(TDatabase& database, std::string path)
{
    CloseKeepingError(database);
    bool allGone = true;
    // Goes on past a file that cannot be removed, so that no more than necessary is left. A file
    // that is not there counts as gone.
    for (const FileKind kind : kDatabaseFiles) {
        const FileError error = RemoveFile(WithExtension(path, kind));
        allGone &= error == FileError::None || error == FileError::FileNotFound;
    }
    return allGone;
}

bool OpenDatabaseFiles(TDatabase& database, const std::string& path)
{
    // After CreateDatabaseFiles the path is set but the misc mapper is closed; in an open database
    // both are there, and in a closed one the path is empty. Only the first case skips StartOver,
    // which would close the entry mapper that was kept open.
    const bool justCreated =
        database.path == path && database.Descriptor(Mapper::Misc).file == FileHandle::Closed;
    if (!justCreated)
        StartOver(database, path);
    // The remainder keeps the slot below kLockRangeSize. It is drawn before OpenMapperFiles takes
    // its first header lock.
    gReadLockSlot = DrawLockNumber() % kLockRangeSize;

    if (OpenMapperFiles(database) && OpenStoreFiles(database))
        return true;
    CloseKeepingError(database);
    return false;
}

// Also serves a database that is only partly open, as after a failed OpenDatabaseFiles, since
// Close passes over closed handles.
bool CloseDatabaseFiles(TDatabase& database)
{
    bool flushed = true;
    // Header locks are given back while their files are still open.
    for (const auto& [mapper, kind] : kMapperFiles)
        if (database.Descriptor(mapper).headerLocked)
            UnlockMapperHeader(database, mapper);
    // The &= evaluates Close each time, so one failure does not keep the remaining files open.
    for (const auto& [store, kind] : kStoreFiles)
        flushed &= Close(database.StoreFile(store));

    // The entry mapper is last: it is the file by which others test whether the database is in use.
    for (auto file = std::rbegin(kMapperFiles); file != std::rend(kMapperFiles); ++file) {
        MapperDescriptor& descriptor = database.Descriptor(file->first);
        flushed &= Close(descriptor.file);
        descriptor = {};
    }
    ForgetLocksOfClosedFiles();
    database.path.clear();
    database.usesMasterStore = false;
    return flushed;
}

bool ReadMapperHeader(TDatabase& database, Mapper mapper)
{
    MapperDescriptor& descriptor = database.Descriptor(mapper);
    const auto header = ReadStored<MapperHeader>(descriptor.file, 0);
    // When the read fails, the descriptor keeps the header it had.
    if (header)
        descriptor.header = *header;
    return header.has_value();
}

bool WriteMapperHeader(TDatabase& database, Mapper mapper)
{
    MapperDescriptor& descriptor = database.Descriptor(mapper);
    descriptor.header.fileStamp = static_cast<std::uint16_t>(mapper);
    return gFileTable.Write(descriptor.file, 0, Encode(descriptor.header));
}

bool IsMapperLockable(const TDatabase& database, Mapper mapper)
{
    return gFileTable.IsLockable(database.Descriptor(mapper).file);
}

// Closes the main store, renames it and opens it again under whichever name it then has.
bool RestoreStoreFromMaster(TDatabase& database)
{
    if (!database.usesMasterStore)
        return true;

    FileHandle& file = database.StoreFile(Store::Main);
    const FileError error = Close(file) ? RenameFile(WithExtension(database.path, FileKind::MasterStore),
                                                     WithExtension(database.path, FileKind::MainStore))
                                        : FileError::Other;
    // Set before the store is opened again, because it decides the name: after a refused rename
    // the file still has the old one.
    database.usesMasterStore = error != FileError::None;
    if (!TryOpen(database, database.usesMasterStore ? FileKind::MasterStore : FileKind::MainStore, file))
        return Fail(Error::OpenFailed);
    // Reported only once the store is open again, so the database stays usable after a refused
    // rename.
    if (error != FileError::None)
        return Fail(static_cast<Error>(error));
    return true;
}

std::optional<std::uint16_t> ReadStoreVersion(const TDatabase& database)
{
    const auto header = ReadStoreHeader(database.StoreFile(Store::Main));
    if (!header)
        return std::nullopt;
    return header->version;
}

bool WriteStoreVersion(TDatabase& database, std::uint16_t version)
{
    // The main store holds both entries and miscellaneous records, so its header is changed under
    // the header locks of both mappers, misc first.
    const TMapperHeaderLock miscLock(database, Mapper::Misc);
    if (!miscLock)
        return false;
    const TMapperHeaderLock entryLock(database, Mapper::Entry);
    const FileHandle file = database.StoreFile(Store::Main);
    // Read under both locks, so that the header written back with the new version is not an
    // outdated one.
    auto header = entryLock ? ReadStoreHeader(file) : std::nullopt;
    if (!header)
        return false;

    header->version = version;
    // Declared after the locks and so destroyed before them: a failed write is taken back while
    // they are still held.
    TFileUndo undo;
    return WriteStoreHeader(undo, file, *header) && undo.Keep();
}

}  // namespace qv
