#pragma once

#include "platform/File.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

/// Handles are not used again, so a stale one names no file.
enum class FileHandle : int { Closed = -1 };

/// Every data file is read and written through this table. It puts a flush off while the file is locked or a
/// batch is being written, and turns a full disk into a question.
class TFileTable {
public:
    static constexpr std::size_t kCapacity = 20;

    /// Leaves ErrorCode alone: LastError() says why it failed, and the caller chooses the code.
    std::optional<FileHandle> Open(const std::string& path, OpenMode mode);
    FileError LastError() const { return lastError_; }

    /// Flushes what was written and closes. The file is closed even when the flush fails.
    bool Close(FileHandle file);

    /// Reads up to the end of the file and gives the count; nothing with Error::ReadFailed.
    std::optional<std::size_t> Read(FileHandle file, std::int64_t offset, ByteSpan buffer);

    /// Error::ReadFailed unless the buffer could be filled.
    [[nodiscard]] bool ReadExactly(FileHandle file, std::int64_t offset, ByteSpan buffer);

    /// Offers Retry while bytes are left over; Error::WriteFailed when the user gives up.
    [[nodiscard]] bool Write(FileHandle file, std::int64_t offset, ByteView bytes);

    std::optional<std::int64_t> Size(FileHandle file);

    /// Sets the length. Growing really reserves the space, asks like Write, and leaves the old length on
    /// failure.
    [[nodiscard]] bool Truncate(FileHandle file, std::int64_t size);

    /// Flushes now, or as soon as the batch and the file's locks allow. The user is told of a failed flush
    /// (Error::WriteFailed), which stays pending.
    bool Commit(FileHandle file);

    /// Outside a batch, runs every flush that was put off. Locks do not count here: an editor holds one for
    /// minutes, and a mapper that waited for it would point at blocks that its store has given away.
    bool CommitAll();

    bool IsOpen(FileHandle file) const;
    bool IsLockable(FileHandle file) const;

    /// The calls of TFile, for RegionLock.h. With patience, a lock is taken by degrees. Freeing a file's last
    /// lock runs its pending flush.
    [[nodiscard]] LockResult LockBytes(FileHandle file, ByteRange range,
                                       std::chrono::microseconds patience = {});
    bool UnlockBytes(FileHandle file, ByteRange range);

    /// Applies to every later Open.
    ShareMode shareMode = ShareMode::DenyNone;

private:
    struct FileSlot {
        FileHandle handle = FileHandle::Closed;
        bool commitPending = false;
        bool flushFailed = false;  ///< the last flush did, and the user knows
        TFile file;

        bool IsFlushDue() const;
        bool Flush();
    };

    /// kCapacity when the file is not open.
    std::size_t IndexOf(FileHandle file) const;
    FileSlot* Find(FileHandle file);

    std::array<FileSlot, kCapacity> slots_;
    FileError lastError_ = FileError::None;
};

inline TFileTable gFileTable;

/// True while a TBatchWrite lives.
inline bool gBatchWrite = false;

/// Puts every flush off until its end, so that a transaction flushes each file once. Batches nest, and only
/// the outermost flushes.
class TBatchWrite {
public:
    TBatchWrite();
    TBatchWrite(const TBatchWrite&) = delete;
    TBatchWrite& operator=(const TBatchWrite&) = delete;

    /// Commits if nobody has, and keeps ErrorCode.
    ~TBatchWrite();

    /// Ends the batch early, to learn whether the flushes worked.
    [[nodiscard]] bool Commit();

private:
    bool outermost_;
};

}  // namespace qv
