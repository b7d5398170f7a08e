#pragma once

#include "storage/FileTable.h"

#include <vector>

namespace qv {

/// The writes of one operation. Unless Keep is reached, they are taken back at the end of the scope, last
/// first, and the files are byte for byte what they were. Taking back needs no new room on the disk.
///
/// The log lives in memory: it answers a failed write, not a crash. Against that there is only the order of
/// the writes. The locks that guard the written bytes must outlive it.
class TFileUndo {
public:
    TFileUndo() = default;
    TFileUndo(const TFileUndo&) = delete;
    TFileUndo& operator=(const TFileUndo&) = delete;
    ~TFileUndo();

    /// Lengthens a file that has `size` bytes now, with the room really reserved.
    [[nodiscard]] bool Grow(FileHandle file, std::int64_t size, std::int64_t newSize);

    /// Writes within the file's length.
    [[nodiscard]] bool Write(FileHandle file, std::int64_t offset, ByteView bytes);

    /// Write, for a caller who knows the bytes that are there now, so that they need not be read.
    [[nodiscard]] bool Replace(FileHandle file, std::int64_t offset, Bytes earlier, ByteView bytes);

    /// Puts what was written so far on the disk, unless the caller's batch is still open.
    [[nodiscard]] bool Flush();

    /// Flushes and makes the writes final.
    [[nodiscard]] bool Keep();

private:
    struct Overwrite {
        FileHandle file;
        std::int64_t offset;
        Bytes earlier;
    };
    struct Growth {
        FileHandle file;
        std::int64_t earlierSize;
    };

    void NoteUnflushed(FileHandle file);
    bool TakeBack();
    bool Restore(const Overwrite& overwrite);

    std::vector<Overwrite> overwrites_;
    std::vector<Growth> growths_;
    std::vector<FileHandle> unflushed_;
    bool flushFailed_ = false;
};

}  // namespace qv
