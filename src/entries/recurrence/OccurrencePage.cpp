/*
 * Turns one page of occurrence lists from its stored image into heads and ranges and back, and
 * edits it in between. A head refers to its exclusions by their place among the page's ranges, so
 * whatever inserts or erases ranges must also correct the heads whose ranges lie behind. Append
 * and Remove both leave that to SetRanges, the first by way of Replace, which asks HasRoom before
 * it changes anything. In memory the heads count in items. Byte offsets appear in the stored
 * image, in the page's info and in the names of lists.
 */
#include "entries/recurrence/OccurrencePage.h"

#include "storage/Layout.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kItemSize = OccurrenceRange::kStoredSize;
constexpr std::size_t kItemsPerPage = TOccurrencePage::kStoredSize / kItemSize;

/// The minute bits of a head's two dates that hold the offset and the count of its ranges.
constexpr std::size_t kHeadNumberMask = 0x3FF;

// The date's minute bits are free for this because a list's bounds are dates without a time.
std::size_t HeadNumberIn(PackedDateTime date)
{
    return date.Bits() & kHeadNumberMask;
}

PackedDateTime WithHeadNumber(PackedDateTime date, std::size_t number)
{
    return date.WithMinute(static_cast<int>(number & kHeadNumberMask));
}

}  // namespace

std::optional<TOccurrencePage> TOccurrencePage::Decode(ByteView image, const OccurrencePageInfo& info)
{
    // A used size below the heads' size counts as a page of heads without ranges, which also keeps
    // the subtraction below from wrapping.
    const std::size_t usedSize = std::max(info.usedSize, info.headsSize);
    if (usedSize > image.size() || usedSize % kItemSize != 0 || info.headsSize % kItemSize != 0)
        return std::nullopt;

    TOccurrencePage page;
    page.heads_.resize(info.headsSize / kItemSize);
    page.ranges_.resize((usedSize - info.headsSize) / kItemSize);
    TByteReader reader(image);
    for (Head& head : page.heads_) {
        OccurrenceRange stored;
        // A head has the layout of a range, two dates, so it is read as one and its numbers are
        // then taken out of the minute bits.
        reader(stored);
        // The stored offset counts bytes from the first range, not from the start of the page.
        // Whether the ranges exist is not checked here but in List, so one bad head does not cost
        // the whole page.
        head = {stored.DatesOnly(), HeadNumberIn(stored.start) / kItemSize, HeadNumberIn(stored.end)};
    }
    reader(page.ranges_);
    std::ranges::transform(page.ranges_, page.ranges_.begin(), &OccurrenceRange::DatesOnly);
    return page;
}

Bytes TOccurrencePage::Encode() const
{
    Bytes image;
    image.reserve(kStoredSize);
    TByteWriter writer(image);
    for (const Head& head : heads_)
        writer(WithHeadNumber(head.bounds.start, head.firstRange * kItemSize),
               WithHeadNumber(head.bounds.end, head.rangeCount));
    writer(ranges_);
    // The image always has the full page size, whatever part of it is in use.
    image.resize(kStoredSize);
    return image;
}

OccurrencePageInfo TOccurrencePage::Info(std::uint16_t record) const
{
    // The item count covers heads and ranges alike, since both take the same space.
    const std::size_t items = heads_.size() + ranges_.size();
    return {record, static_cast<std::uint16_t>(items), static_cast<std::uint16_t>(heads_.size() * kItemSize),
            static_cast<std::uint16_t>(items * kItemSize)};
}

std::optional<OccurrenceList> TOccurrencePage::List(std::uint16_t offset) const
{
    if (offset % kItemSize != 0 || offset / kItemSize >= heads_.size())
        return std::nullopt;
    const Head& head = heads_[offset / kItemSize];
    OccurrenceList list{head.bounds.start, head.bounds.end};
    // Without ranges the head's firstRange means nothing and is not looked at.
    if (head.rangeCount == 0)
        return list;
    if (head.firstRange + head.rangeCount > ranges_.size())
        return std::nullopt;
    const auto ranges = std::span(ranges_).subspan(head.firstRange, head.rangeCount);
    list.exclusions.assign(ranges.begin(), ranges.end());
    return list;
}

std::optional<std::uint16_t> TOccurrencePage::Append(const OccurrenceList& list)
{
    const auto offset = static_cast<std::uint16_t>(heads_.size() * kItemSize);
    // The empty head is added first so that HasRoom counts its space too. If the list does not
    // fit, it is taken off again.
    heads_.emplace_back();
    if (Replace(offset, list))
        return offset;
    heads_.pop_back();
    return std::nullopt;
}

bool TOccurrencePage::Replace(std::uint16_t offset, const OccurrenceList& list)
{
    Head& head = heads_[offset / kItemSize];
    if (!HasRoom(head, list.exclusions.size()))
        return false;
    head.bounds = {list.first, list.last};
    SetRanges(head, list.exclusions);
    return true;
}

void TOccurrencePage::Remove(std::uint16_t offset)
{
    const auto head = heads_.begin() + static_cast<std::ptrdiff_t>(offset / kItemSize);
    // The ranges must go while the head still exists, since its old place and count tell which
    // other heads have to be corrected.
    SetRanges(*head, {});
    heads_.erase(head);
}

/// A list's first ranges go behind all others.
std::size_t TOccurrencePage::StartOfRanges(const Head& head) const
{
    return head.rangeCount > 0 ? head.firstRange : ranges_.size();
}

bool TOccurrencePage::LiesBehind(const Head& other, const Head& head)
{
    // A head without ranges lies nowhere, so it is neither behind another nor has any behind it. A
    // head is never behind itself.
    return other.rangeCount > 0 && head.rangeCount > 0 &&
           other.firstRange >= head.firstRange + head.rangeCount;
}

bool TOccurrencePage::HasRoom(const Head& head, std::size_t rangeCount) const
{
    // Only the place of a list's first range has to fit into the ten bits. The ranges after it may
    // reach beyond.
    const auto canBeNamed = [](std::size_t range) { return range * kItemSize <= kHeadNumberMask; };
    if (heads_.size() + ranges_.size() - head.rangeCount + rangeCount > kItemsPerPage)
        return false;
    // With no more ranges than before, the others stay or move down, so their offsets still fit.
    // This also lets a list without exclusions be added when new ranges could no longer be named.
    if (rangeCount <= head.rangeCount)
        return true;
    return canBeNamed(StartOfRanges(head)) && std::ranges::all_of(heads_, [&](const Head& other) {
               return !LiesBehind(other, head) || canBeNamed(other.firstRange - head.rangeCount + rangeCount);
           });
}

void TOccurrencePage::SetRanges(Head& head, const std::vector<OccurrenceRange>& ranges)
{
    // This must run before the head gets its new count, because LiesBehind goes by the old one.
    // When three ranges give way to one, a head whose ranges start at 7 then has them at 5.
    for (Head& other : heads_)
        if (LiesBehind(other, head))
            other.firstRange = other.firstRange - head.rangeCount + ranges.size();

    const std::size_t start = StartOfRanges(head);
    const auto first = ranges_.begin() + static_cast<std::ptrdiff_t>(start);
    const auto place = ranges_.erase(first, first + static_cast<std::ptrdiff_t>(head.rangeCount));
    ranges_.insert(place, ranges.begin(), ranges.end());
    head.firstRange = ranges.empty() ? 0 : start;
    head.rangeCount = ranges.size();
}

}  // namespace qv
