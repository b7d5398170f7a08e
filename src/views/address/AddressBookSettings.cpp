#include "views/address/AddressBookSettings.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "widgets/QtText.h"

#include <array>

namespace qv {
namespace {

constexpr std::string_view kSort = "Sort";
constexpr std::string_view kShowTimeOnList = "ShowTimeOnList";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";

// In the order in which the bits are tested: the follow-up date first.
constexpr std::array<AddressOrderInfo, 4> kOrders{{
    {AddressOrder::FollowUp, people_flag::kByFollowUp, IndexKind::DayAndPerson, CommandId::SortByFollowUp,
     StringId::AddressOrderFollowUp, StringId::FindDateItem},
    {AddressOrder::Name, people_flag::kByName, IndexKind::Person, CommandId::SortByName,
     StringId::AddressOrderName, StringId::FindNameItem},
    {AddressOrder::Organization, people_flag::kByOrganization, IndexKind::Organization,
     CommandId::SortByOrganization, StringId::AddressOrderOrganization, StringId::FindOrganizationItem},
    {AddressOrder::Zip, people_flag::kByZip, IndexKind::Zip, CommandId::SortByZip,
     StringId::AddressOrderZipCode, StringId::FindZipCodeItem},
}};

constexpr int kColumnGap = 16;
constexpr int kLeftMargin = 20;
constexpr int kMargin = 6;
constexpr int kAboveEditor = 2;

}  // namespace

std::optional<AddressOrderInfo> OrderOf(std::uint32_t flags)
{
    for (const AddressOrderInfo& info : kOrders)
        if (flags & info.bit)
            return info;
    return std::nullopt;
}

const AddressOrderInfo& InfoOf(AddressOrder order)
{
    for (const AddressOrderInfo& info : kOrders)
        if (info.order == order)
            return info;
    return kOrders[1];
}

std::optional<AddressOrder> OrderOfCommand(CommandId command)
{
    for (const AddressOrderInfo& info : kOrders)
        if (info.command == command)
            return info.order;
    return std::nullopt;
}

std::uint32_t WithOrder(std::uint32_t flags, AddressOrder order)
{
    flags = (flags & ~people_flag::kOrders) | InfoOf(order).bit;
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
        const AddressOrderInfo info = *OrderOf(bit);
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' + LoadText(info.title);
        if (info.order == AddressOrder::FollowUp)
            title += u' ' + LoadText(StringId::FieldDate);
        break;
    }
    return title;
}

bool ReadAddressBookSettings(const TProfile& profile, std::string_view section, AddressBookSettings& settings)
{
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    if (reader.ReadInt(kSort, number) && number <= static_cast<std::uint16_t>(AddressOrder::FollowUp))
        settings.flags =
            (settings.flags & ~people_flag::kOrders) | InfoOf(static_cast<AddressOrder>(number)).bit;
    ErrorCode = Error::None;
    bool on = false;
    if (reader.ReadBool(kShowTimeOnList, on))
        settings.flags =
            on ? settings.flags | view_flag::kShowTimeOnList : settings.flags & ~view_flag::kShowTimeOnList;
    ErrorCode = Error::None;
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    ErrorCode = Error::None;
    return true;
}

bool WriteAddressBookSettings(TProfile& profile, const AddressBookSettings& settings)
{
    if (const auto order = OrderOf(settings.flags);
        order && !profile.WriteInt(kSort, static_cast<std::uint16_t>(order->order)))
        return false;
    return profile.WriteBool(kShowTimeOnList, (settings.flags & view_flag::kShowTimeOnList) != 0) &&
           profile.WriteInt(kLinesPerEntry, static_cast<std::uint16_t>(settings.linesPerEntry));
}

std::vector<AddressColumn> AddressBookColumns(std::uint32_t flags, int charWidth, int border,
                                              bool showCategory)
{
    const int cw = charWidth;
    const int left = 2 * border;
    std::vector<AddressColumn> columns;
    columns.push_back({field::kName, ColumnAlign::Left, left, 40 * cw});
    columns.push_back({field::kPhone, ColumnAlign::Left, left + 40 * cw + kColumnGap, 20 * cw});
    if (flags & people_flag::kByFollowUp)
        columns.push_back({field::kDate, ColumnAlign::Flexible, 0, 12 * cw});
    if (flags & view_flag::kShowTimeOnList) {
        columns.push_back({field::kModified, ColumnAlign::Flexible, 0, 12 * cw});
        columns.push_back({field::kOnList, ColumnAlign::Flexible, 0, 12 * cw});
    }
    if (showCategory)
        columns.push_back({field::kCategory, ColumnAlign::Right, left + 12 * cw, 12 * cw});
    return columns;
}

QRect AddressPaneRect(const QRect& client, std::optional<int> editorTop)
{
    QRect pane = client.adjusted(kLeftMargin, kMargin, -kMargin, -kMargin);
    if (editorTop)
        pane.setBottom(*editorTop - kAboveEditor);
    return pane;
}

}  // namespace qv
