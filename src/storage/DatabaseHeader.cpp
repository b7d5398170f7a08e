#include "storage/DatabaseHeader.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/PackedDate.h"
#include "storage/storfmgr/RecordBuffer.h"
#include "storage/storfmgr/Records.h"
#include "storage/userdef/UserDefFile.h"

namespace qv {

namespace {

constexpr int kDefaultRightsShift = 3;
constexpr unsigned kDefaultRightsMask = 3U << kDefaultRightsShift;

}  // namespace

std::string DatabaseHeader::Name() const
{
    return OemToAnsi(name.View());
}

void DatabaseHeader::SetName(std::string_view ansiName)
{
    name.AssignCut(AnsiToOem(ansiName));
}

DefaultRights DatabaseHeader::GetDefaultRights() const
{
    const auto rights =
        static_cast<DefaultRights>((options.Bits() & kDefaultRightsMask) >> kDefaultRightsShift);
    return rights <= DefaultRights::Viewable ? rights : DefaultRights::Modifiable;
}

void DatabaseHeader::SetDefaultRights(DefaultRights rights)
{
    const unsigned others = options.Bits() & ~kDefaultRightsMask;
    const unsigned field = static_cast<unsigned>(rights) << kDefaultRightsShift;
    options = Flags<DatabaseOption>::FromBits(static_cast<std::uint8_t>(others | field));
}

std::uint32_t WithTickStamp(std::uint32_t day)
{
    constexpr int kTickBits = 19;
    return day << kTickBits | (TicksSinceMidnight() & ((1U << kTickBits) - 1));
}

std::uint32_t MakeDatabaseId()
{
    constexpr PackedDateTime kEpoch{1992, 1, 1};
    constexpr int kMinuteBits = 11;

    // Only 13 bits of the date are left, so it repeats every 16 years.
    const std::uint32_t date = (GetPackedNow().Bits() - kEpoch.Bits()) >> kMinuteBits;
    return WithTickStamp(date);
}

std::optional<DatabaseHeader> ReadDatabaseHeader(TDatabase& database, LockType lock)
{
    StoredImage<DatabaseHeader> image;
    const auto length = ReadRecord(database, Mapper::Misc, misc::kDatabaseHeader, image, lock);
    if (!length)
        return std::nullopt;
    if (*length == image.size())
        return Decode<DatabaseHeader>(image);

    return RejectRecord(database, Mapper::Misc, misc::kDatabaseHeader, lock, Error::FileCorrupted);
}

bool WriteDatabaseHeader(TDatabase& database, const DatabaseHeader& header)
{
    return WriteRecord(database, misc::kDatabaseHeader, RecordTypeCode::DatabaseHeader, Encode(header));
}

bool SetSystemDirectory(DatabaseHeader& header, const TUserDefFile& file)
{
    return AssignDirectory(header.systemDirectory, file.GetPathDirectory());
}

}  // namespace qv
