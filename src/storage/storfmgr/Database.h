#pragma once

#include "storage/FileTable.h"
#include "storage/storfmgr/RecordTypes.h"

#include <array>
#include <optional>
#include <string>

namespace qv {

/// The start of every mapper file.
struct MapperHeader {
    static constexpr std::size_t kStoredSize = 30;

    std::uint32_t reserved = 0;
    std::int32_t entryCount = 0;     ///< records 1 to entryCount have an index entry
    std::int32_t freeChainHead = 0;  ///< the first deleted record, 0 when none
    std::int32_t freeCount = 0;
    std::int32_t recordLimit = 0;
    std::int32_t nextPrealloc = 0;
    std::uint16_t preallocLeft = 0;
    std::uint16_t preallocMode = 0;  ///< 0: numbers are added one by one, not in batches
    std::uint16_t fileStamp = 0;     ///< the mapper's own number

    void Fields(auto& io)
    {
        io(reserved, entryCount, freeChainHead, freeCount, recordLimit, nextPrealloc, preallocLeft,
           preallocMode, fileStamp);
    }
};

struct MapperDescriptor {
    MapperHeader header;  ///< as it was when the header lock was last taken
    bool headerLocked = false;
    FileHandle file = FileHandle::Closed;
};

enum class Store : std::uint8_t {
    Main,   ///< entries and miscellaneous records
    Queue,  ///< the entries that wait for the word indexer
    Word,
    WordList,
};

/// The open files of one database. Records.h reads and writes them, RecordLocks.h locks them.
class TDatabase {
public:
    TDatabase() = default;
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;
    ~TDatabase();

    MapperDescriptor& Descriptor(Mapper mapper) { return mappers_[static_cast<std::size_t>(mapper)]; }
    const MapperDescriptor& Descriptor(Mapper mapper) const
    {
        return mappers_[static_cast<std::size_t>(mapper)];
    }
    FileHandle& StoreFile(Store store) { return stores_[static_cast<std::size_t>(store)]; }
    FileHandle StoreFile(Store store) const { return stores_[static_cast<std::size_t>(store)]; }
    bool IsOpen() const { return Descriptor(Mapper::Entry).file != FileHandle::Closed; }

    /// The directory and base name of the files, while they are open.
    std::string path;

    /// The main store was found under its version 2.0 name.
    bool usesMasterStore = false;

private:
    std::array<MapperDescriptor, 4> mappers_;
    std::array<FileHandle, 4> stores_{FileHandle::Closed, FileHandle::Closed, FileHandle::Closed,
                                      FileHandle::Closed};
};

/// Creates the empty files named `path` plus their extensions; none of them may exist (Error::FileExists).
/// The entry mapper stays open for OpenDatabaseFiles. A failure removes the files that this call made.
[[nodiscard]] bool CreateDatabaseFiles(TDatabase& database, const std::string& path);

/// Takes back a successful CreateDatabaseFiles when a later step of the creation has failed: closes the files
/// and removes them. ErrorCode stays as it is. False when a file is left.
bool DiscardDatabaseFiles(TDatabase& database, std::string path);

/// A failure leaves every file closed; after Error::OpenFailed, gFileTable.LastError() says more. A database
/// may lack its word mapper, which then stays closed.
[[nodiscard]] bool OpenDatabaseFiles(TDatabase& database, const std::string& path);

/// False when a pending flush failed; the files are closed all the same.
bool CloseDatabaseFiles(TDatabase& database);

[[nodiscard]] bool ReadMapperHeader(TDatabase& database, Mapper mapper);
[[nodiscard]] bool WriteMapperHeader(TDatabase& database, Mapper mapper);

bool IsMapperLockable(const TDatabase& database, Mapper mapper);

/// Gives a version 2.0 main store its present name, unless it has that already. The version word stays. When
/// the rename is refused, ErrorCode is the FileError's number and the store is open under its old name.
[[nodiscard]] bool RestoreStoreFromMaster(TDatabase& database);

inline constexpr std::uint16_t kStoreVersion = 2;

/// The version word of the main store. A conversion sets it last, so that an interrupted one is run again.
std::optional<std::uint16_t> ReadStoreVersion(const TDatabase& database);
[[nodiscard]] bool WriteStoreVersion(TDatabase& database, std::uint16_t version);

}  // namespace qv
