/*
 * Turns the order bits of an Address Book flag word into a table row, a window title and list
 * columns, and swaps one order for another. The lookups scan kAddressOrders, whose rows tie each
 * bit to its command and title. No state is kept: WithOrder returns a new flag word.
 */
#include "views/address/AddressBookSettings.h"

#include "views/ViewWindow.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

constexpr int kColumnGap = 16;

}  // namespace

std::optional<AddressOrderInfo> OrderOf(std::uint32_t flags)
{
    // With several order bits set, the earliest matching row wins.
    for (const AddressOrderInfo& info : kAddressOrders)
        if (flags & info.bit)
            return info;
    return std::nullopt;
}

const AddressOrderInfo& InfoOf(AddressOrder order)
{
    for (const AddressOrderInfo& info : kAddressOrders)
        if (info.order == order)
            return info;
    return kAddressOrders[1];
}

std::optional<AddressOrder> OrderOfCommand(CommandId command)
{
    for (const AddressOrderInfo& info : kAddressOrders)
        if (info.command == command)
            return info.order;
    return std::nullopt;
}

std::uint32_t WithOrder(std::uint32_t flags, AddressOrder order)
{
    // The old order bits go first, or OrderOf could still find the previous order.
    flags = (flags & ~people_flag::kOrders) | InfoOf(order).bit;
    // Choosing another order later leaves the addresses switched on.
    if (order == AddressOrder::Zip)
        flags |= view_flag::kAddresses;
    return flags;
}

QString AddressBookTitle(std::uint32_t flags)
{
    QString title = ViewTitle(ViewType::AddressBook);
    // The title names the person-like orders before the follow-up date.
    for (const std::uint32_t bit : {people_flag::kByName, people_flag::kByOrganization, people_flag::kByZip,
                                    people_flag::kByFollowUp}) {
        if ((flags & bit) == 0)
            continue;
        // Passing the single bit keeps other set orders out of the lookup; the dereference needs a
        // row for each listed bit.
        const AddressOrderInfo info = *OrderOf(bit);
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' + LoadText(info.title);
        if (info.order == AddressOrder::FollowUp)
            title += u' ' + LoadText(StringId::FieldDate);
        break;
    }
    return title;
}

std::vector<ListColumn> AddressBookColumns(std::uint32_t flags, const ListColumnMetrics& metrics)
{
    const int cw = metrics.charWidth;
    const int left = 2 * metrics.border;
    std::vector<ListColumn> columns;
    columns.push_back({field::kName, ColumnAlign::Left, left, 40 * cw});
    // With charWidth 8 and border 1, the name spans 2 to 322 and the phone starts at 338.
    columns.push_back({field::kPhone, ColumnAlign::Left, left + 40 * cw + kColumnGap, 20 * cw});
    if (flags & people_flag::kByFollowUp)
        columns.push_back({field::kDate, ColumnAlign::Flexible, 0, DateColumnWidth(12, metrics)});
    AddTimeOnListColumns(columns, flags, metrics);
    AddCategoryColumn(columns, metrics);
    return columns;
}

}  // namespace qv
