#pragma once

#include "storage/Flags.h"
#include "storage/userdef/DialCodes.h"
#include "storage/userdef/SectionLock.h"

#include <cstdint>

// Sections that belong to the whole system. A failed read leaves the object as it was. The user is told of
// every failure but a refused lock (Error::LockFailed).

namespace qv {

class TUserDefFile;

struct TSharedDialCodes : DialCodeSet {
    [[nodiscard]] bool Read(TUserDefFile& file, ReadLock lock = ReadLock::Read);
    [[nodiscard]] bool Write(TUserDefFile& file, AfterWrite after = AfterWrite::Release) const;
    static void Unlock(TUserDefFile& file);
};

enum class SystemOption : std::uint8_t { ShareWithDos = 0x02 };

struct TSystemHeader {
    static constexpr std::size_t kStoredSize = 62;

    std::array<std::uint8_t, 13> unused0{};
    Flags<SystemOption> options;
    std::array<std::uint8_t, 48> unused14{};

    /// Both refresh the file object's system id and shareWithDos.
    [[nodiscard]] bool Read(TUserDefFile& file, ReadLock lock = ReadLock::Read);
    [[nodiscard]] bool Write(TUserDefFile& file, AfterWrite after = AfterWrite::Release) const;
    static void Unlock(TUserDefFile& file);

    void Fields(auto& io) { io(unused0, options, unused14); }
};

}  // namespace qv
