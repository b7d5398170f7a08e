// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "search/ui/FindDialogs.h"
#include "storage/Error.h"
#include "views/address/AddressBookSettings.h"
#include "views/address/PeopleView.h"
#include "views/address/SortKeyFind.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

constexpr CommandId kMenu[] = {
    TViewWindow::kMenuSeparator, CommandId::SortByName,       CommandId::SortByOrganization,
    CommandId::SortByZip,        CommandId::SortByFollowUp,   TViewWindow::kMenuSeparator,
    CommandId::ToggleTimeOnList, TViewWindow::kMenuSeparator, CommandId::SaveSettings,
};

const ListViewKind kAddressBook{
    .type = ViewType::AddressBook,
    .objectName = "QV2VIEW_PEOPLE",
    .section = "Address Book",
    .background = qRgb(164, 200, 247),
    .newEntry = CommandId::NewAddress,
    .title = AddressBookTitle,
    .flags = people_flag::kNewView,
    // Apply Last Search takes over the words, assignees and categories, not the priorities or entry types:
    // the book lists addresses only.
    .lastSearch = Flags<SearchPart>{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories},
    .choices = kAddressBookChoices,
    .index = IndexKind::Person,
    .menu = kMenu,
};

FindNameKind FindKindOf(IndexKind index)
{
    switch (index) {
    case IndexKind::Organization:
        return FindNameKind::Organization;
    case IndexKind::Zip:
        return FindNameKind::ZipCode;
    default:
        return FindNameKind::Name;
    }
}

}  // namespace

TPeopleView::TPeopleView(QWidget* parent) : TListView(kAddressBook, parent)
{
    Open();
}

std::uint32_t TPeopleView::WithOrder(std::uint32_t flags, const ListOrder& order) const
{
    // "Sort" keeps the order's number.
    return qv::WithOrder(flags, static_cast<AddressOrder>(order.sort));
}

// --- The Search menu
// ----------------------------------------------------------------------------------------

std::optional<StringId> TPeopleView::FindItemLabel() const
{
    const auto order = OrderOf(Flags());
    return order ? std::optional(order->findItem) : std::nullopt;
}

bool TPeopleView::CanFind() const
{
    if (GetPaneIndex(0) == IndexKind::DayAndPerson)
        return TListView::CanFind();
    return CurrentPane() != nullptr;
}

void TPeopleView::CmFind()
{
    const IndexKind index = GetPaneIndex(0);
    if (index == IndexKind::DayAndPerson)
        return TListView::CmFind();
    if (CurrentPane() == nullptr)
        return;
    if (const auto text = AskFindName(FindKindOf(index), this))
        FindBySortKey(*text);
}

void TPeopleView::FindBySortKey(const std::string& text)
{
    TViewPane* pane = CurrentPane();
    if (pane == nullptr)
        return;
    const IndexKind index = pane->Index();
    if (!BeginPaneAccess(*pane))
        return;
    std::optional<IndexKey> key;
    TEntry entry(Session(), Type(), Flags());
    // The name indexes hold addresses only, and their keys carry no type byte for a type mask to test.
    if (SeekForward(*pane, entry, FindStartKey(text), false, kAllTypes)) {
        key = entry.currentKey;
        while (SortsAfter(text, FindSortField(entry.buffers.address, index)) &&
               NextEntry(*pane, entry, kAllTypes))
            key = entry.currentKey;
    }
    ErrorCode = Error::None;
    EndPaneAccess(*pane);
    pane->ResetSelection();
    if (key) {
        pane->SelectKey(index, *key, false);
    } else {
        // Nothing reaches the text: the page that ends the list, rather than an empty one.
        IndexKey end;
        end.fill(0xFF);
        pane->SelectKey(index, end, false);
        pane->ScrollBackward(PaintState::PageUp);
    }
    Repaint(false, false, true);
}

// --- The pane
// -----------------------------------------------------------------------------------------------

std::vector<ListColumn> TPeopleView::Columns(const ListColumnMetrics& metrics) const
{
    return AddressBookColumns(Flags(), metrics);
}

QString TPeopleView::GetFieldName(FieldCode field) const
{
    switch (field) {
    case field::kName:
        return LoadText(StringId::AddressOrderName);
    case field::kPhone:
        return LoadText(StringId::AddressPhoneTitle);
    case field::kDate:
        return LoadText(StringId::AddressOrderFollowUp);
    default:
        return TListView::GetFieldName(field);
    }
}

TViewWindow* MakePeopleView(const QString& /*title*/)
{
    return MakeViewWindow<TPeopleView>();
}

}  // namespace qv
