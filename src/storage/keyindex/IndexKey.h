#pragma once

#include <array>
#include <cstdint>

namespace qv {

/// The fifteen orders in which entries can be walked. The numbers are stored.
enum class IndexKind : std::uint8_t {
    MainDate,
    Modified,
    ScheduleDate,
    AdvanceNotice,
    ListOrder,
    NoteDay,
    Person,
    Organization,
    DayAndPerson,
    Zip,
    OpenTasks,
    FinishedTasks,
    DateAndKind,
    Sent,
    CreationStamp,
};
inline constexpr int kIndexCount = 15;

/// Compared byte by byte. Each index uses the first few bytes; the rest are zero.
using IndexKey = std::array<std::uint8_t, 12>;

struct IndexTraits {
    std::uint8_t comparedLength;
    bool hasSerial;       ///< equal keys are allowed, and told apart by a number behind the compared bytes
    bool hasOccurrences;  ///< a walk merges the occurrences of recurring entries in

    constexpr std::size_t StoredLength() const { return comparedLength + (hasSerial ? 4U : 0U); }
};

constexpr IndexTraits TraitsOf(IndexKind index)
{
    constexpr IndexTraits kTraits[kIndexCount] = {
        {5, true, true},    // MainDate
        {5, true, false},   // Modified
        {4, true, true},    // ScheduleDate
        {8, true, true},    // AdvanceNotice
        {8, false, false},  // ListOrder
        {4, true, true},    // NoteDay
        {8, false, false},  // Person
        {8, false, false},  // Organization
        {11, false, true},  // DayAndPerson
        {8, false, false},  // Zip
        {5, true, true},    // OpenTasks
        {5, true, false},   // FinishedTasks
        {5, true, true},    // DateAndKind
        {5, true, false},   // Sent
        {6, false, false},  // CreationStamp
    };
    return kTraits[static_cast<std::size_t>(index)];
}

constexpr std::size_t KeyLengthOf(IndexKind index)
{
    return TraitsOf(index).comparedLength;
}

}  // namespace qv
