#pragma once

#include "resources/CommandId.h"
#include "resources/Strings.h"
#include "storage/keyindex/IndexKey.h"
#include "views/ViewFlags.h"
#include "views/list/ListColumns.h"
#include "views/list/ListSettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace qv {

/// The bits of an Address Book's flags beyond those every view has (view_flag::kShowTimeOnList,
/// view_flag::kAddresses). Exactly one order is chosen; a new view lists by name and shows addresses.
namespace people_flag {
inline constexpr std::uint32_t kByFollowUp = 0x0002;
inline constexpr std::uint32_t kByName = 0x0020;
inline constexpr std::uint32_t kByOrganization = 0x0040;
inline constexpr std::uint32_t kByZip = 0x0080;
inline constexpr std::uint32_t kOrders = kByFollowUp | kByName | kByOrganization | kByZip;
inline constexpr std::uint32_t kNewView = kByName | 0x0100;
}  // namespace people_flag

/// The four orders, numbered as the settings keep them.
enum class AddressOrder : std::uint8_t { Name = 0, Organization = 1, Zip = 2, FollowUp = 3 };

/// What each order is made of: its bit, the index that keeps it, its sort command, its word in the title and
/// the text of the Search menu's Find item.
struct AddressOrderInfo {
    AddressOrder order;
    std::uint32_t bit;
    IndexKind index;
    CommandId command;
    StringId title;
    StringId findItem;
};

/// The four orders, in the order in which their bits are tested: the follow-up date first.
inline constexpr AddressOrderInfo kAddressOrders[] = {
    {AddressOrder::FollowUp, people_flag::kByFollowUp, IndexKind::DayAndPerson, CommandId::SortByFollowUp,
     StringId::AddressOrderFollowUp, StringId::FindDateItem},
    {AddressOrder::Name, people_flag::kByName, IndexKind::Person, CommandId::SortByName,
     StringId::AddressOrderName, StringId::FindNameItem},
    {AddressOrder::Organization, people_flag::kByOrganization, IndexKind::Organization,
     CommandId::SortByOrganization, StringId::AddressOrderOrganization, StringId::FindOrganizationItem},
    {AddressOrder::Zip, people_flag::kByZip, IndexKind::Zip, CommandId::SortByZip,
     StringId::AddressOrderZipCode, StringId::FindZipCodeItem},
};

/// The same orders as the list view chooses among them; "Sort" keeps the order's number.
inline constexpr auto kAddressListOrders = [] {
    std::array<ListOrder, std::size(kAddressOrders)> orders{};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const AddressOrderInfo& info = kAddressOrders[i];
        orders[i] = {info.command, info.bit, static_cast<std::uint16_t>(info.order), info.index, false};
    }
    return orders;
}();

/// The time on the list is kept; whether addresses are shown is not.
inline constexpr ListSwitch kAddressBookSwitches[] = {
    kTimeOnListSwitch,
    {CommandId::ToggleAddresses, view_flag::kAddresses, {}},
};

inline constexpr ListChoices kAddressBookChoices{kAddressListOrders, kAddressBookSwitches};

/// The order of the flags, the follow-up date first; nothing when no order bit is set.
std::optional<AddressOrderInfo> OrderOf(std::uint32_t flags);
const AddressOrderInfo& InfoOf(AddressOrder order);
/// The order that a sort command chooses; nothing for other commands.
std::optional<AddressOrder> OrderOfCommand(CommandId command);

/// The flags with only this order's bit among the four. Sorting by zip code shows the addresses too: that
/// is what the zip code is read from.
std::uint32_t WithOrder(std::uint32_t flags, AddressOrder order);

/// "Address Book - by Name" ... "Address Book - by Follow Up Date"; "Address Book" with no order.
QString AddressBookTitle(std::uint32_t flags);

/// Name and phone always; the follow-up date while sorted by it; modification and time on the list when
/// flagged; the category when the user displays categories. Who is never shown.
std::vector<ListColumn> AddressBookColumns(std::uint32_t flags, const ListColumnMetrics& metrics);

}  // namespace qv
