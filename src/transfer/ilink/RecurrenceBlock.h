#pragma once

#include "entries/EntryBuffers.h"
#include "platform/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// How a recurring or multi-day entry travels through an intermediate file: a block of 71 little-endian words
// in the binary field "_repBasic", and its excluded dates, as days since 1 January 1900, in "_repExcl".
namespace qv {

/// The names of the two binary fields of every section.
inline constexpr std::string_view kRepBasicField = "_repBasic";
inline constexpr std::string_view kRepExclField = "_repExcl";

/// What word 0 of the block says the entry does.
enum class ILinkPattern : std::uint16_t {
    Span = 0,
    Daily = 1,
    WeeklyOnWeekday = 2,
    MonthlyOnDay = 3,
    MonthlyOnWeekday = 4,
    YearlyOnDate = 5,
    YearlyOnWeekday = 6,
    QuarterlyOnDay = 7,
    ByFlags = 8,
};

struct RecurrenceBlock {
    static constexpr std::size_t kWords = 71;
    static constexpr std::size_t kStoredSize = 2 * kWords;
    static constexpr std::size_t kMaxExclusions = 256;
    static constexpr std::size_t kExclusionsSize = 4 * kMaxExclusions;

    // Word positions.
    static constexpr std::size_t kPattern = 0;
    static constexpr std::size_t kFirst = 1;  ///< and 2: u32
    static constexpr std::size_t kLast = 3;   ///< and 4: u32
    static constexpr std::size_t kInterval = 5;
    static constexpr std::size_t kLength = 6;
    static constexpr std::size_t kDateLabel = 7;  ///< to 9: "Date" and its NUL
    static constexpr std::size_t kDay = 38;
    static constexpr std::size_t kMonth = 39;
    static constexpr std::size_t kWeekday = 40;
    static constexpr std::size_t kWeek = 41;  ///< 1-4, or kLastWeek
    static constexpr std::size_t kWeekdayFlags = 42;
    static constexpr std::size_t kMonthFlags = 49;
    static constexpr std::size_t kWeekFlags = 61;
    static constexpr std::size_t kWeekFlagCount = 5;
    static constexpr std::size_t kExclusionCount = 66;

    static constexpr std::uint16_t kLastWeek = 5;

    std::array<std::uint16_t, kWords> words{};

    std::uint32_t Long(std::size_t at) const
    {
        return words[at] | static_cast<std::uint32_t>(words[at + 1]) << 16;
    }
    void SetLong(std::size_t at, std::uint32_t value)
    {
        words[at] = static_cast<std::uint16_t>(value);
        words[at + 1] = static_cast<std::uint16_t>(value >> 16);
    }

    Bytes Pack() const;
    /// Nothing unless the bytes are exactly one block.
    static std::optional<RecurrenceBlock> Unpack(ByteView bytes);
};

/// Days since 1 January 1900, and back.
std::uint32_t DaysSince1900(PackedDateTime date);
/// Nothing when the day lies outside the dates that the program keeps.
std::optional<PackedDateTime> DateOf1900Days(std::uint32_t days);

/// The block of an entry that recurs or spans several days, with the number of exclusions that go with it;
/// nothing for any other. `quarterStartMonth` is the database's first quarter month.
std::optional<RecurrenceBlock> MakeRecurrenceBlock(const EntryBuffers& entry, int quarterStartMonth,
                                                   std::size_t exclusionCount);

/// The excluded dates as the "_repExcl" value: at most kMaxExclusions of them.
Bytes PackExclusions(std::span<const std::int32_t> days);
/// The first `count` dates of a "_repExcl" value, as far as the value holds them.
std::vector<std::uint32_t> UnpackExclusions(ByteView bytes, std::size_t count);

/// What a block makes of an entry of the type.
struct ILinkRecurrence {
    RecurrenceInfo info;
    int spanDays = 0;  ///< of a multi-day entry: the number of its days, at least 2; else 0
};

/// Nothing when the block describes no recurrence that this entry type can have: an unknown pattern, a word
/// out of its range, a span on an entry that is no Schedule entry, or a last occurrence before the first.
std::optional<ILinkRecurrence> ReadRecurrenceBlock(const RecurrenceBlock& block, EntryType type);

}  // namespace qv
