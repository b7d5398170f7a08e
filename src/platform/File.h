#pragma once

#include "platform/Bytes.h"
#include "platform/FileError.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class OpenMode {
    ReadOnly,
    ReadWrite,
    OpenOrCreate,
    CreateOrEmpty,
    CreateNew,  ///< fails with FileError::AlreadyExists
};

/// An exclusive open and any other open of the same file refuse each other (FileError::SharingViolation).
enum class ShareMode { DenyNone, Exclusive };

struct ByteRange {
    std::int64_t start = 0;
    std::int64_t length = 1;

    std::int64_t End() const { return start + length; }
    bool operator==(const ByteRange&) const = default;
};

enum class LockResult {
    Granted,
    Conflict,     ///< another open file, in this process or any other, holds some of the bytes
    AlreadyHeld,  ///< this one does, so waiting would not help
    Failed,
};

/// One open regular file. It asks and reports nothing. Closing frees its locks and does not flush.
class TFile {
public:
    TFile() = default;
    TFile(TFile&& other) noexcept;
    TFile& operator=(TFile&& other) noexcept;
    ~TFile() { Close(); }

    /// Finds the name without regard to case. A new file takes its directory's group and permissions.
    [[nodiscard]] FileError Open(const std::string& path, OpenMode mode,
                                 ShareMode share = ShareMode::DenyNone);

    /// False when a file server refuses, only now, what was written.
    bool Close();
    bool IsOpen() const { return state_.descriptor >= 0; }

    /// The count read, which is short only at the end of the file.
    std::optional<std::size_t> Read(std::int64_t offset, ByteSpan buffer) const;

    /// The count written, which is short only on failure.
    [[nodiscard]] std::size_t Write(std::int64_t offset, ByteView bytes);

    std::optional<std::int64_t> Size() const;

    /// Growing really reserves the space. A failure leaves the old length.
    [[nodiscard]] bool Resize(std::int64_t size);

    /// Returns once the data is on the disk, and a new file's name with it.
    [[nodiscard]] bool Flush();

    /// Sets the disk to work without waiting for it, so that the flushes of several files overlap.
    void StartFlush();

    /// For a file that is to take another's place. Both do as much as the system allows.
    void CopyPermissions(const TFile& other);
    void MakeNewerThan(const TFile& other);

    /// Whether the file was created or changed through this object since its last flush.
    bool IsDirty() const { return state_.dirty; }

    /// Never waits. Where the file system has no locks, every request is granted and none is counted.
    [[nodiscard]] LockResult Lock(ByteRange range);

    /// Lock for a range that others keep taking small parts of. For at most `patience` it holds on to each
    /// part that comes free, so that newcomers cannot keep it out. Unless granted, it holds nothing
    /// afterwards.
    [[nodiscard]] LockResult LockByDegrees(ByteRange range, std::chrono::microseconds patience);

    /// False unless exactly this range was locked.
    bool Unlock(ByteRange range);

    bool IsLockable() const { return state_.lockable; }
    std::size_t LockCount() const { return state_.locks.size(); }

private:
    struct State {
        int descriptor = -1;
        bool writable = false;
        bool lockable = true;
        bool dirty = false;
        std::string pathToSync;  ///< of a new file, until its directory has been flushed

        /// The system merges neighbouring ranges and lets anything be unlocked, so it cannot be asked.
        std::vector<ByteRange> locks;
    };

    FileError OpenOrCreate(const std::string& path, OpenMode mode, ShareMode share);
    FileError OpenExisting(const std::string& path, OpenMode mode, ShareMode share);
    FileError Create(const std::string& path);
    FileError CheckIsRegularFile() const;
    FileError TakeShareByte(ShareMode share);

    LockResult SetLock(ByteRange range, int type);
    int StrongestLockType() const;
    std::optional<ByteRange> FindBlocker(ByteRange range) const;
    void TakeFreeParts(ByteRange range);

    State state_;
};

}  // namespace qv
