/*
 * Defines the eight kinds of list, the masks that group them, and the bitmaps that select items
 * from them. An ItemSet holds the four sections of one class, and a WhoCatBitmap joins the
 * assignee and category sets. Code that works list by list reaches a section through its kind,
 * while whole sets are combined with the operators. The Fields methods fix the stored order.
 */
#pragma once

#include "entries/people/Members.h"
#include "storage/Flags.h"

namespace qv {

/// The eight lists of assignees ("Who") and categories ("Cat").
enum class WhoCatKind : std::uint8_t {
    // The low four bits are assignees and the high four categories. Within each half the lower two
    // are personal and the upper two shared, with names on the even bits and groups on the odd
    // ones. The masks below rely on this pattern.
    PersonalAssigneeNames = 0x01,
    PersonalAssigneeGroups = 0x02,
    SharedAssigneeNames = 0x04,
    SharedAssigneeGroups = 0x08,
    PersonalCategoryNames = 0x10,
    PersonalCategoryGroups = 0x20,
    SharedCategoryNames = 0x40,
    SharedCategoryGroups = 0x80,
};

using WhoCatKindMask = Flags<WhoCatKind>;
inline constexpr auto kAssigneeKinds = WhoCatKindMask::FromBits(0x0F);
inline constexpr auto kCategoryKinds = WhoCatKindMask::FromBits(0xF0);
// For example, 0x33 is 0x01 + 0x02 + 0x10 + 0x20, the four personal kinds. Masks can be combined:
// the bits common to this one and kNameKinds, 0x11, are the two personal name lists.
inline constexpr auto kPersonalKinds = WhoCatKindMask::FromBits(0x33);
inline constexpr auto kSharedKinds = WhoCatKindMask::FromBits(0xCC);
inline constexpr auto kNameKinds = WhoCatKindMask::FromBits(0x55);
inline constexpr auto kGroupKinds = WhoCatKindMask::FromBits(0xAA);
inline constexpr auto kSharedAssigneeKinds = WhoCatKindMask::FromBits(0x0C);
inline constexpr auto kAllKinds = WhoCatKindMask::FromBits(0xFF);

/// A selection from the four lists of one class. Bit n of a section is item n of its list.
template <std::size_t PersonalBytes, std::size_t SharedBytes>
struct ItemSet {
    static constexpr std::size_t kStoredSize = PersonalBytes + 2 + SharedBytes + GroupSet::kStoredSize;

    BitSet<PersonalBytes> personalNames;
    BitSet<2> personalGroups;
    BitSet<SharedBytes> sharedNames;
    GroupSet sharedGroups;

    bool HasPersonal() const { return !personalNames.IsEmpty() || !personalGroups.IsEmpty(); }
    bool HasShared() const { return !sharedNames.IsEmpty() || !sharedGroups.IsEmpty(); }
    bool IsEmpty() const { return !HasPersonal() && !HasShared(); }
    void ClearPersonal()
    {
        personalNames.Clear();
        personalGroups.Clear();
    }

    std::size_t Count() const
    {
        return personalNames.Count() + personalGroups.Count() + sharedNames.Count() + sharedGroups.Count();
    }
    bool Intersects(const ItemSet& other) const { return !(*this & other).IsEmpty(); }
    // True when nothing in the other set is missing here, so an empty set is contained in any set.
    bool Contains(const ItemSet& other) const { return (*this & other) == other; }

    friend ItemSet operator|(const ItemSet& a, const ItemSet& b)
    {
        return {a.personalNames | b.personalNames, a.personalGroups | b.personalGroups,
                a.sharedNames | b.sharedNames, a.sharedGroups | b.sharedGroups};
    }
    // Sets the bits of unused item numbers too. Such a result must be cut down to the existing
    // items before its bits are taken for items.
    friend ItemSet operator~(const ItemSet& a)
    {
        return {~a.personalNames, ~a.personalGroups, ~a.sharedNames, ~a.sharedGroups};
    }
    // Formed from the two operators above: what is missing from neither set is in both.
    friend ItemSet operator&(const ItemSet& a, const ItemSet& b) { return ~(~a | ~b); }

    bool operator==(const ItemSet&) const = default;
    void Fields(auto& io) { io(personalNames, personalGroups, sharedNames, sharedGroups); }
};

using AssigneeSet = ItemSet<8, 32>;
using CategorySet = ItemSet<30, 90>;

struct WhoCatBitmap {
    // The assignees take 8 + 2 + 32 + 6 = 48 bytes and the categories 30 + 2 + 90 + 6 = 128.
    static constexpr std::size_t kStoredSize = 176;

    AssigneeSet assignees;
    CategorySet categories;

    // The span points into this bitmap, so writing to it changes the selection, and it must not
    // outlive the bitmap.
    ByteSpan Section(WhoCatKind kind);
    ByteView Section(WhoCatKind kind) const;

    bool operator==(const WhoCatBitmap&) const = default;
    void Fields(auto& io) { io(assignees, categories); }
};

/// An item keeps its number for life; the number of a deleted one is used again.
struct WhoCatItem {
    // The default, zero, is none of the eight kinds.
    WhoCatKind kind{};
    int number = 0;

    bool operator==(const WhoCatItem&) const = default;
};

bool WhoCatTestBit(const WhoCatBitmap& selection, WhoCatItem item);
void WhoCatSetBit(WhoCatBitmap& selection, WhoCatItem item, bool on = true);

}  // namespace qv
