/*
 * Copies an intermediate file chunk by chunk, once the opening bytes of the source have shown that
 * it is one, and reports failures as translator statuses.
 */
#include "platform/Bytes.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "translator/Engine.h"

#include <algorithm>
#include <string_view>

namespace qv::ilx {
namespace {

constexpr std::string_view kMagic = "ILINTFIL";
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::uint16_t CopyIntermediateFile(const std::string& source, const std::string& destination)
{
    TFile from;
    if (from.Open(source, OpenMode::ReadOnly) != FileError::None)
        return QVILX_CANNOT_READ;
    Bytes chunk(kChunk);
    const auto start = from.Read(0, ByteSpan(chunk).first(kMagic.size()));
    if (!start)
        return QVILX_CANNOT_READ;
    // A file shorter than the eight-byte mark, even an empty one, is refused here, before the
    // destination is opened and emptied.
    if (*start < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), chunk.begin()))
        return QVILX_NOT_INTERMEDIATE;
    // Copying a file onto itself would empty it first.
    if (IsSameFile(source, destination))
        return QVILX_OK;

    TFile to;
    if (to.Open(destination, OpenMode::CreateOrEmpty) != FileError::None)
        return QVILX_CANNOT_WRITE;
    // Starts again at 0 so that the mark is copied too; with full reads, 150000 bytes go as 65536,
    // 65536 and 18928.
    for (std::int64_t offset = 0;;) {
        const auto got = from.Read(offset, chunk);
        if (!got)
            return QVILX_CANNOT_READ;
        if (*got == 0)
            break;
        if (to.Write(offset, ByteView(chunk).first(*got)) != *got)
            return QVILX_CANNOT_WRITE;
        offset += static_cast<std::int64_t>(*got);
    }
    // Success needs both, so an error that shows only at flushing or closing is still reported.
    return to.Flush() && to.Close() ? QVILX_OK : QVILX_CANNOT_WRITE;
}

}  // namespace qv::ilx
