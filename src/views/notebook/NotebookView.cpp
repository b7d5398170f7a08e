// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/people/Members.h"
#include "session/setup/DatabaseOptions.h"
#include "views/notebook/NotebookLayout.h"
#include "views/notebook/NotebookView.h"
#include "views/notebook/PositionNote.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

/// A held note still counts as over the view this far above and below it, so that it can scroll the list.
constexpr int kScrollReach = 20;

constexpr CommandId kMenu[] = {
    TViewWindow::kMenuSeparator, CommandId::SortByPosition,   CommandId::SortByDateDue,
    TViewWindow::kMenuSeparator, CommandId::ToggleTimeOnList, TViewWindow::kMenuSeparator,
    CommandId::SaveSettings,
};

// The starting flags and the index must agree: both name the position order here. CanFind is
// therefore false until the follow-up order is chosen.
const ListViewKind kNotebook{
    .type = ViewType::Notebook,
    .objectName = "QV2VIEW_NOTES",
    .section = "Notebook",
    .background = qRgb(255, 255, 127),
    .newEntry = CommandId::NewNote,
    .title = NotebookTitle,
    .flags = notebook_flag::kByPosition,
    .lastSearch = Flags<SearchPart>{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories},
    .choices = kNotebookChoices,
    .index = IndexKind::ListOrder,
    .menu = kMenu,
};

}  // namespace

TNotebookView::TNotebookView(QWidget* parent) : TListView(kNotebook, parent)
{
    // Virtual calls made from here reach this class's overrides; from the base constructor they
    // would not.
    Open();
}

bool TNotebookView::CanFind() const
{
    return (Flags() & notebook_flag::kByFollowUp) != 0 && TListView::CanFind();
}

std::vector<ListColumn> TNotebookView::Columns(const ListColumnMetrics& metrics) const
{
    return NotebookColumns(Flags(), metrics);
}

QString TNotebookView::GetFieldName(FieldCode field) const
{
    // In this view the date column holds the follow-up date, so it needs its own heading; other
    // fields keep the base name.
    return field == field::kDate ? LoadText(StringId::AddressOrderFollowUp) : TListView::GetFieldName(field);
}

// --- Dragging a note within the pane
// ------------------------------------------------------------------------

bool TNotebookView::IsOwnDrag(const DragInfo* drag) const
{
    // Compares addresses, not contents: a copy of the pane's DragInfo does not count as its own
    // drag. A true result also proves that CurrentPane() is not null, which QueryDrop and
    // DropEntry rely on when they dereference it.
    return CurrentPane() != nullptr && drag == &CurrentPane()->Drag();
}

bool TNotebookView::IsViewOnlyPublic() const
{
    return IsNetworkDatabase() && gMemberNumber == kPublicMember &&
           GetPublicAccess(gDatabase.header) == PublicAccess::View;
}

TViewWindow* TNotebookView::FindDropTarget(DragInfo& drag)
{
    // The question has side effects: QueryDrop may scroll the pane a line and sets the drag's
    // cursor. Refuse and Pass both end as null here.
    return QueryDrop(DraggedEntry::Of(drag)) == DropAnswer::Accept ? this : nullptr;
}

DropAnswer TNotebookView::QueryDrop(const DraggedEntry& entry)
{
    if (!IsOwnDrag(entry.drag))
        return TListView::QueryDrop(entry);
    // Refused before the reach test, so a user who may not move notes does not scroll the list by
    // dragging either.
    if (IsViewOnlyPublic())
        return DropAnswer::Refuse;
    // The view is widened only upwards and downwards: at a height of 300, y from -20 to 319 is
    // accepted, while x must stay within the view.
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
    // Boxes are kept in coordinates that ignore horizontal scrolling, so the offset is added back:
    // scrolled by 40, a drop at x 10 looks for a box at x 50.
    const QPoint point = pane.mapFromGlobal(drag.globalPoint) + QPoint(pane.HorizontalOffset(), 0);
    const TEntryBox* box = column->BoxAtPoint(point);
    if (box == nullptr)
        return false;
    // BoxAtPoint returns a pointer into column->boxes, so the distance from the first element is
    // the box's index.
    const auto droppedOn = static_cast<std::size_t>(box - column->boxes.data());
    const bool atStart = CheckCurrentEntry();
    // The place is worked out from the boxes before ResetPanes is called. It holds only a kind and
    // a record number, so it stays valid whatever happens to the boxes.
    const NotePlace place = NoteDropPlace(column->boxes, droppedOn, drag.box.key, atStart);
    if (atStart)
        ResetPanes(false);
    return PositionNote(Session(), drag.box.record, place);
}

TViewWindow* MakeNotebookView(const QString& /*title*/)
{
    return MakeViewWindow<TNotebookView>();
}

}  // namespace qv
