#include "widgets/pictures/BmpFile.h"

#include "platform/WholeFile.h"
#include "storage/Layout.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace qv {
namespace {

/// Far beyond any splash or desktop picture, and small enough that its image fits in memory.
constexpr std::int64_t kMostPixels = 16 << 20;
constexpr std::int64_t kWidestSide = 1 << 15;

struct BmpFileHeader {
    static constexpr std::size_t kStoredSize = 14;
    static constexpr std::uint16_t kType = 0x4D42;  ///< "BM"

    std::uint16_t type = 0;
    std::uint32_t fileSize = 0;  ///< not trusted: the file is as long as it is
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t bitsOffset = 0;

    void Fields(auto& io) { io(type, fileSize, reserved1, reserved2, bitsOffset); }
};

/// The header of the older format, whose colour table holds three bytes for each colour.
struct BmpCoreHeader {
    static constexpr std::size_t kStoredSize = 12;

    std::uint32_t size = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;

    void Fields(auto& io) { io(size, width, height, planes, bitCount); }
};

/// The longer header. Shorter variants end early; their missing fields are zero.
struct BmpInfoHeader {
    static constexpr std::size_t kStoredSize = 40;
    static constexpr std::uint32_t kUncompressed = 0;
    static constexpr std::uint32_t kBitFields =
        3;  ///< 16 or 32 bits, with masks that say where each colour is

    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  ///< negative for a picture stored top row first
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;

    void Fields(auto& io)
    {
        io(size, width, height, planes, bitCount, compression, imageSize, xPixelsPerMetre, yPixelsPerMetre,
           coloursUsed, coloursImportant);
    }
};

/// Where the red, green and blue of a 16- or 32-bit pixel are. The later headers carry them behind the
/// fields above; behind the 40-byte header they stand in the place of a colour table.
struct BmpColourMasks {
    static constexpr std::size_t kStoredSize = 12;

    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;

    void Fields(auto& io) { io(red, green, blue); }
};

/// The header lengths of the later formats, which hold the masks themselves.
bool HoldsMasks(std::uint32_t headerSize)
{
    return headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
}

/// One colour's bits in a pixel.
struct ColourField {
    int shift = 0;
    std::uint32_t mask = 0;  ///< after the shift
};

/// A mask must be one run of at most 16 bits.
std::optional<ColourField> FieldOf(std::uint32_t mask)
{
    if (mask == 0)
        return std::nullopt;
    const int shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0 || run > 0xFFFF)
        return std::nullopt;
    return ColourField{shift, run};
}

/// What the headers say, once it has been checked.
struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::size_t tableOffset = 0;
    std::size_t colourSize = 0;  ///< bytes of one colour-table entry
    std::int64_t colourCount = 0;
    std::size_t bitsOffset = 0;
    std::size_t stride = 0;
    std::array<ColourField, 3> fields;  ///< red, green and blue of 16 and 32 bits
};

bool IsKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::optional<BmpLayout> ReadLayout(ByteView file)
{
    const auto fileHeader = Decode<BmpFileHeader>(file);
    if (!fileHeader || fileHeader->type != BmpFileHeader::kType)
        return std::nullopt;
    const ByteView rest = file.subspan(BmpFileHeader::kStoredSize);
    const auto headerSize = Decode<std::uint32_t>(rest);
    // Sizes 13 to 15 are no known header, and anything longer than the file is a lie.
    if (!headerSize || (*headerSize != BmpCoreHeader::kStoredSize && *headerSize < 16) ||
        *headerSize > rest.size())
        return std::nullopt;

    BmpLayout layout;
    std::uint32_t compression = BmpInfoHeader::kUncompressed;
    std::uint32_t coloursUsed = 0;
    int planes = 0;
    std::optional<BmpColourMasks> masks;
    if (*headerSize == BmpCoreHeader::kStoredSize) {
        const auto core = Decode<BmpCoreHeader>(rest);
        layout.width = core->width;
        layout.height = core->height;
        planes = core->planes;
        layout.bitCount = core->bitCount;
        layout.colourSize = 3;
    } else {
        // A shorter variant reads as zeros where its fields end.
        Bytes header(rest.begin(), rest.begin() + *headerSize);
        header.resize(std::max<std::size_t>(header.size(), BmpInfoHeader::kStoredSize), 0);
        const auto info = Decode<BmpInfoHeader>(header);
        layout.width = info->width;
        layout.height = info->height;
        planes = info->planes;
        layout.bitCount = info->bitCount;
        compression = info->compression;
        coloursUsed = info->coloursUsed;
        layout.colourSize = 4;
        if (HoldsMasks(*headerSize))
            masks = Decode<BmpColourMasks>(rest.subspan(BmpInfoHeader::kStoredSize));
    }
    layout.tableOffset = BmpFileHeader::kStoredSize + *headerSize;
    if (layout.height < 0) {
        layout.topDown = true;
        layout.height = -layout.height;  // 64 bits: even the most negative 32-bit value negates
    }
    if (planes != 1 || !IsKnownBitCount(layout.bitCount))
        return std::nullopt;
    if (compression == BmpInfoHeader::kBitFields && (layout.bitCount == 16 || layout.bitCount == 32)) {
        if (*headerSize == BmpInfoHeader::kStoredSize) {
            masks = Decode<BmpColourMasks>(file.subspan(std::min(layout.tableOffset, file.size())));
            layout.tableOffset += BmpColourMasks::kStoredSize;
        }
        if (!masks)
            return std::nullopt;
    } else if (compression != BmpInfoHeader::kUncompressed) {
        return std::nullopt;
    } else if (layout.bitCount == 16) {
        masks = BmpColourMasks{0x7C00, 0x03E0, 0x001F};  // five bits each
    } else {
        masks = BmpColourMasks{0xFF0000, 0x00FF00, 0x0000FF};
    }
    const auto red = FieldOf(masks->red);
    const auto green = FieldOf(masks->green);
    const auto blue = FieldOf(masks->blue);
    if (!red || !green || !blue)
        return std::nullopt;
    layout.fields = {*red, *green, *blue};
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kWidestSide ||
        layout.height > kWidestSide || layout.width * layout.height > kMostPixels)
        return std::nullopt;

    // A palette picture has as many colours as it says, but never more than its pixels can choose from.
    // Deeper pictures may carry a table too, for display on palette screens; it is skipped.
    const std::int64_t possible = layout.bitCount <= 8 ? std::int64_t{1} << layout.bitCount : 0;
    layout.colourCount = coloursUsed != 0 ? std::int64_t{coloursUsed} : possible;
    if (layout.bitCount <= 8 && layout.colourCount > possible)
        return std::nullopt;
    if (layout.bitCount > 8 && layout.colourCount > (std::int64_t{1} << 16))
        return std::nullopt;

    const std::int64_t tableEnd = static_cast<std::int64_t>(layout.tableOffset) +
                                  layout.colourCount * static_cast<std::int64_t>(layout.colourSize);
    const std::int64_t stride = (layout.width * layout.bitCount + 31) / 32 * 4;
    const std::int64_t bitsOffset = fileHeader->bitsOffset;
    const auto fileSize = static_cast<std::int64_t>(file.size());
    if (bitsOffset < tableEnd || bitsOffset > fileSize || stride * layout.height > fileSize - bitsOffset)
        return std::nullopt;
    layout.bitsOffset = static_cast<std::size_t>(bitsOffset);
    layout.stride = static_cast<std::size_t>(stride);
    return layout;
}

std::vector<QRgb> ReadColourTable(ByteView file, const BmpLayout& layout)
{
    std::vector<QRgb> colours;
    if (layout.bitCount > 8)
        return colours;
    colours.reserve(static_cast<std::size_t>(layout.colourCount));
    for (std::int64_t i = 0; i < layout.colourCount; ++i) {
        const std::size_t at = layout.tableOffset + static_cast<std::size_t>(i) * layout.colourSize;
        colours.push_back(qRgb(file[at + 2], file[at + 1], file[at]));  // stored blue, green, red
    }
    return colours;
}

/// The colour of pixel x of a stored row.
QRgb PixelOf(const std::uint8_t* row, std::int64_t x, const BmpLayout& layout,
             const std::vector<QRgb>& colours)
{
    const auto index = [&](int bits) -> std::size_t {
        const std::int64_t bit = x * bits;
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        return (row[bit / 8] >> shift) & ((1U << bits) - 1);
    };
    const auto fromTable = [&](std::size_t i) { return i < colours.size() ? colours[i] : qRgb(0, 0, 0); };
    switch (layout.bitCount) {
    case 1:
    case 4:
        return fromTable(index(layout.bitCount));
    case 8:
        return fromTable(row[x]);
    case 24:
        return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default:
        break;
    }
    const std::uint8_t* at = row + x * layout.bitCount / 8;
    std::uint32_t value = at[0] | at[1] << 8U;
    if (layout.bitCount == 32)
        value |= at[2] << 16U | static_cast<std::uint32_t>(at[3]) << 24U;
    const auto colour = [value](const ColourField& field) {
        return static_cast<int>(((value >> field.shift) & field.mask) * 255 / field.mask);
    };
    return qRgb(colour(layout.fields[0]), colour(layout.fields[1]), colour(layout.fields[2]));
}

}  // namespace

std::optional<QImage> DecodeBmp(ByteView file)
{
    const auto layout = ReadLayout(file);
    if (!layout)
        return std::nullopt;
    const std::vector<QRgb> colours = ReadColourTable(file, *layout);
    QImage image(static_cast<int>(layout->width), static_cast<int>(layout->height), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    for (std::int64_t y = 0; y < layout->height; ++y) {
        const std::int64_t storedRow = layout->topDown ? y : layout->height - 1 - y;
        const std::uint8_t* row =
            file.data() + layout->bitsOffset + static_cast<std::size_t>(storedRow) * layout->stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::int64_t x = 0; x < layout->width; ++x)
            line[x] = PixelOf(row, x, *layout, colours);
    }
    return image;
}

std::optional<QImage> ReadBmpFile(const std::string& path)
{
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return DecodeBmp(*bytes);
}

}  // namespace qv
