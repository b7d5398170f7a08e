/*
 * Stores the page directory of the word index as one record: a short header with the page count,
 * then five bytes for each page. Reading checks the length, the page numbers and the order of the
 * keys before it hands the directory out; writing checks none of them. A changed entry can be
 * written alone, but a new page takes the whole record, as the count changes too.
 */
#include "search/words/WordDirectory.h"

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/storfmgr/Records.h"

#include <algorithm>
#include <bitset>

namespace qv {
namespace {

constexpr std::size_t kBytesPerFillStep = 512;

struct WordDirectoryHeader {
    static constexpr std::size_t kStoredSize = 4;

    std::uint16_t firstFreePage = 0xFFFF;  ///< none: no page is ever freed
    std::uint16_t pageCount = 0;

    void Fields(auto& io) { io(firstFreePage, pageCount); }
};

constexpr std::size_t OffsetOfEntry(std::size_t position)
{
    // Entry 3 starts at 4 + 3 * 5 = 19. For a position equal to the count, this is the length of
    // the whole record.
    return WordDirectoryHeader::kStoredSize + position * WordDirectoryEntry::kStoredSize;
}

bool IsSound(const WordDirectory& directory)
{
    if (directory.size() > kMaxWordPages)
        return false;
    std::bitset<kMaxWordPages> named;
    for (const WordDirectoryEntry& entry : directory) {
        // The size test above keeps the page numbers within the bitset. With as many entries as
        // pages, none too high and none twice, no page can be missing.
        if (entry.Page() >= directory.size() || named[entry.Page()])
            return false;
        named[entry.Page()] = true;
    }
    // Equal keys may stand side by side, as several pages can start with words that share three
    // characters.
    return std::ranges::is_sorted(directory, {}, &WordDirectoryEntry::Key);
}

}  // namespace

// A page that is full to its last byte has fill 0 again, as the field has two bits. Nothing reads it.
WordDirectoryEntry::WordDirectoryEntry(std::size_t page, std::size_t usedBytes, std::string_view firstWord)
    : pageAndFill_(static_cast<std::uint16_t>(page | (usedBytes / kBytesPerFillStep) << kFillShift))
{
    key_.AssignCut(firstWord);
}

bool WordIndexCreate(TDatabase& database)
{
    return WriteWordDirectory(database, {});
}

std::optional<WordDirectory> ReadWordDirectory(TDatabase& database)
{
    const auto bytes = ReadRecord(database, Mapper::Word, kWordDirectoryRecord, LockType::None);
    if (!bytes)
        return std::nullopt;

    TByteReader read(*bytes);
    WordDirectoryHeader header;
    read(header);
    if (bytes->size() != OffsetOfEntry(header.pageCount))
        return Fail(Error::ReadFailed);

    WordDirectory directory(header.pageCount);
    read(directory);
    if (!IsSound(directory))
        return Fail(Error::FileCorrupted);
    return directory;
}

bool WriteWordDirectory(TDatabase& database, const WordDirectory& directory)
{
    Bytes bytes;
    TByteWriter{bytes}(WordDirectoryHeader{.pageCount = static_cast<std::uint16_t>(directory.size())},
                       directory);
    return WriteRecord(database, kWordDirectoryRecord, RecordTypeCode::WordDirectory, bytes);
}

bool WriteWordDirectoryEntry(TDatabase& database, std::size_t position, WordDirectoryEntry entry)
{
    // Leaves the header as it is, so the position must be that of an entry already in the record.
    return WriteRecordPart(database, kWordDirectoryRecord, RecordTypeCode::WordDirectory,
                           OffsetOfEntry(position), Encode(entry));
}

}  // namespace qv
