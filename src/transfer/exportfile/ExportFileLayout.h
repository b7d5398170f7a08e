#pragma once

#include "entries/people/WhoCatBitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Where things lie in our own export file. All numbers are little-endian, all offsets from the start of the
// file unless they are said to be within the name block. Archives and the rebuild's working files are export
// files too.
//
//   0        the 12-byte header, written last: version, frame count, 8 reserved bytes
//   12       the 27,512-byte name block
//   27,524   the eight description tables, one after the other
//   then     one frame per entry: u16 n, u16 t, n bytes of record image (its last t bytes the text), and for
//   an
//            entry with a repeat key the 24-byte key, u16 m and m bytes of occurrence list
namespace qv::exportfile {

inline constexpr std::uint16_t kVersion = 2;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::int64_t kNameBlockOffset = 12;
inline constexpr std::size_t kNameBlockSize = 27512;
inline constexpr std::int64_t kDescriptionsOffset = 27524;
inline constexpr std::size_t kFrameHeadSize = 4;
inline constexpr std::size_t kRepeatKeySize = 24;
inline constexpr std::size_t kItemNameSize = 12;
inline constexpr std::size_t kDescriptionLength = 60;  ///< characters, without the NUL that ends each one

// Within the name block.
inline constexpr std::size_t kExportingMember = 0;  ///< u16; 2046 = not a member
inline constexpr std::size_t kUsersTable = 16898;   ///< the exporting database's, names in ANSI
inline constexpr std::size_t kUsersTableSize = 4096;
inline constexpr std::size_t kUsersTableNumbers = 2560;  ///< within the users table: 256 u16 member numbers
inline constexpr std::size_t kUsersTableOrder = 2048;    ///< within the users table: 256 u16 slot words
inline constexpr std::size_t kAssigneeNameResources = 27458;   ///< 256 bits
inline constexpr std::size_t kAssigneeGroupResources = 27490;  ///< 48 bits
inline constexpr std::size_t kDescriptionSizes = 27496;        ///< eight u16, in kDescriptionOrder

/// The first 12 bytes of the file, written last.
struct ExportFileHeader {
    static constexpr std::size_t kStoredSize = kHeaderSize;
    std::uint16_t version = kVersion;
    std::uint16_t frames = 0;  ///< only a total for the progress of a reader
    std::array<std::uint8_t, 8> reserved{};
    void Fields(auto& io) { io(version, frames, reserved); }
};

/// One of the eight lists as the name block holds it. For a group list, `members` is where its rows of member
/// bits begin (one row of `rowBytes` per group, bit n = name n of the partner list); a name list has none.
struct ListPlace {
    WhoCatKind kind;
    std::size_t names;              ///< capacity × 12 bytes of names, NUL-padded; first byte 0 = unused
    std::size_t capacity;           ///< items
    std::size_t members;            ///< 0 for a name list
    std::size_t rowBytes;           ///< 0 for a name list
    std::size_t descriptionBlocks;  ///< records of 16 descriptions
};

// clang-format off
inline constexpr std::array<ListPlace, 8> kLists{{
    {WhoCatKind::PersonalCategoryNames,   2,     240, 0,     0,  15},
    {WhoCatKind::PersonalCategoryGroups,  2882,  16,  20994, 30, 1},
    {WhoCatKind::SharedCategoryNames,     3074,  720, 0,     0,  45},
    {WhoCatKind::SharedCategoryGroups,    11714, 48,  21474, 90, 3},
    {WhoCatKind::PersonalAssigneeNames,   12290, 64,  0,     0,  4},
    {WhoCatKind::PersonalAssigneeGroups,  13058, 16,  25794, 8,  1},
    {WhoCatKind::SharedAssigneeNames,     13250, 256, 0,     0,  16},
    {WhoCatKind::SharedAssigneeGroups,    16322, 48,  25922, 32, 3},
}};
// clang-format on

/// The order of the description tables in the file and of their sizes at kDescriptionSizes: the same as
/// kLists. The table's position among the eight.
constexpr std::size_t DescriptionIndexOf(WhoCatKind kind)
{
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        if (kLists[i].kind == kind) {
            return i;
        }
    }
    return 0;
}

constexpr const ListPlace& PlaceOf(WhoCatKind kind)
{
    return kLists[DescriptionIndexOf(kind)];
}

}  // namespace qv::exportfile
