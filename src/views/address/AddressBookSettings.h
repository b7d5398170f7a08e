#pragma once

#include "entries/kinds/FieldCode.h"
#include "resources/CommandId.h"
#include "resources/Strings.h"
#include "storage/keyindex/IndexKey.h"
#include "views/pane/ViewPane.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

class TProfile;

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

/// What an Address Book keeps in its section of the user's settings, besides what every view keeps. Whether
/// addresses are shown is not kept.
struct AddressBookSettings {
    std::uint32_t flags = people_flag::kNewView;
    int linesPerEntry = 3;  ///< of its pane

    bool operator==(const AddressBookSettings&) const = default;
};

/// Reads the keys of the section. A missing key, a "Sort" other than 0-3 and a lines count outside 1-10
/// leave the value as it was. ErrorCode is clear afterwards. False when there is no such section.
bool ReadAddressBookSettings(const TProfile& profile, std::string_view section,
                             AddressBookSettings& settings);

/// Writes them into the profile's current section; "Sort" only while an order is chosen. False, with the
/// first failure in ErrorCode, when a write failed.
bool WriteAddressBookSettings(TProfile& profile, const AddressBookSettings& settings);

/// One column of the Address Book's pane, as its PlacePane adds it.
struct AddressColumn {
    FieldCode field = 0;
    ColumnAlign align = ColumnAlign::Left;
    int position = 0;  ///< from the box's left edge; for a right-aligned column, from its right edge
    int width = 0;

    bool operator==(const AddressColumn&) const = default;
};

/// Name and phone always; the follow-up date while sorted by it; modification and time on the list when
/// flagged; the category when the user displays categories.
std::vector<AddressColumn> AddressBookColumns(std::uint32_t flags, int charWidth, int border,
                                              bool showCategory);

/// The pane's rectangle in the view's client area: 20 pixels in from the left, 6 from the other sides, and
/// ending 2 pixels above the in-place editor's area while that is shown.
QRect AddressPaneRect(const QRect& client, std::optional<int> editorTop);

}  // namespace qv
