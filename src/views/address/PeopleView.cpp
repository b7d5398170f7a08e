// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "search/ui/FindDialogs.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/address/AddressBookSettings.h"
#include "views/address/PeopleView.h"
#include "views/address/SortKeyFind.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr char kSection[] = "Address Book";
constexpr int kSystemBorder = 1;
/// The frame's three outlines lie just outside the pane.

/// Apply Last Search takes over the words, assignees and categories, not the priorities or entry types:
/// the book lists addresses only.
constexpr Flags<SearchPart> kLastSearchParts{SearchPart::Words, SearchPart::Assignees,
                                             SearchPart::Categories};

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

TPeopleView::TPeopleView(QWidget* parent)
    : TViewWindow(ViewType::AddressBook, AddressBookTitle(people_flag::kNewView), parent),
      search_(std::make_unique<TViewSearch>(gDatabase))
{
    setObjectName(QStringLiteral("QV2VIEW_PEOPLE"));
    SetFlags(Flags() | people_flag::kNewView);
    search_->filter.SetKind(FilterKind::General);
    search_->lastSearchMask = kLastSearchParts;
    if (!CreatePanes())
        return;
    ResetPanes(false);
    search_->Clear();
    UpdateTitle();
    LoadSettings(TUserProfileFile(), kSection);
}

TPeopleView::~TPeopleView() = default;

bool TPeopleView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

void TPeopleView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

void TPeopleView::UpdateTitle()
{
    setWindowTitle(AddressBookTitle(Flags()));
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TPeopleView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    AddressBookSettings settings{Flags(), pane != nullptr ? pane->LinesPerEntry() : 3};
    if (!ReadAddressBookSettings(profile, section, settings))
        return;
    SetFlags(settings.flags);
    if (pane != nullptr)
        pane->SetLinesPerEntry(settings.linesPerEntry);
    UpdateTitle();
    ReorderPanes();
}

bool TPeopleView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(
        profile, section,
        WriteAddressBookSettings(profile, {Flags(), pane != nullptr ? pane->LinesPerEntry() : 3}));
}

// --- The View and Search menus
// ------------------------------------------------------------------------------

std::vector<CommandId> TPeopleView::ViewMenuCommands() const
{
    using enum CommandId;
    return {kMenuSeparator, SortByName,       SortByOrganization, SortByZip,   SortByFollowUp,
            kMenuSeparator, ToggleTimeOnList, kMenuSeparator,     SaveSettings};
}

bool TPeopleView::IsCommandOn(CommandId command) const
{
    if (const auto order = OrderOfCommand(command))
        return (Flags() & InfoOf(*order).bit) != 0;
    switch (command) {
    case CommandId::ToggleTimeOnList:
        return (Flags() & view_flag::kShowTimeOnList) != 0;
    case CommandId::ToggleAddresses:
        return (Flags() & view_flag::kAddresses) != 0;
    default:
        return false;
    }
}

void TPeopleView::ViewMenuCommand(CommandId command)
{
    const auto order = OrderOfCommand(command);
    if (!order)
        return;
    SetFlags(WithOrder(Flags(), *order));
    UpdateTitle();
    TViewWindow::ViewMenuCommand(command);
}

bool TPeopleView::ToggleShowAddresses()
{
    SetFlags(Flags() ^ view_flag::kAddresses);
    LayoutPanes();
    Repaint(false, false, true);
    return (Flags() & view_flag::kAddresses) != 0;
}

std::optional<StringId> TPeopleView::FindItemLabel() const
{
    const auto order = OrderOf(Flags());
    return order ? std::optional(order->findItem) : std::nullopt;
}

bool TPeopleView::CanFind() const
{
    if (GetPaneIndex(0) == IndexKind::DayAndPerson)
        return TViewWindow::CanFind();
    return CurrentPane() != nullptr;
}

void TPeopleView::CmFind()
{
    const IndexKind index = GetPaneIndex(0);
    if (index == IndexKind::DayAndPerson)
        return TViewWindow::CmFind();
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

IndexKind TPeopleView::GetPaneIndex(int /*n*/) const
{
    const auto order = OrderOf(Flags());
    return order ? order->index : IndexKind::Person;
}

QColor TPeopleView::GetBackColor() const
{
    return {164, 200, 247};
}

void TPeopleView::PlacePane(PaneSlot& slot)
{
    slot.rect =
        AddressPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    pane.ClearColumns();
    const int charWidth =
        std::max(QFontMetrics(ViewFont()).averageCharWidth(), QFontMetrics(HeaderFont()).averageCharWidth());
    for (const AddressColumn& column : AddressBookColumns(
             Flags(), charWidth, kSystemBorder, gDisplayOptions.Has(DisplayOption::DisplayCategory)))
        pane.AddColumn(column.field, column.align, column.position, column.width);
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
        return TViewWindow::GetFieldName(field);
    }
}

void TPeopleView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    RunCommand(CommandId::NewAddress);
}

void TPeopleView::RefreshIfDirty(bool force)
{
    if ((IsDirty() || force) && CheckCurrentEntry())
        ResetPanes(false);
    TViewWindow::RefreshIfDirty(force);
}

TViewWindow* MakePeopleView(const QString& /*title*/)
{
    // The title says which order it shows.
    ErrorCode = Error::None;
    auto view = std::make_unique<TPeopleView>();
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
