#include "storage/storfmgr/StoreSpace.h"

#include "storage/Error.h"
#include "storage/storfmgr/ReadStored.h"

#include <algorithm>
#include <span>

namespace qv {

namespace {

constexpr std::uint32_t kMaxMergedSize = 65488;

/// How far down each list a tight fit is looked for. What one transaction has freed lies near the heads.
constexpr int kTightSearchDepth = 64;

/// The neighbouring blocks, of some in order of offset, that have the least room to spare for this size.
std::span<const StoreBlock> FindShortestStretch(std::span<const StoreBlock> blocks, std::uint32_t size)
{
    const auto length = [](auto stretch) { return stretch.back().End() - stretch.front().offset; };
    std::span<const StoreBlock> best;
    while (!blocks.empty()) {
        std::size_t count = 1;
        while (count < blocks.size() && blocks[count - 1].End() == blocks[count].offset)
            ++count;
        const auto stretch = blocks.first(count);
        if (length(stretch) >= size && (best.empty() || length(stretch) < length(best)))
            best = stretch;
        blocks = blocks.subspan(count);
    }
    return best;
}

}  // namespace

std::optional<stStoreHead> ReadStoreHeader(FileHandle file)
{
    return ReadStored<stStoreHead>(file, 0);
}

bool WriteStoreHeader(TFileUndo& undo, FileHandle file, stStoreHead header)
{
    header.writeMark = stStoreHead::kMark;
    return undo.Write(file, 0, Encode(header));
}

std::optional<TStoreSpace> TStoreSpace::Read(FileHandle file)
{
    const auto header = ReadStoreHeader(file);
    if (!header)
        return std::nullopt;
    return TStoreSpace(file, *header);
}

std::optional<StoreBlock> TStoreSpace::AllocStoreBlock(std::uint32_t size)
{
    if (gFitTightly)
        return AllocTightly(size);
    const auto found =
        FindFreeBlock(size < kLargeBlockStep ? size : RoundUpToMultiple(size, kLargeBlockStep));
    if (!found)
        return Append(size);
    if (!Unlist(*found))
        return std::nullopt;
    if (found->size > size && !FreeStoreBlock({found->offset + size, found->size - size}))
        return std::nullopt;
    return StoreBlock{found->offset, size};
}

bool TStoreSpace::FreeStoreBlock(StoreBlock block)
{
    for (std::uint32_t sizeBefore = 0; block.size != sizeBefore;) {
        sizeBefore = block.size;
        if (!MergeNeighbours(block))
            return false;
    }

    const std::uint32_t small = block.size % kLargeBlockStep;
    if (small != 0)
        freed_.push_back({block.offset, small});
    if (block.size > small)
        freed_.push_back({block.offset + small, block.size - small});
    return true;
}

bool TStoreSpace::Reserve(TFileUndo& undo)
{
    return (!appended_ || undo.Grow(file_, appended_->offset, appended_->End())) && SaveHeader(undo);
}

bool TStoreSpace::ListFreeBlocks(TFileUndo& undo)
{
    // Merged neighbours leave the stored lists before their headers are overwritten.
    if (!SaveHeader(undo))
        return false;
    for (const StoreBlock& block : std::exchange(freed_, {})) {
        std::uint32_t& head = header_.freeHeads[ClassOfSize(block.size)];
        const FreeBlockHeader free{.blockSize = static_cast<std::uint16_t>(block.size), .next = head};
        if (!undo.Write(file_, block.offset, Encode(free)))
            return false;
        head = block.offset;
        header_.freeBytes += block.size;
    }
    return SaveHeader(undo);
}

bool TStoreSpace::WriteQueueEnds(TFileUndo& undo, ShortId first, ShortId last)
{
    header_.queueFirst = first;
    header_.queueLast = last;
    return SaveHeader(undo);
}

std::optional<StoreBlock> TStoreSpace::FirstOfClass(std::size_t sizeClass) const
{
    const std::uint32_t size = SizeOfClass(sizeClass);
    if (const auto latest = std::ranges::find(freed_.rbegin(), freed_.rend(), size, &StoreBlock::size);
        latest != freed_.rend())
        return *latest;
    if (const std::uint32_t head = header_.freeHeads[sizeClass]; head != 0)
        return StoreBlock{head, size};
    return std::nullopt;
}

std::optional<StoreBlock> TStoreSpace::FindFreeBlock(std::uint32_t size) const
{
    std::uint32_t freeBytes = header_.freeBytes;
    for (const StoreBlock& block : freed_)
        freeBytes += block.size;
    if (freeBytes < size)
        return std::nullopt;

    std::optional<StoreBlock> lowest;
    for (std::size_t sizeClass = ClassOfSize(size); sizeClass < kSizeClassCount; ++sizeClass)
        if (const auto first = FirstOfClass(sizeClass); first && (!lowest || first->offset < lowest->offset))
            lowest = first;
    return lowest;
}

std::optional<StoreBlock> TStoreSpace::AllocTightly(std::uint32_t size)
{
    const auto free = ListRecentlyFreed();
    if (!free)
        return std::nullopt;
    const auto stretch = FindShortestStretch(*free, size);
    if (stretch.empty())
        return Append(size);

    const StoreBlock block{stretch.front().offset, size};
    std::int64_t taken = block.offset;
    for (auto piece = stretch.begin(); taken < block.End(); taken = piece++->End())
        if (!UnlistWherever(*piece))
            return std::nullopt;
    const StoreBlock rest{block.offset + size, static_cast<std::uint32_t>(taken - block.End())};
    return rest.size == 0 || FreeStoreBlock(rest) ? std::optional(block) : std::nullopt;
}

/// In order of offset.
std::optional<std::vector<StoreBlock>> TStoreSpace::ListRecentlyFreed() const
{
    std::vector<StoreBlock> blocks = freed_;
    for (std::size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass) {
        std::uint32_t offset = header_.freeHeads[sizeClass];
        for (int depth = 0; offset != 0 && depth < kTightSearchDepth; ++depth) {
            const auto free = ReadStored<FreeBlockHeader>(file_, offset);
            if (!free)
                return std::nullopt;
            blocks.push_back({std::exchange(offset, free->next), SizeOfClass(sizeClass)});
        }
    }
    std::ranges::sort(blocks, {}, &StoreBlock::offset);
    const auto overlap = [](const StoreBlock& a, const StoreBlock& b) { return a.End() > b.offset; };
    if (std::ranges::adjacent_find(blocks, overlap) != blocks.end())
        return Fail(Error::FileCorrupted);
    return blocks;
}

/// The blocks in front of it leave the stored list too, and are listed again with those that were freed.
bool TStoreSpace::UnlistWherever(StoreBlock block)
{
    if (std::erase(freed_, block) != 0)
        return true;
    const std::uint32_t& head = header_.freeHeads[ClassOfSize(block.size)];
    while (head != block.offset) {
        const StoreBlock first{head, block.size};
        if (!Unlist(first))
            return false;
        freed_.push_back(first);
    }
    return Unlist(block);
}

std::optional<StoreBlock> TStoreSpace::Append(std::uint32_t size)
{
    const auto end = gFileTable.Size(file_);
    if (!end)
        return std::nullopt;
    if (*end + size > kMaxStoreSize)
        return Fail(Error::RecordTooBig);
    if (*end % kBlockStep != 0)
        return Fail(Error::FileCorrupted);
    appended_ = StoreBlock{static_cast<std::uint32_t>(*end), size};
    return appended_;
}

bool TStoreSpace::Unlist(StoreBlock first)
{
    if (std::erase(freed_, first) != 0)
        return true;
    if (!first.IsPossible())
        return Fail(Error::FileCorrupted);

    const auto free = ReadStored<FreeBlockHeader>(file_, first.offset);
    if (!free)
        return false;
    if (!free->IsMarked() || free->blockSize != first.size || free->next == first.offset)
        return Fail(Error::FileCorrupted);
    header_.freeHeads[ClassOfSize(first.size)] = free->next;
    header_.freeBytes -= first.size;
    return true;
}

// One pass over the classes. A merge can uncover another neighbour, so the caller repeats it.
bool TStoreSpace::MergeNeighbours(StoreBlock& block)
{
    for (std::size_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass) {
        const auto first = FirstOfClass(sizeClass);
        if (!first || (first->End() != block.offset && block.End() != first->offset))
            continue;
        if (block.size + first->size > kMaxMergedSize)
            break;
        if (!Unlist(*first))
            return false;
        block = {std::min(block.offset, first->offset), block.size + first->size};
    }
    return true;
}

bool TStoreSpace::SaveHeader(TFileUndo& undo)
{
    if (header_ == stored_)
        return true;
    header_.writeMark = stStoreHead::kMark;
    return undo.Replace(file_, 0, Encode(std::exchange(stored_, header_)), Encode(header_));
}

}  // namespace qv
