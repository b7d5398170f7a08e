#pragma once

#include "resources/CommandId.h"
#include "storage/keyindex/IndexKey.h"
#include "views/ViewFlags.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

class TProfile;

/// One of the orders or lists among which a list view's View menu chooses: its item, its bit in the view's
/// flags, its number under "Sort" in the view's settings, and the key index that lists it.
struct ListOrder {
    CommandId command;
    std::uint32_t bit = 0;
    std::uint16_t sort = 0;
    IndexKind index = IndexKind::MainDate;
    bool descending = false;
};

/// A part of a list view that the View menu shows or hides by one bit of the view's flags, and the key
/// under which the settings keep it; an empty key: it is not kept.
struct ListSwitch {
    CommandId command;
    std::uint32_t bit = 0;
    std::string_view key;
};

/// The switches that more than one list view has.
inline constexpr ListSwitch kTimeOnListSwitch{CommandId::ToggleTimeOnList, view_flag::kShowTimeOnList,
                                              "ShowTimeOnList"};

/// What a list view chooses among. The orders stand in the order in which their bits are tested: when the
/// flags carry two, the first one counts.
struct ListChoices {
    std::span<const ListOrder> orders;
    std::span<const ListSwitch> switches;

    /// The bits of all the orders.
    std::uint32_t OrderBits() const;
    /// The order whose bit the flags carry; null when none.
    const ListOrder* OrderOfFlags(std::uint32_t flags) const;
    const ListOrder* OrderOfCommand(CommandId command) const;
    const ListSwitch* SwitchOfCommand(CommandId command) const;
    /// The flags with the order's bit set and those of the other orders cleared.
    std::uint32_t WithOrder(std::uint32_t flags, const ListOrder& order) const;
};

/// What a list view keeps in its section of the user's settings, besides what every view keeps.
struct ListSettings {
    std::uint32_t flags = 0;  ///< its order and the switches that it keeps
    int linesPerEntry = 3;    ///< of its pane

    bool operator==(const ListSettings&) const = default;
};

/// Reads "Sort", the switches' keys and "LinesPerEntry" from the section. A missing key, a "Sort" that no
/// order has and a lines count outside 1-10 leave the value as it was. ErrorCode is clear afterwards. False
/// when there is no such section.
bool ReadListSettings(const TProfile& profile, std::string_view section, const ListChoices& choices,
                      ListSettings& settings);

/// Writes them into the profile's current section: "Sort" only while an order is chosen, then the switches
/// that are kept, in their order, then "LinesPerEntry". False, with the first failure in ErrorCode, when a
/// write failed.
bool WriteListSettings(TProfile& profile, const ListChoices& choices, const ListSettings& settings);

}  // namespace qv
