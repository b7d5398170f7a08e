#pragma once

#include "storage/EntryType.h"
#include "storage/PackedDate.h"

namespace qv {

enum class RecurrenceKind : std::uint8_t { Weekly, BiWeekly, Monthly, Quarterly, Yearly, None };

/// On which days a series occurs. Weekdays count from Sunday = 1, and bit 0 of a weekday mask is Sunday.
///
///     kind                 selector                        value
///     Weekly               0                               weekday mask
///     BiWeekly             IsOddWeek of its weeks          weekday mask
///     Monthly, Quarterly   0                               day of the period, or kLast
///                          weekday                         which one in the period, or kLast
///     Yearly               month                           day of the month
///                          which * 16 + month (5 = last)   weekday
class RecurrencePattern {
public:
    static constexpr std::size_t kStoredSize = 4;
    static constexpr int kLast = 99;
    static constexpr int kEveryWeekday = 0x7F;

    constexpr RecurrencePattern() = default;
    constexpr RecurrencePattern(RecurrenceKind kind, int selector, int value)
        : typeAndKind_(static_cast<std::uint8_t>(static_cast<int>(kind) << 3)),
          rule_(static_cast<std::uint16_t>((selector & 0x7F) << 2 | (value & 0x7F) << 9))
    {
    }
    static constexpr RecurrencePattern Daily() { return {RecurrenceKind::Weekly, 0, kEveryWeekday}; }

    constexpr RecurrenceKind Kind() const
    {
        const auto kind = static_cast<RecurrenceKind>(typeAndKind_ >> 3);
        return kind < RecurrenceKind::None ? kind : RecurrenceKind::None;
    }
    constexpr int Selector() const { return rule_ >> 2 & 0x7F; }
    constexpr int Value() const { return rule_ >> 9; }

    // Each changes its own field and leaves every other bit as it was: stored patterns carry bits that only
    // their writer knows.
    [[nodiscard]] constexpr RecurrencePattern WithKind(RecurrenceKind kind) const
    {
        RecurrencePattern pattern = *this;
        pattern.typeAndKind_ = static_cast<std::uint8_t>((typeAndKind_ & 7) | static_cast<int>(kind) << 3);
        return pattern;
    }
    [[nodiscard]] constexpr RecurrencePattern WithSelector(int selector) const
    {
        RecurrencePattern pattern = *this;
        pattern.rule_ = static_cast<std::uint16_t>((rule_ & ~(0x7F << 2)) | (selector & 0x7F) << 2);
        return pattern;
    }
    [[nodiscard]] constexpr RecurrencePattern WithValue(int value) const
    {
        RecurrencePattern pattern = *this;
        pattern.rule_ = static_cast<std::uint16_t>((rule_ & 0x1FF) | (value & 0x7F) << 9);
        return pattern;
    }

    /// Whether both give the same days, whatever entries they belong to.
    constexpr bool SameRule(const RecurrencePattern& other) const
    {
        return Kind() == other.Kind() && Selector() == other.Selector() && Value() == other.Value();
    }

    // Inside a repeat key, the spare bits carry these two of the entry's values.
    constexpr EntryType Type() const { return static_cast<EntryType>(typeAndKind_ & 7); }
    constexpr void SetType(EntryType type)
    {
        typeAndKind_ = static_cast<std::uint8_t>((typeAndKind_ & ~7) | static_cast<int>(type));
    }
    constexpr std::uint8_t Priority() const { return priority_; }
    constexpr void SetPriority(std::uint8_t priority) { priority_ = priority; }

    constexpr bool operator==(const RecurrencePattern&) const = default;
    void Fields(auto& io) { io(priority_, typeAndKind_, rule_); }

private:
    std::uint8_t priority_ = 0;
    std::uint8_t typeAndKind_ = static_cast<int>(RecurrenceKind::None) << 3;
    std::uint16_t rule_ = 0;
};

/// A series as an entry in memory knows it. It is stored in the repeat table, not in the entry's record.
struct RecurrenceInfo {
    RecurrencePattern pattern;
    PackedDateTime first;  ///< zero: the entry neither recurs nor spans several days
    PackedDateTime last;   ///< zero: not given; MaxDate: no end

    bool IsSeries() const { return first != PackedDateTime{}; }
    bool operator==(const RecurrenceInfo&) const = default;
};

/// A repeat key's place in the repeat table.
using RepeatSlot = std::uint16_t;
inline constexpr RepeatSlot kNoRepeatSlot = 0xFFFF;

}  // namespace qv
