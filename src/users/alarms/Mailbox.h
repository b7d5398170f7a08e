#pragma once

#include "storage/FileTable.h"
#include "users/alarms/AlarmRecord.h"

#include <functional>
#include <vector>

namespace qv {

inline constexpr std::string_view kMailboxExtension = ".MSG";

struct AlarmFileHeader {
    static constexpr std::size_t kStoredSize = 16;

    PackedDateTime nextAlarm;
    std::uint32_t count = 0;
    std::array<std::uint8_t, 8> unused{};

    bool operator==(const AlarmFileHeader&) const = default;
    void Fields(auto& io) { io(nextAlarm, count, unused); }
};

/// A record as it was when the mailbox was listed.
struct ListedAlarm {
    std::uint32_t slot = 0;
    AlarmRecord record;
};

/// How long to wait for a record that another workstation holds, before passing it over.
enum class Patience {
    Brief,     ///< for its write, but not for its user to answer an alarm
    FewTries,  ///< about three seconds
};

/// One user's open mailbox, into which all workstations write. No lock outlives a call, and the header's is
/// never held while a caller's function runs.
class TMailbox {
public:
    using Test = std::function<bool(const AlarmRecord&)>;
    using Edit = std::function<AlarmRecord(const AlarmRecord&)>;

    /// Test it before use. The mode is OpenMode::ReadWrite or OpenMode::OpenOrCreate.
    TMailbox(const std::string& path, OpenMode mode);
    TMailbox(const TMailbox&) = delete;
    TMailbox& operator=(const TMailbox&) = delete;
    ~TMailbox();
    explicit operator bool() const { return file_ != FileHandle::Closed; }

    /// Whether the file is a header and whole records, and so probably not another program's.
    bool HasMailboxSize() const;

    /// None when the file cannot be read.
    std::vector<ListedAlarm> List(const Test& wanted);

    /// Edits the record under its lock, unless it has changed since it was listed.
    bool Change(const ListedAlarm& listed, Patience patience, const Edit& edit);

    /// Edits each wanted record under its lock, and tells whether there was one.
    bool ChangeAll(const Test& wanted, const Edit& edit);
    bool FreeAll(const Test& wanted);

    enum class Stored { Failed, AsNextAlarm, Otherwise };

    /// Into the first free slot, or else a new one.
    Stored StoreAlarmRecord(const AlarmRecord& alarm, PackedDateTime now);

    /// Notes in the header when the next check is needed, and gives that time. It is never later than today.
    PackedDateTime ComputeNextAlarm(PackedDateTime now);

private:
    bool UpdateHeader(const std::function<bool(AlarmFileHeader&)>& update);
    std::vector<ListedAlarm> ReadRecords(std::uint32_t count, const Test& wanted) const;
    std::optional<AlarmRecord> ReadSlot(std::uint32_t slot) const;
    bool ChangeSlot(std::uint32_t slot, Patience patience, const Test& wanted, const Edit& edit);
    bool FillFreeSlot(std::uint32_t count, const AlarmRecord& alarm);
    bool Append(std::uint32_t& count, const AlarmRecord& alarm);

    FileHandle file_ = FileHandle::Closed;
};

}  // namespace qv
