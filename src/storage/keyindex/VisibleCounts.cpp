#include "storage/keyindex/VisibleCounts.h"

#include "storage/Messages.h"
#include "storage/keyindex/LeafMap.h"
#include "storage/keyindex/SearchResult.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kLocationUnreadableMap = 2301;

const TEntryBitmap& VisibleSet()
{
    static const TEntryBitmap everything = ~TEntryBitmap{};
    return gCurrentSearch ? gCurrentSearch->result : everything;
}

}  // namespace

void TVisibleCounts::Update(TDatabase& database, const KeyIndexHeader& header)
{
    if (IsFor(header) && complete_ && counted_ == VisibleSet())
        return;

    const TKeepError keep;
    const bool reported = IsFor(header) && !complete_;
    changeCounter_ = header.changeCounter;
    counted_ = VisibleSet();
    complete_ = Count(database, header);
    if (!complete_ && !reported)
        ReportError(kDataIntegrityError, kLocationUnreadableMap, Module::KeyIndex);
}

bool TVisibleCounts::Covers(const KeyIndexHeader& header, const TEntryBitmap& visible) const
{
    return IsFor(header) && complete_ && (counted_ == visible || counted_.Contains(visible));
}

int TVisibleCounts::Total(const KeyIndexHeader& header) const
{
    int total = 0;
    for (PageId page = 1; page <= kMaxPageId; ++page)
        total += header.HasPage(page) ? perPage_[page] : 0;
    return total;
}

bool TVisibleCounts::Drop(RecordId entry, PageId page)
{
    const bool wasCounted = counted_.Has(entry) && page != kNoPage && perPage_[page] > 0;
    counted_.Remove(entry);
    if (wasCounted)
        --perPage_[page];
    return wasCounted;
}

bool TVisibleCounts::Count(TDatabase& database, const KeyIndexHeader& header)
{
    perPage_.fill(0);
    for (std::size_t number = 0; number < kLeafMapRecords; ++number) {
        const auto map = ReadLeafMap(database, header.leafMaps[number]);
        if (!map)
            return false;
        CountMapRecord(*map, ByteView(counted_.bytes).subspan(number * kEntriesPerLeafMap / 8));
    }

    const auto impossiblePages = std::span(perPage_).subspan(kMaxPageId + 1);
    if (std::ranges::any_of(impossiblePages, [](int count) { return count != 0; }))
        return Fail(Error::FileCorrupted);
    return true;
}

void TVisibleCounts::CountMapRecord(ByteView map, ByteView visible)
{
    // The last record has room for more entries than there can be.
    map = map.first(std::min(map.size(), visible.size() * 8));
    for (std::size_t first = 0; first < map.size(); first += 8) {
        const ByteView pages = map.subspan(first, std::min<std::size_t>(8, map.size() - first));
        unsigned bits = visible[first / 8];
        for (auto page = pages.begin(); bits != 0 && page != pages.end(); ++page, bits >>= 1)
            perPage_[*page] += static_cast<int>(bits & 1);
    }
}

}  // namespace qv
