#pragma once

#include "storage/RegionLock.h"
#include "storage/userdef/SectionLock.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kUserDefFileName = "QV21USR.DEF";

struct SectionPlace {
    std::int64_t offset = 0;
    std::int64_t lockRange = 0;
};

/// The file that describes one system of users. SystemSections.h, UserNameTable.h and StoredRecord.h give
/// its contents their types.
class TUserDefFile {
public:
    TUserDefFile() = default;
    explicit TUserDefFile(std::string path) : path_(std::move(path)) {}
    TUserDefFile(const TUserDefFile&) = delete;
    TUserDefFile& operator=(const TUserDefFile&) = delete;
    ~TUserDefFile();

    /// Closes the present file and forgets what was read from it.
    void SetPath(std::string path);
    const std::string& Path() const { return path_; }
    std::string GetPathDirectory() const;

    /// Reads the system id too. Does nothing when the file is open, and reports nothing.
    [[nodiscard]] bool Open();

    /// Releases every lock. False when a pending flush failed; the file is closed all the same.
    bool Close();
    bool IsOpen() const { return handle_ != FileHandle::Closed; }

    /// As last read, also after closing; 0 when there is none.
    std::int32_t SystemId() const { return systemId_; }
    [[nodiscard]] bool ReadSystemId();

    /// The locked transfers under all typed sections. A closed file is opened for the one call, so no lock
    /// outlasts it. They report nothing.
    [[nodiscard]] bool ReadSection(SectionPlace place, ByteSpan bytes, ReadLock lock);
    [[nodiscard]] bool WriteSection(SectionPlace place, ByteView bytes, AfterWrite after);

    /// Releases the section's modify lock if it is held. ErrorCode stays as it is.
    void UnlockSection(SectionPlace place);

    /// Releases every modify lock that is held, whichever user's it is. ErrorCode stays as it is.
    void ReleaseUserDefLocks();

    /// Whether this system's databases keep their text in the OEM character set. Every transfer of the
    /// system header refreshes it.
    bool shareWithDos = false;

private:
    bool WhileOpen(const std::function<bool()>& transfer);
    bool ReadShared(SectionPlace place, ByteSpan bytes);
    bool ReadForChange(SectionPlace place, ByteSpan bytes);
    bool WriteAlone(SectionPlace place, ByteView bytes);
    std::optional<std::int64_t> Lock(std::int64_t position, RegionKind kind);
    bool Unlock(std::int64_t position, RegionKind kind);
    void ReleaseModifyByte(std::int64_t position);

    std::string path_;
    FileHandle handle_ = FileHandle::Closed;
    std::int32_t systemId_ = 0;
    std::set<std::int64_t> modifyBytesHeld_;
};

/// Whether both have the same system id, or are one file.
bool IsSameSystem(const TUserDefFile& a, const TUserDefFile& b);

}  // namespace qv
