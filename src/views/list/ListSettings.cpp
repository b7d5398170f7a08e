/*
 * Translates between a list view's flags, its menu commands and its stored settings. The orders
 * share a group of bits of which WithOrder leaves one set, while each switch turns its own bit
 * alone. Reading lays what the section holds over the values already in `settings`, so the caller
 * puts its defaults there first.
 */
#include "views/list/ListSettings.h"

#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/pane/LinesSetting.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::string_view kSort = "Sort";

// The pointer leads into the span's own items and is valid only as long as they are; null when
// none passes.
template <class Item, class Test>
const Item* FirstOf(std::span<const Item> items, Test test)
{
    const auto found = std::ranges::find_if(items, test);
    return found != items.end() ? &*found : nullptr;
}

}  // namespace

std::uint32_t ListChoices::OrderBits() const
{
    std::uint32_t bits = 0;
    for (const ListOrder& order : orders)
        bits |= order.bit;
    return bits;
}

const ListOrder* ListChoices::OrderOfFlags(std::uint32_t flags) const
{
    return FirstOf(orders, [&](const ListOrder& order) { return (flags & order.bit) != 0; });
}

const ListOrder* ListChoices::OrderOfCommand(CommandId command) const
{
    return FirstOf(orders, [&](const ListOrder& order) { return order.command == command; });
}

const ListSwitch* ListChoices::SwitchOfCommand(CommandId command) const
{
    return FirstOf(switches, [&](const ListSwitch& part) { return part.command == command; });
}

// With order bits 1, 2 and 4, flags 0x12 and the order of bit 4 give 0x14: bits outside the group
// stay.
std::uint32_t ListChoices::WithOrder(std::uint32_t flags, const ListOrder& order) const
{
    return (flags & ~OrderBits()) | order.bit;
}

bool ReadListSettings(const TProfile& profile, std::string_view section, const ListChoices& choices,
                      ListSettings& settings)
{
    return ReadViewSettings(profile, section, [&](const TProfile& reader) {
        std::uint16_t number = 0;
        if (!choices.orders.empty() && reader.ReadInt(kSort, number)) {
            if (const ListOrder* order =
                    FirstOf(choices.orders, [&](const ListOrder& o) { return o.sort == number; }))
                settings.flags = choices.WithOrder(settings.flags, *order);
        }
        for (const ListSwitch& part : choices.switches) {
            bool on = false;
            if (!part.key.empty() && reader.ReadBool(part.key, on))
                settings.flags = on ? settings.flags | part.bit : settings.flags & ~part.bit;
        }
        ReadLinesPerEntry(reader, settings.linesPerEntry);
    });
}

bool WriteListSettings(TProfile& profile, const ListChoices& choices, const ListSettings& settings)
{
    if (const ListOrder* order = choices.OrderOfFlags(settings.flags);
        order != nullptr && !profile.WriteInt(kSort, order->sort))
        return false;
    // A switch that is off is written as well, so that reading it back clears a bit that is on by
    // default.
    for (const ListSwitch& part : choices.switches)
        if (!part.key.empty() && !profile.WriteBool(part.key, (settings.flags & part.bit) != 0))
            return false;
    return WriteLinesPerEntry(profile, settings.linesPerEntry);
}

}  // namespace qv
