#include "widgets/pictures/BmpFile.h"

#include <cstdint>
#include <cstdlib>

using namespace qv;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::int64_t Read32(ByteView bytes, std::size_t at)
{
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8U | bytes[at + 2] << 16U |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24U);
}

std::int64_t Read16(ByteView bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8U;
}

/// The picture's size as the headers give it, read here on their own so as not to lean on the decoder.
QSize StoredSize(ByteView file)
{
    const std::size_t header = 14;
    if (Read32(file, header) == 12)
        return QSize(static_cast<int>(Read16(file, header + 4)), static_cast<int>(Read16(file, header + 6)));
    const std::int64_t height = Read32(file, header + 8);
    return QSize(static_cast<int>(Read32(file, header + 4)), static_cast<int>(height < 0 ? -height : height));
}

void CheckDecoding(ByteView file)
{
    const auto image = DecodeBmp(file);
    if (!image)
        return;

    // Whatever is accepted is a whole picture of the size that the file states.
    Require(!image->isNull());
    Require(image->size() == StoredSize(file));
    Require(static_cast<std::int64_t>(image->width()) * image->height() <= std::int64_t{16} << 20);

    // Bytes after the picture are no part of it, whatever the file's size field says.
    Bytes longer(file.begin(), file.end());
    longer.resize(file.size() + 64, 0xA5);
    const auto again = DecodeBmp(longer);
    Require(again && *again == *image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteView input(data, size);
    CheckDecoding(input);

    // The same bytes behind the type mark, so that the headers are reached without a corpus to start from.
    Bytes marked{'B', 'M'};
    marked.insert(marked.end(), input.begin(), input.end());
    CheckDecoding(marked);
    return 0;
}
