#include "storage/Compression.h"

#include "storage/ByteWords.h"
#include "storage/Error.h"
#include "storage/Layout.h"

namespace qv {

namespace {

/// The top four bits of a control word. Those below Zeros mean zeros and then a byte with only that bit set;
/// those above Literal read as Literal.
enum class Kind : std::uint8_t { Zeros = 0x8, Ones = 0x9, Literal = 0xA };

constexpr int kCountBits = 12;
constexpr std::size_t kMaxCount = (1U << kCountBits) - 1;

constexpr std::uint8_t kOnesByte = 0xFF;

/// A shorter run of zeros or ones stays inside the literal around it...
constexpr std::size_t kShortestRun = 4;
/// ...but starts a new one if the literal would reach this length with it.
constexpr std::size_t kLiteralBreak = 4094;

class TCompressor {
public:
    explicit TCompressor(ByteView source) : source_(source) {}

    Bytes Run() &&
    {
        while (next_ < source_.size()) {
            const std::uint8_t byte = source_[next_];
            if (byte == 0 || byte == kOnesByte)
                TakeRun(byte);
            else
                TakePlainBytes();
        }
        WritePending();
        return std::move(image_);
    }

private:
    std::size_t Pending() const { return next_ - written_; }

    void TakePlainBytes()
    {
        next_ = FindMarkedByte(source_, next_,
                               [](ByteWord word) { return MarkZeroBytes(word) | MarkZeroBytes(~word); });
        while (Pending() > kMaxCount)
            WriteLiteral(kMaxCount);
    }

    void TakeRun(std::uint8_t byte)
    {
        const Kind kind = byte == 0 ? Kind::Zeros : Kind::Ones;
        const std::size_t end = FirstByteNotEqual(source_, byte, next_);
        while (end - next_ > kMaxCount)
            WriteRun(kind, kMaxCount);

        const std::size_t length = end - next_;
        if (end == source_.size())
            WriteRun(kind, length);
        else if (length < kShortestRun)
            AddToPending(length);
        else if (kind == Kind::Zeros && std::has_single_bit(source_[end]))
            WriteZerosAndBit(length, std::countr_zero(source_[end]));
        else
            WriteRun(kind, length);
    }

    void AddToPending(std::size_t length)
    {
        if (Pending() + length >= kLiteralBreak)
            WritePending();
        next_ += length;
    }

    void WriteZerosAndBit(std::size_t zeros, int bit)
    {
        WriteRun(static_cast<Kind>(bit), zeros);
        written_ = ++next_;
    }

    void WriteRun(Kind kind, std::size_t length)
    {
        WritePending();
        WriteControlWord(kind, length);
        written_ = next_ += length;
    }

    void WritePending()
    {
        if (Pending() > 0)
            WriteLiteral(Pending());
    }

    void WriteLiteral(std::size_t length)
    {
        WriteControlWord(Kind::Literal, length);
        TByteWriter{image_}(source_.subspan(written_, length));
        written_ += length;
    }

    void WriteControlWord(Kind kind, std::size_t count)
    {
        TByteWriter{image_}(static_cast<std::uint16_t>(static_cast<std::size_t>(kind) << kCountBits | count));
    }

    ByteView source_;
    Bytes image_;

    // The bytes between these two are the pending literal.
    std::size_t written_ = 0;
    std::size_t next_ = 0;
};

/// Expands one control word into the front of the room and tells how many bytes that took.
std::optional<std::size_t> ExpandWord(TByteReader& image, ByteSpan room)
{
    std::uint16_t word = 0;
    image(word);
    const auto kind = static_cast<Kind>(word >> kCountBits);
    const std::size_t count = word & kMaxCount;
    const bool endsWithBit = kind < Kind::Zeros;
    const std::size_t length = count + (endsWithBit ? 1 : 0);
    if (length > room.size())
        return std::nullopt;

    if (kind >= Kind::Literal)
        image(room.first(count));
    else
        std::fill_n(room.data(), count, kind == Kind::Ones ? kOnesByte : std::uint8_t{0});
    if (endsWithBit)
        room[count] = static_cast<std::uint8_t>(1U << static_cast<unsigned>(kind));
    return image ? std::optional(length) : std::nullopt;
}

}  // namespace

Bytes CompressRecord(ByteView source)
{
    return TCompressor(source).Run();
}

std::optional<std::size_t> ExpandRecord(ByteView source, ByteSpan destination)
{
    TByteReader image(source);
    std::size_t expanded = 0;
    do {
        const auto length = ExpandWord(image, destination.subspan(expanded));
        if (!length)
            return Fail(Error::CompressedCorrupted);
        expanded += *length;
    } while (!image.Rest().empty());
    return expanded;
}

}  // namespace qv
