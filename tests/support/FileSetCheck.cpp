/*
 * Loads a database's mapper and store files into memory and cross-checks them, gathering what
 * disagrees as lines of text; no text means success. The mappers go first, because walking their
 * index entries collects the used blocks and queue links that the stores are then held against.
 * Each store adds its free blocks to the used ones before the two together are checked for
 * overlaps and gaps. A separate image class keeps file contents for a later comparison or for
 * writing back.
 */
#include "support/FileSetCheck.h"

#include "platform/Paths.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/storfmgr/QueueChain.h"
#include "support/Sandbox.h"

#include <set>
#include <sstream>

namespace qv {

namespace {

template <class T>
std::optional<T> DecodeAt(ByteView file, std::int64_t offset)
{
    // The comparison guards subspan, which is undefined for an offset past the end. An offset
    // equal to the size gives an empty view, which is left to Decode.
    return offset <= std::ssize(file) ? Decode<T>(file.subspan(static_cast<std::size_t>(offset)))
                                      : std::nullopt;
}

// The blocks come from two sources: CheckRecord adds the used ones and CheckFreeLists the free
// ones. CheckTiling needs both.
struct StoreImage {
    FileKind kind;
    Bytes bytes;
    std::vector<StoreBlock> blocks;
};

class TFileSetCheck {
public:
    TFileSetCheck(const std::string& path, Leaks leaks) : path_(path), leaks_(leaks) {}

    std::string Problems()
    {
        // All stores must be in memory before the first mapper is checked, since CheckRecord looks
        // up block headers in them.
        for (StoreImage& store : stores_)
            store.bytes = Load(store.kind);
        CheckMapper(Mapper::Entry, FileKind::EntryMapper);
        CheckMapper(Mapper::Misc, FileKind::MiscMapper);
        CheckMapper(Mapper::WordList, FileKind::WordListMapper);
        // A database may do without this mapper. Another mapper that is missing loads as no bytes
        // and is reported by the header check.
        if (FileExists(WithExtension(path_, FileKind::WordMapper)))
            CheckMapper(Mapper::Word, FileKind::WordMapper);
        for (StoreImage& store : stores_)
            CheckStore(store);
        return problems_.str();
    }

private:
    Bytes Load(FileKind kind) const
    {
        const auto name = FindFile(WithExtension(path_, kind));
        return name ? ReadFile(*name) : Bytes{};
    }

    // Returns nothing, so that a check can report and stop in one statement with "return
    // Note(...)".
    void Note(FileKind kind, const auto&... words)
    {
        ((problems_ << '\n' << Extension(kind) << ": ") << ... << words);
    }

    void CheckMapper(Mapper mapper, FileKind kind)
    {
        const Bytes file = Load(kind);
        const auto header = Decode<MapperHeader>(file);
        // The offset of the entry after the last is where the index ends. With 3 entries, entry 4
        // would have to start at or before the end of the file. That is why the loop below may
        // dereference each decoded entry without a test.
        if (!header || header->fileStamp != static_cast<int>(mapper) ||
            IndexEntryOffset(header->entryCount + 1) > std::ssize(file))
            return Note(kind, "the header does not fit the file");

        std::map<RecordId, RecordId> deleted;
        for (RecordId record = 1; record <= header->entryCount; ++record) {
            const RecordPlace place{mapper, record,
                                    *DecodeAt<MapperIndexEntry>(file, IndexEntryOffset(record))};
            // In a deleted entry, storeOffset holds the next number of the free chain instead of a
            // place in a store. An entry that is neither deleted nor has a block is passed over.
            if (place.index.IsDeleted())
                deleted[record] = static_cast<RecordId>(place.index.storeOffset);
            else if (place.index.HasBlock())
                CheckRecord(place);
        }
        CheckFreeChain(kind, *header, std::move(deleted));
    }

    void CheckFreeChain(FileKind kind, const MapperHeader& header, std::map<RecordId, RecordId> deleted)
    {
        int count = 0;
        for (RecordId record = header.freeChainHead; record != 0; ++count) {
            // Each number is taken out of the map as it is visited, so a chain that loops or
            // reaches a live record finds nothing and stops. With head 5, 5 leading to 2 and 2 to
            // 0, the count is 2; if 2 led back to 5, the chain would be reported as running into
            // record 5.
            const auto link = deleted.extract(record);
            if (!link)
                return Note(kind, "the free chain runs into record ", record);
            record = link.mapped();
        }
        if (count != header.freeCount)
            Note(kind, "the free chain has ", count, " numbers, not ", header.freeCount);
        // What the walk did not take out was deleted but cannot be reached from the head.
        if (!deleted.empty() && leaks_ == Leaks::Forbidden)
            Note(kind, "deleted record ", deleted.begin()->first, " is not on the free chain");
    }

    void CheckRecord(const RecordPlace& place)
    {
        StoreImage& store = stores_[static_cast<std::size_t>(place.InStore())];
        const StoreBlock block = place.index.Block();
        const auto header = DecodeAt<StoreBlockHeader>(store.bytes, block.offset);
        // The block must name the very mapper and record that led here, so two index entries
        // cannot both claim one block. A unit of zero is refused before a size is worked out from
        // it.
        if (!header || MapperOfType(header->Type()) != place.mapper || header->Record() != place.record ||
            header->unit != place.Unit() || header->unit == 0 ||
            BlockSizeFor(header->dataLength, header->unit) != block.size)
            return Note(store.kind, "the block at ", block.offset, " is not that of record ", place.record);

        // Only a matching block counts as used. The room of a rejected one can therefore turn up
        // again as a gap in CheckTiling.
        store.blocks.push_back(block);
        if (place.InStore() == Store::Queue)
            queued_[place.record] = *DecodeAt<QueueLinks>(store.bytes, block.DataOffset());
    }

    void CheckStore(StoreImage& store)
    {
        const auto header = Decode<stStoreHead>(store.bytes);
        if (!header)
            return Note(store.kind, "there is no header");
        CheckFreeLists(store, *header);
        CheckTiling(store);
        if (store.kind == FileKind::QueueStore)
            CheckQueue(*header);
    }

    void CheckFreeLists(StoreImage& store, const stStoreHead& header)
    {
        std::set<std::uint32_t> seen;
        std::uint32_t freeBytes = 0;
        for (std::size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass) {
            for (std::uint32_t offset = header.freeHeads[sizeClass]; offset != 0;) {
                const auto free = DecodeAt<FreeBlockHeader>(store.bytes, offset);
                // The insertion comes last, so only a block that is valid for its class is noted
                // as seen. Meeting an offset twice means a loop, which would otherwise never end.
                if (!free || !free->IsMarked() || free->blockSize != SizeOfClass(sizeClass) ||
                    !seen.insert(offset).second)
                    return Note(store.kind, "free list ", sizeClass, " goes wrong at ", offset);
                store.blocks.push_back({offset, free->blockSize});
                freeBytes += free->blockSize;
                offset = free->next;
            }
        }
        if (freeBytes != header.freeBytes)
            Note(store.kind, freeBytes, " bytes are free, not ", header.freeBytes);
    }

    void CheckTiling(StoreImage& store)
    {
        std::ranges::sort(store.blocks, {}, &StoreBlock::offset);
        // An empty block at the end of the file lets the loop compare the last real block with the
        // file size like any other pair.
        store.blocks.push_back({static_cast<std::uint32_t>(store.bytes.size()), 0});
        std::int64_t end = stStoreHead::kStoredSize;
        for (const StoreBlock& block : store.blocks) {
            // An overlap is a problem even when leaks are allowed; only gaps are excused. If one
            // block ends at 250, a next one at 240 overlaps it and one at 260 leaves a gap of 10
            // bytes.
            if (block.offset < end)
                Note(store.kind, "what ends at ", end, " reaches into what starts at ", block.offset);
            else if (block.offset > end && leaks_ == Leaks::Forbidden)
                Note(store.kind, "the room from ", end, " to ", block.offset, " is neither used nor free");
            end = block.End();
        }
    }

    void CheckQueue(const stStoreHead& header)
    {
        RecordId previous = 0;
        for (RecordId record = header.queueFirst; record != 0;) {
            const auto links = queued_.extract(record);
            // Both directions are verified: the entry must be a queued record not yet visited, and
            // its back link must name the entry just left. For a queue of 4 and 7, previous is 0
            // at 4 and 4 at 7, and queueLast must be 7. An empty queue needs 0 at both ends.
            if (!links || links.mapped().previous != previous)
                return Note(FileKind::QueueStore, "the queue goes wrong at entry ", record);
            previous = std::exchange(record, links.mapped().next);
        }
        if (previous != header.queueLast)
            Note(FileKind::QueueStore, "the queue ends at entry ", previous, ", not ", header.queueLast);
        if (!queued_.empty())
            Note(FileKind::QueueStore, "entry ", queued_.begin()->first, " is not in the queue");
    }

    const std::string path_;
    const Leaks leaks_;
    // The order must match the values of Store, which CheckRecord uses as the index.
    std::array<StoreImage, 4> stores_{
        {{FileKind::MainStore}, {FileKind::QueueStore}, {FileKind::WordStore}, {FileKind::WordListStore}}};
    std::map<RecordId, QueueLinks> queued_;
    std::ostringstream problems_;
};

}  // namespace

testing::AssertionResult IsFileSetSound(const std::string& path, Leaks leaks)
{
    const std::string problems = TFileSetCheck(path, leaks).Problems();
    return problems.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << problems;
}

TFileSetImage::TFileSetImage(const std::string& path)
{
    // Files that do not exist now are left out, so neither comparing nor restoring concerns itself
    // with them.
    for (const FileKind kind : kDatabaseFiles)
        if (const auto name = FindFile(WithExtension(path, kind)))
            files_[*name] = ReadFile(*name);
}

testing::AssertionResult TFileSetImage::IsUnchanged() const
{
    for (const auto& [name, bytes] : files_)
        if (const Bytes now = ReadFile(name); now != bytes)
            return testing::AssertionFailure()
                   << name << " differs from byte " << std::ranges::mismatch(now, bytes).in1 - now.begin()
                   << " on";
    return testing::AssertionSuccess();
}

void TFileSetImage::Restore() const
{
    for (const auto& [name, bytes] : files_)
        WriteFile(name, bytes);
}

}  // namespace qv
