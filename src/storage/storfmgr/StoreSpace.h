#pragma once

#include "storage/storfmgr/FileUndo.h"
#include "storage/storfmgr/StoreFormat.h"

namespace qv {

std::optional<stStoreHead> ReadStoreHeader(FileHandle file);
[[nodiscard]] bool WriteStoreHeader(TFileUndo& undo, FileHandle file, stStoreHead header);

/// Set while changes are taken back, which has to work on a disk that stays full. The room that each record
/// had before is free again by then, but the ordinary search may not see it, or give it to a smaller record.
inline bool gFitTightly = false;

/// One change to the free lists of a store, under the header locks that guard them.
///
/// Blocks are taken and freed in memory first, so that damage is met before anything is written. Reserve then
/// takes every block involved off the stored lists, and ListFreeBlocks puts back what is left over. In
/// between the caller moves its record: a crash there loses some room, but leaves no used block on a list.
class TStoreSpace {
public:
    static std::optional<TStoreSpace> Read(FileHandle file);

    /// The lowest free block that heads its list and is large enough, or else the end of the file. With
    /// gFitTightly, the start of the shortest stretch of free blocks that is. Once only.
    std::optional<StoreBlock> AllocStoreBlock(std::uint32_t size);

    /// Merges the block with those of its free neighbours that head their lists.
    [[nodiscard]] bool FreeStoreBlock(StoreBlock block);

    [[nodiscard]] bool Reserve(TFileUndo& undo);
    [[nodiscard]] bool ListFreeBlocks(TFileUndo& undo);

    /// The ends of the indexing queue share the header with the free lists.
    const stStoreHead& Header() const { return header_; }
    [[nodiscard]] bool WriteQueueEnds(TFileUndo& undo, ShortId first, ShortId last);

private:
    TStoreSpace(FileHandle file, const stStoreHead& header) : file_(file), header_(header), stored_(header) {}

    std::optional<StoreBlock> FirstOfClass(std::size_t sizeClass) const;
    std::optional<StoreBlock> FindFreeBlock(std::uint32_t size) const;
    std::optional<StoreBlock> AllocTightly(std::uint32_t size);
    std::optional<std::vector<StoreBlock>> ListRecentlyFreed() const;
    bool UnlistWherever(StoreBlock block);
    std::optional<StoreBlock> Append(std::uint32_t size);
    bool Unlist(StoreBlock first);
    bool MergeNeighbours(StoreBlock& block);
    bool SaveHeader(TFileUndo& undo);

    FileHandle file_;
    stStoreHead header_;             ///< lists only blocks that the file lists too
    stStoreHead stored_;             ///< as the file has it
    std::vector<StoreBlock> freed_;  ///< not yet listed; the later ones go in front
    std::optional<StoreBlock> appended_;
};

}  // namespace qv
