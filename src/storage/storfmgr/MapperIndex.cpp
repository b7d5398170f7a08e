/*
 * Reads, checks and writes the header and the index entries of a mapper file. Record numbers are
 * tested against the header in memory, which is refreshed under the header lock when a number
 * looks too high. Changes go through a TFileUndo, and TMapperHeaderLock ties the header in memory
 * to it: what Keep has not confirmed is rolled back when the lock object goes.
 */
#include "storage/storfmgr/MapperIndex.h"

#include "storage/Error.h"
#include "storage/storfmgr/ReadStored.h"
#include "storage/storfmgr/RecordLocks.h"

namespace qv {

namespace {

bool HasRecord(const TDatabase& database, Mapper mapper, RecordId record)
{
    return record >= 1 && record <= database.Descriptor(mapper).header.entryCount;
}

bool CheckNumbers(const MapperHeader& header)
{
    // Nothing depends on freeCount, so a count that has drifted is let pass.
    constexpr RecordId kMax = StoreBlockHeader::kMaxRecord;
    if (header.entryCount < 0 || header.entryCount > kMax || header.recordLimit < 0 ||
        header.recordLimit > kMax || header.freeCount < -kMax || header.freeCount > kMax)
        return Fail(Error::FileCorrupted);
    return true;
}

}  // namespace

void MapperIndexEntry::SetEntryLengths(std::size_t fixedPart, std::size_t firstLine)
{
    // The low ten bits hold the fixed part, so it must stay below 1024. The rest counts the first
    // line's room in block steps, rounded up. A fixed part of 100 and one step give 1124, or
    // 0x0464: flag 0x64, unit 0x04.
    const std::size_t word = fixedPart + (firstLine + kBlockStep - 1) / kBlockStep * kFirstLineFactor;
    flag = static_cast<std::uint8_t>(word);
    unit = static_cast<std::uint8_t>(word >> 8);
}

std::optional<Mapper> MapperOfType(RecordTypeCode type)
{
    constexpr int kCodesPerMapper = 1000;
    // Code 2005 gives 2 - 1 = 1; codes below 1000 give -1 and are refused.
    const int mapper = static_cast<int>(type) / kCodesPerMapper - 1;
    if (mapper < 0 || mapper > static_cast<int>(Mapper::WordList))
        return std::nullopt;
    return static_cast<Mapper>(mapper);
}

MapperHeader NewMapperHeader(Mapper mapper)
{
    // Indexed by the Mapper value, so the rows must keep the order of that enum.
    constexpr MapperHeader kHeaders[] = {
        {.entryCount = 0, .recordLimit = 65'488, .preallocMode = 1, .fileStamp = 0},
        {.entryCount = 57, .recordLimit = 65'488, .preallocMode = 0, .fileStamp = 1},
        {.entryCount = 1, .recordLimit = 650'000, .preallocMode = 3, .fileStamp = 2},
        {.entryCount = 0, .recordLimit = 130'976, .preallocMode = 3, .fileStamp = 3},
    };
    return kHeaders[static_cast<std::size_t>(mapper)];
}

bool CheckRecordNumber(TDatabase& database, Mapper mapper, RecordId record)
{
    if (HasRecord(database, mapper, record))
        return true;
    const TMapperHeaderLock freshHeader(database, mapper);
    if (!freshHeader)
        return false;
    if (!HasRecord(database, mapper, record))
        return Fail(Error::InternalCorruption);
    return true;
}

std::optional<MapperIndexEntry> ReadIndexEntry(const TDatabase& database, Mapper mapper, RecordId record)
{
    if (!HasRecord(database, mapper, record))
        return Fail(Error::InternalCorruption);
    return ReadStored<MapperIndexEntry>(database.Descriptor(mapper).file, IndexEntryOffset(record));
}

bool WriteIndexEntry(TFileUndo& undo, const TDatabase& database, Mapper mapper, RecordId record,
                     const MapperIndexEntry& entry)
{
    return undo.Write(database.Descriptor(mapper).file, IndexEntryOffset(record), Encode(entry));
}

// The order of the members matters: heldBefore_ is read before locking, and kept_ copies the
// header as it stands after it.
TMapperHeaderLock::TMapperHeaderLock(TDatabase& database, Mapper mapper)
    : database_(database), mapper_(mapper), heldBefore_(database.Descriptor(mapper).headerLocked),
      usable_(LockMapperHeader(database, mapper) && CheckNumbers(Header())), kept_(Header())
{
}

TMapperHeaderLock::~TMapperHeaderLock()
{
    const TKeepError cause;
    Header() = kept_;
    if (!heldBefore_)
        UnlockMapperHeader(database_, mapper_);
}

bool TMapperHeaderLock::WriteHeader(TFileUndo& undo)
{
    Header().fileStamp = static_cast<std::uint16_t>(mapper_);
    if (!undo.Write(database_.Descriptor(mapper_).file, 0, Encode(Header())))
        return Fail(Error::FileCorrupted);
    return true;
}

bool TMapperHeaderLock::Keep(TFileUndo& undo)
{
    if (!undo.Keep())
        return false;
    // Only after the log is final. If that fails, the destructor still puts back the old header.
    kept_ = Header();
    return true;
}

}  // namespace qv
