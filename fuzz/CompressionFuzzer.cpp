#include "storage/Compression.h"

#include <algorithm>
#include <cstdlib>

using namespace qv;

namespace {

constexpr std::size_t kRoom = 20'000;

void CheckRoundTrip(ByteView record)
{
    if (record.empty())
        return;
    Bytes expanded(record.size());
    if (ExpandRecord(CompressRecord(record), expanded) != record.size() ||
        !std::ranges::equal(expanded, record))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteView input(data, size);
    CheckRoundTrip(input);

    // As a stored image the input may be refused, but what it does expand to is a record with long runs.
    Bytes record(kRoom);
    if (const auto length = ExpandRecord(input, record))
        CheckRoundTrip(ByteView(record).first(*length));
    return 0;
}
