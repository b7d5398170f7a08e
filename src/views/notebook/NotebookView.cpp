// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/people/Members.h"
#include "session/setup/DatabaseOptions.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/notebook/NotebookLayout.h"
#include "views/notebook/NotebookView.h"
#include "views/notebook/PositionNote.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskListLayout.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr char kSection[] = "Notebook";
constexpr int kSystemBorder = 1;
/// The frame's three outlines lie just outside the pane.
/// A held note still counts as over the view this far above and below it, so that it can scroll the list.
constexpr int kScrollReach = 20;
const QColor kBackground(255, 255, 127);

constexpr Flags<SearchPart> kLastSearchParts{SearchPart::Words, SearchPart::Assignees,
                                             SearchPart::Categories};

}  // namespace

TNotebookView::TNotebookView(QWidget* parent)
    : TViewWindow(ViewType::Notebook, NotebookTitle(notebook_flag::kByPosition), parent),
      search_(std::make_unique<TViewSearch>(gDatabase))
{
    setObjectName(QStringLiteral("QV2VIEW_NOTES"));
    SetFlags(Flags() | notebook_flag::kByPosition);
    search_->filter.SetKind(FilterKind::General);
    search_->lastSearchMask = kLastSearchParts;
    if (!CreatePanes())
        return;
    ResetPanes(false);
    search_->Clear();
    UpdateTitle();
    LoadSettings(TUserProfileFile(), kSection);
}

TNotebookView::~TNotebookView() = default;

bool TNotebookView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

void TNotebookView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

void TNotebookView::UpdateTitle()
{
    setWindowTitle(NotebookTitle(Flags()));
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TNotebookView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    NotebookSettings settings{Flags(), pane != nullptr ? pane->LinesPerEntry() : 3};
    if (!ReadNotebookSettings(profile, section, settings))
        return;
    SetFlags(settings.flags);
    if (pane != nullptr)
        pane->SetLinesPerEntry(settings.linesPerEntry);
    UpdateTitle();
    ReorderPanes();
    // The time columns follow the flags.
    LayoutPanes();
}

bool TNotebookView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(
        profile, section,
        WriteNotebookSettings(profile, {Flags(), pane != nullptr ? pane->LinesPerEntry() : 3}));
}

// --- The View menu
// ------------------------------------------------------------------------------------------

std::vector<CommandId> TNotebookView::ViewMenuCommands() const
{
    using enum CommandId;
    return {kMenuSeparator,   SortByPosition, SortByDateDue, kMenuSeparator,
            ToggleTimeOnList, kMenuSeparator, SaveSettings};
}

bool TNotebookView::IsCommandOn(CommandId command) const
{
    switch (command) {
    case CommandId::SortByPosition:
        return (Flags() & notebook_flag::kByPosition) != 0;
    case CommandId::SortByDateDue:
        return (Flags() & notebook_flag::kByFollowUp) != 0;
    case CommandId::ToggleTimeOnList:
        return (Flags() & view_flag::kShowTimeOnList) != 0;
    default:
        return false;
    }
}

void TNotebookView::ViewMenuCommand(CommandId command)
{
    if (command != CommandId::SortByPosition && command != CommandId::SortByDateDue)
        return;
    const std::uint32_t order =
        command == CommandId::SortByPosition ? notebook_flag::kByPosition : notebook_flag::kByFollowUp;
    SetFlags((Flags() & ~notebook_flag::kOrders) | order);
    UpdateTitle();
    TViewWindow::ViewMenuCommand(command);
}

bool TNotebookView::CanFind() const
{
    return (Flags() & notebook_flag::kByFollowUp) != 0 && TViewWindow::CanFind();
}

// --- The pane
// -----------------------------------------------------------------------------------------------

IndexKind TNotebookView::GetPaneIndex(int /*n*/) const
{
    return Flags() & notebook_flag::kByFollowUp && !(Flags() & notebook_flag::kByPosition)
               ? IndexKind::NoteDay
               : IndexKind::ListOrder;
}

QColor TNotebookView::GetBackColor() const
{
    return kBackground;
}

void TNotebookView::PlacePane(PaneSlot& slot)
{
    slot.rect = TaskPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    pane.ClearColumns();
    const int charWidth =
        std::max(QFontMetrics(ViewFont()).averageCharWidth(), QFontMetrics(HeaderFont()).averageCharWidth());
    const NotebookColumnMetrics metrics{
        .charWidth = charWidth,
        .border = kSystemBorder,
        .showWho = search_->filtersAssignees,
        .showCategory = gDisplayOptions.Has(DisplayOption::DisplayCategory),
    };
    for (const NotebookColumn& column : NotebookColumns(Flags(), metrics))
        pane.AddColumn(column.field, column.align, column.position, column.width);
}

QString TNotebookView::GetFieldName(FieldCode field) const
{
    return field == field::kDate ? LoadText(StringId::AddressOrderFollowUp)
                                 : TViewWindow::GetFieldName(field);
}

void TNotebookView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    RunCommand(CommandId::NewNote);
}

void TNotebookView::RefreshIfDirty(bool force)
{
    if ((IsDirty() || force) && CheckCurrentEntry())
        ResetPanes(false);
    TViewWindow::RefreshIfDirty(force);
}

// --- Dragging a note within the pane
// ------------------------------------------------------------------------

bool TNotebookView::IsOwnDrag(const DragInfo* drag) const
{
    return CurrentPane() != nullptr && drag == &CurrentPane()->Drag();
}

bool TNotebookView::IsViewOnlyPublic() const
{
    return IsNetworkDatabase() && gMemberNumber == kPublicMember &&
           GetPublicAccess(gDatabase.header) == PublicAccess::View;
}

TViewWindow* TNotebookView::FindDropTarget(DragInfo& drag)
{
    return QueryDrop(DraggedEntry::Of(drag)) == DropAnswer::Accept ? this : nullptr;
}

DropAnswer TNotebookView::QueryDrop(const DraggedEntry& entry)
{
    if (!IsOwnDrag(entry.drag))
        return TViewWindow::QueryDrop(entry);
    if (IsViewOnlyPublic())
        return DropAnswer::Refuse;
    const QRect reach = rect().adjusted(0, -kScrollReach, 0, kScrollReach);
    if (!reach.contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;

    TViewPane& pane = *CurrentPane();
    const QPoint inPane = pane.mapFromGlobal(entry.globalPoint);
    if (inPane.y() < 0)
        pane.VerticalScroll(TViewPane::ScrollAction::LineUp);
    else if (inPane.y() >= pane.height())
        pane.VerticalScroll(TViewPane::ScrollAction::LineDown);
    entry.drag->cursor = DragInfo::Cursor::Reorder;
    return DropAnswer::Accept;
}

bool TNotebookView::DropEntry(DragInfo& drag)
{
    if (!IsOwnDrag(&drag))
        return false;
    TViewPane& pane = *CurrentPane();
    TPaneColumn* column = pane.CurrentColumn();
    if (column == nullptr)
        return false;
    const QPoint point = pane.mapFromGlobal(drag.globalPoint) + QPoint(pane.HorizontalOffset(), 0);
    const TEntryBox* box = column->BoxAtPoint(point);
    if (box == nullptr)
        return false;
    const auto droppedOn = static_cast<std::size_t>(box - column->boxes.data());
    const bool atStart = CheckCurrentEntry();
    const NotePlace place = NoteDropPlace(column->boxes, droppedOn, drag.box.key, atStart);
    if (atStart)
        ResetPanes(false);
    return PositionNote(Session(), drag.box.record, place);
}

TViewWindow* MakeNotebookView(const QString& /*title*/)
{
    // The title says which order it shows.
    ErrorCode = Error::None;
    auto view = std::make_unique<TNotebookView>();
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
