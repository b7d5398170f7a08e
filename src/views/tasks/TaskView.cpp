// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/drop/EntryDrop.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskColumns.h"
#include "views/tasks/TaskListLayout.h"
#include "views/tasks/TaskListSettings.h"
#include "views/tasks/TaskView.h"
#include "widgets/QtText.h"

#include <algorithm>

namespace qv {
namespace {

constexpr CommandId kMenu[] = {
    TViewWindow::kMenuSeparator, CommandId::UnfinishedTasks, CommandId::FinishedTasks,
    TViewWindow::kMenuSeparator, CommandId::ToggleTimer,     CommandId::ToggleTimeOnList,
    TViewWindow::kMenuSeparator, CommandId::SaveSettings,
};

// Everything that sets this list apart from other list views, handed to TListView by the
// constructor. The flags and the index must agree: a new view starts with the unfinished bit and
// the index of open tasks.
const ListViewKind kTaskList{
    .type = ViewType::TaskList,
    .objectName = "QV2VIEW_TASK",
    .section = "Task List",
    .background = qRgb(159, 159, 191),
    .newEntry = CommandId::NewTask,
    .title = TaskListTitle,
    .flags = task_flag::kUnfinished,
    // Apply Last Search takes over everything but the entry types: the list shows tasks only.
    .lastSearch = Flags<SearchPart>{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories,
                                    SearchPart::Priorities},
    .choices = kTaskListChoices,
    .index = IndexKind::OpenTasks,
    .menu = kMenu,
};

}  // namespace

TTaskView::TTaskView(QWidget* parent) : TListView(kTaskList, parent)
{
    // Called in this constructor's body because virtual calls made while TListView is still being
    // built would not reach the overrides of this class.
    Open();
}

std::vector<ListColumn> TTaskView::Columns(const ListColumnMetrics& metrics) const
{
    // The flags are read afresh on each call, so the columns match the list and the stopwatch
    // switch of that moment.
    return TaskListColumns(Flags(), metrics);
}

QString TTaskView::GetFieldName(FieldCode field) const
{
    // The priority column is only four characters wide, so its title is cut to three.
    constexpr qsizetype kPriorityTitleLength = 3;
    switch (field) {
    case field::kDate:
        return LoadText(StringId::DateDueTitle);
    case field::kPriority:
        return LoadText(StringId::PriorityTitle).left(kPriorityTitleLength);
    case field::kStopwatchStart:
        return LoadText(StringId::StopwatchStartTitle);
    case field::kElapsed:
        return LoadText(StringId::ElapsedTimeTitle);
    case field::kDateFinished:
        return LoadText(StringId::DateFinishedTitle);
    default:
        return TListView::GetFieldName(field);
    }
}

std::optional<std::string> TTaskView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    // None of its columns has a colour of its own.
    return TaskCellText(entry.Header(), field, false);
}

// --- Dropping
// -----------------------------------------------------------------------------------------------

DropAnswer TTaskView::QueryDrop(const DraggedEntry& entry)
{
    // Pass is for points outside this window. Inside it the answer is Refuse or Accept, so a drop
    // beside the panes is turned down here.
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    // Each pane's rectangle is in its own coordinates, so the global point is mapped anew for
    // every pane.
    const bool overPane = std::ranges::any_of(Panes(), [&](const PaneSlot& slot) {
        return slot.pane->rect().contains(slot.pane->mapFromGlobal(entry.globalPoint));
    });
    // The type shares its word with other bits of the box and must be masked out before the
    // comparison.
    const auto type = static_cast<EntryType>(entry.boxFlags & TEntryBox::kTypeMask);
    if (!overPane || type != EntryType::Task)
        return DropAnswer::Refuse;
    if (entry.drag != nullptr)
        entry.drag->cursor = DragInfo::Cursor::Move;
    return DropAnswer::Accept;
}

bool TTaskView::DropEntry(DragInfo& drag)
{
    // The type is tested again before anything changes. Here the point need only lie in the
    // window, with a current pane present. False means that nothing was dropped.
    if (!rect().contains(mapFromGlobal(drag.globalPoint)) || CurrentPane() == nullptr ||
        drag.box.Type() != EntryType::Task)
        return false;
    const DroppedEntry dropped{
        .record = drag.box.record,
        .type = drag.box.Type(),
        .occurrence = drag.box.IsOccurrence(),
        .date = drag.box.dateTime,
    };
    // The finished bit alone decides the place; without it the drop counts as one on the
    // unfinished list. The day is taken at the moment of the drop, not from the dragged entry.
    const DropTarget target{
        .place = Flags() & task_flag::kFinished ? DropPlace::FinishedTasks : DropPlace::UnfinishedTasks,
        .day = GetPackedNow(),
    };
    return DropEntryOn(gDatabase, dropped, target);
}

// The title passed in is ignored, since the view makes its own from its flags through
// TaskListTitle.
TViewWindow* MakeTaskView(const QString& /*title*/)
{
    return MakeViewWindow<TTaskView>();
}

}  // namespace qv
