#include "qvnet/Spool.h"

#include "platform/File.h"
#include "storage/Layout.h"

#include <random>
#include <utility>

namespace qv {
namespace {

/// One more than can be read: the slot that a dying writer may have torn.
constexpr std::uint64_t kSlots = TSpool::kBacklog + 1;

constexpr ByteRange kSpoolLock{0x7FFF'FFFF, 1};
constexpr std::chrono::milliseconds kPatience{100};

struct SpoolHeader {
    static constexpr std::size_t kStoredSize = 20;
    static constexpr std::uint32_t kStamp = 0x314E'5651;  // "QVN1"

    std::uint32_t stamp = kStamp;
    std::uint64_t generation = 0;  ///< drawn when the file is started; 0 while it is not
    std::uint64_t count = 0;       ///< of all the notices ever written to it

    void Fields(auto& io) { io(stamp, generation, count); }
};

struct SpoolSlot {
    static constexpr std::size_t kStoredSize = 16 + QVNET_NOTICE_SIZE;

    std::uint64_t number = 0;
    std::uint64_t sender = 0;
    RawNotice notice{};

    void Fields(auto& io) { io(number, sender, notice); }
};

std::uint64_t DrawId()
{
    std::random_device source;
    return std::uniform_int_distribution<std::uint64_t>(1)(source);
}

std::int64_t OffsetOfNotice(std::uint64_t number)
{
    return static_cast<std::int64_t>(SpoolHeader::kStoredSize + number % kSlots * SpoolSlot::kStoredSize);
}

bool Lock(TFile& file)
{
    return file.LockByDegrees(kSpoolLock, kPatience) == LockResult::Granted;
}

template <class T>
std::optional<T> ReadAt(const TFile& file, std::int64_t offset)
{
    StoredImage<T> image;
    return file.Read(offset, image) == image.size() ? Decode<T>(image) : std::nullopt;
}

template <class T>
bool WriteAt(TFile& file, std::int64_t offset, const T& value)
{
    return file.Write(offset, Encode(value)) == T::kStoredSize;
}

/// A file without a sound header counts as not started.
SpoolHeader ReadHeader(const TFile& file)
{
    const auto header = ReadAt<SpoolHeader>(file, 0);
    return header && header->stamp == SpoolHeader::kStamp ? *header : SpoolHeader{};
}

}  // namespace

TSpool::TSpool(std::string path) : path_(std::move(path)), station_(DrawId())
{
    Receive();
}

void TSpool::Send(const RawNotice& notice)
{
    unsent_.push_back(notice);
    if (unsent_.size() > kBacklog)
        unsent_.pop_front();
    // Once one has had to wait, a long job must not be held up again at each of its saves.
    if (unsent_.size() == 1)
        Flush();
}

void TSpool::Flush()
{
    TFile file;
    if (unsent_.empty() || file.Open(path_, OpenMode::OpenOrCreate) != FileError::None || !Lock(file))
        return;
    SpoolHeader header = ReadHeader(file);
    if (header.generation == 0)
        header.generation = DrawId();

    // The header comes second: a slot counts only once it is whole.
    for (; !unsent_.empty(); unsent_.pop_front()) {
        const SpoolSlot slot{header.count++, station_, unsent_.front()};
        if (!WriteAt(file, OffsetOfNotice(slot.number), slot) || !WriteAt(file, 0, header))
            return;
    }
}

std::vector<RawNotice> TSpool::Receive()
{
    // Creating the file gives the watch something to hold on to.
    TFile file;
    if (file.Open(path_, OpenMode::OpenOrCreate) != FileError::None || !Lock(file))
        return {};
    const SpoolHeader header = ReadHeader(file);
    const auto earlier = std::exchange(received_, Position{header.generation, header.count});
    if (!earlier)
        return {};

    const std::uint64_t seen = earlier->generation == header.generation ? earlier->count : 0;
    const std::uint64_t oldest = header.count - std::min(header.count, kBacklog);
    std::vector<RawNotice> notices;
    for (std::uint64_t number = std::max(seen, oldest); number < header.count; ++number) {
        const auto slot = ReadAt<SpoolSlot>(file, OffsetOfNotice(number));
        if (slot && slot->number == number && slot->sender != station_)
            notices.push_back(slot->notice);
    }
    return notices;
}

}  // namespace qv
