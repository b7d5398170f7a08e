#pragma once

#include "storage/BitSet.h"
#include "storage/keyindex/KeyIndexHeader.h"

#include <array>
#include <optional>

namespace qv {

/// How many visible entries each page of one index holds, worked out from the leaf map. The counts remember
/// the state of the index and the visible set that they were made for, so that they are never trusted for
/// another, and not made again for the same.
class TVisibleCounts {
public:
    /// Counts under gCurrentSearch. A map that cannot be read is reported, once for each state of the index;
    /// what was counted until then stays, but rules out no page.
    void Update(TDatabase& database, const KeyIndexHeader& header);

    bool IsFor(const KeyIndexHeader& header) const { return changeCounter_ == header.changeCounter; }

    /// Whether a page with count 0 is sure to hold none of these entries.
    bool Covers(const KeyIndexHeader& header, const TEntryBitmap& visible) const;

    int InPage(PageId page) const { return perPage_[page]; }
    int Total(const KeyIndexHeader& header) const;

    /// Takes out an entry whose key is in that page. False when it had not been counted.
    bool Drop(RecordId entry, PageId page);

private:
    bool Count(TDatabase& database, const KeyIndexHeader& header);
    void CountMapRecord(ByteView map, ByteView visible);

    std::optional<std::uint32_t> changeCounter_;
    bool complete_ = false;
    TEntryBitmap counted_;
    std::array<int, 256> perPage_{};  ///< for every value that a map byte can have
};

}  // namespace qv
