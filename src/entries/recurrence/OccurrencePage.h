#pragma once

#include "entries/recurrence/OccurrenceList.h"

namespace qv {

/// A page's entry in the header of the occurrence map. Sizes are in bytes.
struct OccurrencePageInfo {
    std::uint16_t record = 0;  ///< 0: not yet allocated
    std::uint16_t items = 0;
    std::uint16_t headsSize = 0;
    std::uint16_t usedSize = 0;

    bool operator==(const OccurrencePageInfo&) const = default;
    void Fields(auto& io) { io(record, items, headsSize, usedSize); }
};

/// The heads of some lists, followed by their exclusion ranges. A list is named by its head's offset.
///
/// A head has ten bits for the offset of its ranges, so a page can be full long before its bytes run out.
class TOccurrencePage {
public:
    static constexpr std::size_t kStoredSize = 4096;

    /// Nothing when the sizes do not fit the page.
    static std::optional<TOccurrencePage> Decode(ByteView image, const OccurrencePageInfo& info);
    Bytes Encode() const;
    OccurrencePageInfo Info(std::uint16_t record) const;

    /// Nothing when no head lies there, or its ranges lie outside the page.
    std::optional<OccurrenceList> List(std::uint16_t offset) const;

    // Each of these leaves the page as it was when the list does not fit.
    std::optional<std::uint16_t> Append(const OccurrenceList& list);
    bool Replace(std::uint16_t offset, const OccurrenceList& list);

    /// The heads behind it move down by one. The list must exist, as for Replace.
    void Remove(std::uint16_t offset);

    bool operator==(const TOccurrencePage&) const = default;

private:
    struct Head {
        OccurrenceRange bounds;
        std::size_t firstRange = 0;
        std::size_t rangeCount = 0;

        bool operator==(const Head&) const = default;
    };

    static bool LiesBehind(const Head& other, const Head& head);
    std::size_t StartOfRanges(const Head& head) const;
    bool HasRoom(const Head& head, std::size_t rangeCount) const;
    void SetRanges(Head& head, const std::vector<OccurrenceRange>& ranges);

    std::vector<Head> heads_;
    std::vector<OccurrenceRange> ranges_;
};

}  // namespace qv
