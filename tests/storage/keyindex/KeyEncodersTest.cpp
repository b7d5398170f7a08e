/*
 * Compares index keys with their stored bytes, written out by hand, so that a change of the format
 * shows up as a failing row. A row pairs one encoder call with the key it must give; bytes that
 * the row leaves out are zero and count in the comparison. The second test puts a number into a
 * key and reads it back whole and in part.
 */
#include "storage/keyindex/KeyEncoders.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace std::literals;
using enum EntryType;

/// 6 May 1995, which a key holds as 7C B5 30 00 plus the minute.
constexpr PackedDateTime At(int minute)
{
    return {1995, 5, 6, minute};
}

TEST(KeyEncoders, WriteTheStoredBytes)
{
    // Schedules store the minute plus one: 1439 becomes 1440, 0x5A0, hence 35 A0, while kNoTime
    // becomes 0 and sorts first. One week before 6 May is 29 April, 7C B4 E8 00, but 999 years
    // before stops at 1 January 1753, 6D 91 08 00. A status key without a year gets the year 3000,
    // 0xBB8, and has its priority in front.
    const std::pair<IndexKey, IndexKey> cases[] = {
        {MakeRawDateKey(At(kNoTime)), {0x7C, 0xB5, 0x37, 0xFF}},
        {MakeDayKey(At(600)), {0x7C, 0xB5, 0x30, 0x00}},
        {MakeScheduleKey(At(kNoTime)), {0x7C, 0xB5, 0x30, 0x00}},
        {MakeScheduleKey(At(1439)), {0x7C, 0xB5, 0x35, 0xA0}},

        {MakeDateKey(At(0), Schedule), {0x7C, 0xB5, 0x30, 0x01, 0}},
        {MakeDateKey(At(600), Message), {0x7C, 0xB5, 0x30, 0x00, 5}},
        {MakeDateKey(At(kFinishedMinute), Task), {0x7C, 0xB5, 0x30, 0x00, 0x81}},

        {MakeDateKindKey(At(kNoTime), Schedule, 9), {0x7C, 0xB5, 0x30, 0x00, 0}},
        {MakeDateKindKey(At(kNoTime), Task, kNoPriority), {0x7C, 0xB5, 0x30, 0xFF, 1}},
        {MakeDateKindKey(At(kFinishedMinute), RUrezu, 9), {0x7C, 0xB5, 0x30, 0x09, 0x82}},
        {MakeDateKindKey(At(600), Note, 9), {0x7C, 0xB5, 0x37, 0xFF, 4}},
        {MakeLastDateKindKey(At(600)), {0x7C, 0xB5, 0x37, 0xFF, 0xFF}},

        {MakeAdvanceNoticeKey(At(600), {1, DateUnit::Weeks}, Schedule),
         {0x7C, 0xB5, 0x32, 0x59, 0x7C, 0xB4, 0xE8, 0x00}},
        {MakeAdvanceNoticeKey(At(600), {999, DateUnit::Years}, Task),
         {0x7C, 0xB5, 0x30, 0x00, 0x6D, 0x91, 0x08, 0x00}},

        {MakeNameKey("Li\0xy"sv, 0x1234), {'L', 'I', 0, 0, 0, 0x12, 0x34, 0}},
        {MakeNameKey("m\xFCller", 1, At(0)), {'M', 0xFC, 'L', 'L', 'E', 0, 1, 1}},
        {MakeDateNameKey("Li", 0x1234, At(600)), {0x7C, 0xB5, 0x30, 0x00, 'L', 'I', 0, 0, 0, 0x12, 0x34}},

        {MakeStatusKey(At(kNoTime), 3), {0xFF, 0x7C, 0xB5, 0x37, 3}},
        {MakeStatusKey(At(kFinishedMinute), 3), {0xFF, 0x7C, 0xB5, 0x35, 3}},
        {MakeStatusKey({0, 5, 6}, 3), {3, 0xBB, 0x85, 0x30, 0xFF}},
        {MakeStatusKey({}, kNoPriority), {0xFF, 0xBB, 0x80, 0x00, 0xFF}},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(key, expected);
}

TEST(KeyEncoders, NumbersAreBigEndian)
{
    constexpr std::uint64_t kListOrder = 0xFFFF'F7FF'FFFF'FFFE;
    IndexKey key{};
    PutKeyNumber(key, 0, kListOrder);
    EXPECT_EQ(key, (IndexKey{0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(GetKeyNumber<std::uint64_t>(key, 0), kListOrder);
    EXPECT_EQ(GetKeyNumber<std::uint16_t>(key, 2), 0xF7FF);
    // The date comes back as it is stored, so minute 600 of a schedule reads as 601.
    EXPECT_EQ(GetKeyDate(MakeScheduleKey(At(600))), At(601));
}

}  // namespace
}  // namespace qv
