#include "storage/storfmgr/FileUndo.h"

#include "storage/Error.h"

#include <algorithm>

namespace qv {

TFileUndo::~TFileUndo()
{
    const TKeepError cause;
    // A flush that has just failed stays pending, and the user has heard of it.
    if (TakeBack() && !flushFailed_)
        static_cast<void>(Flush());
}

bool TFileUndo::Grow(FileHandle file, std::int64_t size, std::int64_t newSize)
{
    if (!gFileTable.Truncate(file, newSize))
        return false;
    growths_.push_back({file, size});
    NoteUnflushed(file);
    return true;
}

bool TFileUndo::Write(FileHandle file, std::int64_t offset, ByteView bytes)
{
    // What lies in a file's new end is cut off, not restored.
    std::int64_t end = offset + std::ssize(bytes);
    for (const Growth& growth : growths_)
        if (growth.file == file)
            end = std::min(end, growth.earlierSize);

    Bytes earlier(static_cast<std::size_t>(std::max(end, offset) - offset));
    return (earlier.empty() || gFileTable.ReadExactly(file, offset, earlier)) &&
           Replace(file, offset, std::move(earlier), bytes);
}

bool TFileUndo::Replace(FileHandle file, std::int64_t offset, Bytes earlier, ByteView bytes)
{
    if (!earlier.empty())
        overwrites_.push_back({file, offset, std::move(earlier)});
    NoteUnflushed(file);
    return gFileTable.Write(file, offset, bytes);
}

bool TFileUndo::Flush()
{
    if (unflushed_.empty())
        return true;

    // As a batch, because a mapper is always locked here and would otherwise be flushed after its store.
    TBatchWrite batch;
    for (const FileHandle file : std::exchange(unflushed_, {}))
        gFileTable.Commit(file);
    flushFailed_ = !batch.Commit();
    return !flushFailed_;
}

bool TFileUndo::Keep()
{
    if (!Flush())
        return false;
    overwrites_.clear();
    growths_.clear();
    return true;
}

void TFileUndo::NoteUnflushed(FileHandle file)
{
    if (std::ranges::find(unflushed_, file) == unflushed_.end())
        unflushed_.push_back(file);
}

// Stops at the first failure. Going on could give away a block that an index entry still points at.
bool TFileUndo::TakeBack()
{
    const auto restore = [this](const Overwrite& overwrite) { return Restore(overwrite); };
    const auto cut = [this](const Growth& growth) {
        NoteUnflushed(growth.file);
        return gFileTable.Truncate(growth.file, growth.earlierSize);
    };
    return std::all_of(overwrites_.rbegin(), overwrites_.rend(), restore) &&
           std::all_of(growths_.rbegin(), growths_.rend(), cut);
}

// Writes only as far as the bytes differ. Where the failed write could not get to, this one could not either,
// and the user would be asked about the full disk a second time.
bool TFileUndo::Restore(const Overwrite& overwrite)
{
    ByteView damaged = overwrite.earlier;
    if (Bytes present(damaged.size()); gFileTable.ReadExactly(overwrite.file, overwrite.offset, present)) {
        const auto lastChange = std::mismatch(damaged.rbegin(), damaged.rend(), present.rbegin()).first;
        damaged = damaged.first(static_cast<std::size_t>(damaged.rend() - lastChange));
    }
    NoteUnflushed(overwrite.file);
    return damaged.empty() || gFileTable.Write(overwrite.file, overwrite.offset, damaged);
}

}  // namespace qv
