/*
 * Maps each section of the user-definition file to its byte offset and its lock range. The
 * system's own sections come first, followed by user records of equal size, found by slot number.
 * These numbers are the stored format: changing one misreads the files that already exist.
 */
#pragma once

#include "storage/userdef/StoredRecord.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserSlots.h"

// Where the sections of the user-definition file and their lock ranges lie.

namespace qv::userdef {

constexpr std::int64_t LockRange(int number)
{
    return kFirstLockRange + number * kLockRangeSize;
}

inline constexpr SectionPlace kSystemId{0, LockRange(0)};
inline constexpr SectionPlace kSharedDialCodes{4, LockRange(1)};
inline constexpr SectionPlace kSystemHeader{252, LockRange(2)};
inline constexpr SectionPlace kUserNameTable{314, LockRange(3)};

inline constexpr std::int64_t kFirstUserRecord = 3396;
inline constexpr std::int64_t kUserRecordSize = 2576;
inline constexpr std::int64_t kFileSize = kFirstUserRecord + kUserSlots * kUserRecordSize;

constexpr SectionPlace PlaceOf(int slot, UserPart part)
{
    constexpr int kFirstUserRange = 4;
    constexpr int kRangesPerUser = 8;
    constexpr struct {
        int offset;
        int range;
    } kParts[] = {
        {0, 0},     // Preferences
        {302, 1},   // RecentPaths
        {1598, 1},  // UserInfo
        {1784, 2},  // DialSettings
        {2090, 3},  // ProxyRights
        {2122, 4},  // LabelLayout
        {2154, 5},  // CardLayout
        {2186, 6},  // Extra
    };
    // The part's value indexes the table, so the rows must keep the order of UserPart. For
    // UserInfo in slot 1 the offset is 3396 + 2576 + 1598 = 7570 and the range is 4 + 8 + 1 = 13.
    const auto [offset, range] = kParts[static_cast<std::size_t>(part)];
    return {kFirstUserRecord + slot * kUserRecordSize + offset,
            LockRange(kFirstUserRange + slot * kRangesPerUser + range)};
}

}  // namespace qv::userdef
