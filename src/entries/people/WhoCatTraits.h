#pragma once

#include "entries/people/WhoCatBitmap.h"
#include "storage/storfmgr/RecordTypes.h"

#include <array>
#include <bit>
#include <vector>

namespace qv {

/// All that tells one of the eight lists from another.
struct WhoCatTraits {
    WhoCatKind kind;
    int capacity;
    RecordTypeCode type;
    RecordTypeCode tableType;  ///< of the table that names each item's entry set

    // The records of a shared list. The member record names those of a personal one.
    RecordId record = 0;
    RecordId tableRecord = 0;
};

// clang-format off
inline constexpr std::array<WhoCatTraits, 8> kWhoCatTraits{{
    {WhoCatKind::PersonalAssigneeNames,  64,  RecordTypeCode::PersonalAssigneeNames,  RecordTypeCode::PersonalAssigneeNameTable},
    {WhoCatKind::PersonalAssigneeGroups, 16,  RecordTypeCode::PersonalAssigneeGroups, RecordTypeCode::PersonalAssigneeGroupTable},
    {WhoCatKind::SharedAssigneeNames,    256, RecordTypeCode::SharedAssigneeNames,    RecordTypeCode::SharedAssigneeNameTable,
     misc::kSharedAssigneeNames,  misc::kSharedAssigneeNameTable},
    {WhoCatKind::SharedAssigneeGroups,   48,  RecordTypeCode::SharedAssigneeGroups,   RecordTypeCode::SharedAssigneeGroupTable,
     misc::kSharedAssigneeGroups, misc::kSharedAssigneeGroupTable},
    {WhoCatKind::PersonalCategoryNames,  240, RecordTypeCode::PersonalCategoryNames,  RecordTypeCode::PersonalCategoryNameTable},
    {WhoCatKind::PersonalCategoryGroups, 16,  RecordTypeCode::PersonalCategoryGroups, RecordTypeCode::PersonalCategoryGroupTable},
    {WhoCatKind::SharedCategoryNames,    720, RecordTypeCode::SharedCategoryNames,    RecordTypeCode::SharedCategoryNameTable,
     misc::kSharedCategoryNames,  misc::kSharedCategoryNameTable},
    {WhoCatKind::SharedCategoryGroups,   48,  RecordTypeCode::SharedCategoryGroups,   RecordTypeCode::SharedCategoryGroupTable,
     misc::kSharedCategoryGroups, misc::kSharedCategoryGroupTable},
}};
// clang-format on

/// The kind's place in kWhoCatTraits.
constexpr std::size_t IndexOf(WhoCatKind kind)
{
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(kind)));
}

constexpr const WhoCatTraits& TraitsOf(WhoCatKind kind)
{
    return kWhoCatTraits[IndexOf(kind)];
}

/// The groups that go with a list of names, and the other way round.
constexpr WhoCatKind PartnerOf(WhoCatKind kind)
{
    return kWhoCatTraits[IndexOf(kind) ^ 1].kind;
}

/// The four lists of assignees, or the four of categories.
constexpr WhoCatKindMask ClassOf(WhoCatKind kind)
{
    return kAssigneeKinds.Has(kind) ? kAssigneeKinds : kCategoryKinds;
}

/// In the order of kWhoCatTraits, which is also the order in which lists are locked.
std::vector<WhoCatKind> KindsIn(WhoCatKindMask kinds);

}  // namespace qv
