// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/list/ListView.h"
#include "views/pane/ViewPane.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr int kSystemBorder = 1;

}  // namespace

TListView::TListView(const ListViewKind& kind, QWidget* parent)
    : TViewWindow(kind.type, kind.title != nullptr ? kind.title(kind.flags) : ViewTitle(kind.type), parent),
      kind_(kind)
{
    setObjectName(QString::fromLatin1(kind.objectName));
    SetFlags(Flags() | kind.flags);
    // The kind's filter goes in when the search is made. Its lastSearchMask is replaced only if
    // the kind names one; otherwise the mask the search was made with stays.
    TViewSearch& search = MakeOwnSearch(gDatabase, kind.filter);
    if (kind.lastSearch)
        search.lastSearchMask = *kind.lastSearch;
}

TListView::~TListView() = default;

bool TListView::Open()
{
    // Everything after this line needs the pane. On failure the search, title and settings are
    // left alone, and FirstPane stays null.
    if (!CreatePanes())
        return false;
    OwnSearch().Clear();
    RebuildResult();
    ResetPanes(false);
    UpdateTitle();
    // The settings come last because a stored order can replace the kind's flags. LoadSettings
    // then runs OrderChosen, sets the title again and reorders, so what was made above for the
    // default list is redone for the stored one.
    LoadSettings(TUserProfileFile(), kind_.section);
    return true;
}

void TListView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

void TListView::UpdateTitle()
{
    // Without a title function the caption given to the base constructor stays.
    if (kind_.title != nullptr)
        setWindowTitle(kind_.title(Flags()));
}

bool TListView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    RebuildResult();
    return done;
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TListView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TViewPane* pane = FirstPane();
    // Filled with the present flags and lines before the read. Without a pane, the lines come from
    // the default in ListSettings.
    ListSettings settings{Flags(), pane != nullptr ? pane->LinesPerEntry() : ListSettings{}.linesPerEntry};
    // If this answers false, the flags, the lines and the layout stay as they are.
    if (!ReadListSettings(profile, section, kind_.choices, settings))
        return;
    SetFlags(settings.flags);
    if (pane != nullptr)
        pane->SetLinesPerEntry(settings.linesPerEntry);
    if (!kind_.choices.orders.empty()) {
        // OrderChosen comes after SetFlags because overrides read Flags() to find the list, and
        // before ReorderPanes so that the panes start on that list's filter and result set.
        OrderChosen();
        UpdateTitle();
        ReorderPanes();
    }
    // The order, the switches and the lines decide the columns and the boxes.
    LayoutPanes();
}

bool TListView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = FirstPane();
    const ListSettings settings{Flags(),
                                pane != nullptr ? pane->LinesPerEntry() : ListSettings{}.linesPerEntry};
    // WriteListSettings is given no section, so it depends on the one selected here.
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(profile, section, WriteListSettings(profile, kind_.choices, settings));
}

// --- The View menu
// ------------------------------------------------------------------------------------------

std::vector<CommandId> TListView::ViewMenuCommands() const
{
    return {kind_.menu.begin(), kind_.menu.end()};
}

bool TListView::IsCommandOn(CommandId command) const
{
    if (const ListOrder* order = kind_.choices.OrderOfCommand(command))
        return (Flags() & order->bit) != 0;
    if (const ListSwitch* part = kind_.choices.SwitchOfCommand(command))
        return (Flags() & part->bit) != 0;
    return false;
}

std::uint32_t TListView::WithOrder(std::uint32_t flags, const ListOrder& order) const
{
    return kind_.choices.WithOrder(flags, order);
}

void TListView::ViewMenuCommand(CommandId command)
{
    // Any command that is not an order ends here, so the base does not see it either.
    const ListOrder* order = kind_.choices.OrderOfCommand(command);
    if (order == nullptr)
        return;
    // For example, a Messages view with flags 0x0400 that is told to show the outgoing list gets
    // 0x0800. The flags change first, since OrderChosen and UpdateTitle both read them. The base
    // comes last and so works with the new order.
    SetFlags(WithOrder(Flags(), *order));
    OrderChosen();
    UpdateTitle();
    TViewWindow::ViewMenuCommand(command);
}

bool TListView::ToggleSwitch(CommandId command)
{
    const ListSwitch* part = kind_.choices.SwitchOfCommand(command);
    if (part == nullptr)
        return false;
    // The exclusive or flips this one bit and keeps the chosen order and the other switches. The
    // layout follows because a switch can add or remove a column, and the answer is read from the
    // flags after the flip.
    SetFlags(Flags() ^ part->bit);
    LayoutPanes();
    Repaint(false, false, true);
    return (Flags() & part->bit) != 0;
}

// --- The pane
// -----------------------------------------------------------------------------------------------

bool TListView::IsPaneDescending(int /*n*/) const
{
    // No order is found when the flags carry no order bit or the kind has no orders; the kind's
    // own direction then applies. GetPaneIndex falls back in the same way, so index and direction
    // come from the same source.
    const ListOrder* order = kind_.choices.OrderOfFlags(Flags());
    return order != nullptr ? order->descending : kind_.descending;
}

IndexKind TListView::GetPaneIndex(int /*n*/) const
{
    const ListOrder* order = kind_.choices.OrderOfFlags(Flags());
    return order != nullptr ? order->index : kind_.index;
}

QColor TListView::GetBackColor() const
{
    return QColor::fromRgb(kind_.background);
}

void TListView::PlacePane(PaneSlot& slot)
{
    slot.rect = ListPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    // The loop below only adds columns, so placing the pane again without this would list them
    // twice.
    pane.ClearColumns();
    // The wider of the two fonts' average characters is used, so that widths counted in characters
    // suit both the header and the entries.
    ListColumnMetrics metrics{
        .charWidth = std::max(QFontMetrics(ViewFont()).averageCharWidth(),
                              QFontMetrics(HeaderFont()).averageCharWidth()),
        .border = kSystemBorder,
        .showWho = OwnSearch().filtersAssignees,
        .showCategory = gDisplayOptions.Has(DisplayOption::DisplayCategory),
    };
    // Must run before Columns, which may read the measured widths: MessagesColumns sizes its time
    // column by widestTime.
    MeasureWidestTexts(metrics, QFontMetrics(ViewFont()));
    for (const ListColumn& column : Columns(metrics))
        pane.AddColumn(column.field, column.align, column.position, column.width);
}

void TListView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    if (kind_.newEntry)
        RunCommand(*kind_.newEntry);
}

void TListView::RefreshIfDirty(bool force)
{
    // CheckCurrentEntry is asked only for a dirty or forced view. If it answers false the pane is
    // not rewound, but the base still refreshes.
    if ((IsDirty() || force) && CheckCurrentEntry())
        ResetPanes(false);
    TViewWindow::RefreshIfDirty(force);
}

}  // namespace qv
