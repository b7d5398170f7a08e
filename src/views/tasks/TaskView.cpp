// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/drop/EntryDrop.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskColumns.h"
#include "views/tasks/TaskListLayout.h"
#include "views/tasks/TaskListSettings.h"
#include "views/tasks/TaskView.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr char kSection[] = "Task List";
constexpr int kSystemBorder = 1;
/// The frame's three outlines lie just outside the pane.
const QColor kBackground(159, 159, 191);

/// Apply Last Search takes over everything but the entry types: the list shows tasks only.
constexpr Flags<SearchPart> kLastSearchParts{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories,
                                             SearchPart::Priorities};

}  // namespace

TTaskView::TTaskView(QWidget* parent)
    : TViewWindow(ViewType::TaskList, TaskListTitle(task_flag::kUnfinished), parent),
      search_(std::make_unique<TViewSearch>(gDatabase))
{
    setObjectName(QStringLiteral("QV2VIEW_TASK"));
    SetFlags(Flags() | task_flag::kUnfinished);
    search_->filter.SetKind(FilterKind::General);
    search_->lastSearchMask = kLastSearchParts;
    if (!CreatePanes())
        return;
    ResetPanes(false);
    search_->Clear();
    UpdateTitle();
    LoadSettings(TUserProfileFile(), kSection);
}

TTaskView::~TTaskView() = default;

bool TTaskView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

void TTaskView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

void TTaskView::UpdateTitle()
{
    setWindowTitle(TaskListTitle(Flags()));
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TTaskView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    TaskListSettings settings{Flags(), pane != nullptr ? pane->LinesPerEntry() : 3};
    if (!ReadTaskListSettings(profile, section, settings))
        return;
    SetFlags(settings.flags);
    if (pane != nullptr)
        pane->SetLinesPerEntry(settings.linesPerEntry);
    UpdateTitle();
    ReorderPanes();
}

bool TTaskView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(
        profile, section,
        WriteTaskListSettings(profile, {Flags(), pane != nullptr ? pane->LinesPerEntry() : 3}));
}

// --- The View menu
// ------------------------------------------------------------------------------------------

std::vector<CommandId> TTaskView::ViewMenuCommands() const
{
    using enum CommandId;
    return {kMenuSeparator, UnfinishedTasks,  FinishedTasks,  kMenuSeparator,
            ToggleTimer,    ToggleTimeOnList, kMenuSeparator, SaveSettings};
}

bool TTaskView::IsCommandOn(CommandId command) const
{
    switch (command) {
    case CommandId::UnfinishedTasks:
        return (Flags() & task_flag::kUnfinished) != 0;
    case CommandId::FinishedTasks:
        return (Flags() & task_flag::kFinished) != 0;
    case CommandId::ToggleTimer:
        return (Flags() & view_flag::kTimer) != 0;
    case CommandId::ToggleTimeOnList:
        return (Flags() & view_flag::kShowTimeOnList) != 0;
    default:
        return false;
    }
}

void TTaskView::ViewMenuCommand(CommandId command)
{
    if (command != CommandId::UnfinishedTasks && command != CommandId::FinishedTasks)
        return;
    const std::uint32_t list =
        command == CommandId::FinishedTasks ? task_flag::kFinished : task_flag::kUnfinished;
    SetFlags((Flags() & ~task_flag::kLists) | list);
    UpdateTitle();
    TViewWindow::ViewMenuCommand(command);
}

bool TTaskView::ToggleTimer()
{
    SetFlags(Flags() ^ view_flag::kTimer);
    LayoutPanes();
    Repaint(false, false, true);
    return (Flags() & view_flag::kTimer) != 0;
}

// --- The pane
// -----------------------------------------------------------------------------------------------

bool TTaskView::IsPaneDescending(int /*n*/) const
{
    return (Flags() & task_flag::kFinished) != 0;
}

IndexKind TTaskView::GetPaneIndex(int /*n*/) const
{
    return Flags() & task_flag::kFinished ? IndexKind::FinishedTasks : IndexKind::OpenTasks;
}

QColor TTaskView::GetBackColor() const
{
    return kBackground;
}

void TTaskView::PlacePane(PaneSlot& slot)
{
    slot.rect = TaskPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    pane.ClearColumns();
    const int charWidth =
        std::max(QFontMetrics(ViewFont()).averageCharWidth(), QFontMetrics(HeaderFont()).averageCharWidth());
    const TaskColumnMetrics metrics{
        .charWidth = charWidth,
        .border = kSystemBorder,
        .showWho = search_->filtersAssignees,
        .showCategory = gDisplayOptions.Has(DisplayOption::DisplayCategory),
    };
    for (const TaskColumn& column : TaskListColumns(Flags(), metrics))
        pane.AddColumn(column.field, column.align, column.position, column.width);
}

QString TTaskView::GetFieldName(FieldCode field) const
{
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
        return TViewWindow::GetFieldName(field);
    }
}

std::optional<std::string> TTaskView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    // None of its columns has a colour of its own.
    return TaskCellText(entry.Header(), field, false);
}

void TTaskView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    RunCommand(CommandId::NewTask);
}

void TTaskView::RefreshIfDirty(bool force)
{
    if ((IsDirty() || force) && CheckCurrentEntry())
        ResetPanes(false);
    TViewWindow::RefreshIfDirty(force);
}

// --- Dropping
// -----------------------------------------------------------------------------------------------

DropAnswer TTaskView::QueryDrop(const DraggedEntry& entry)
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    const bool overPane = std::ranges::any_of(Panes(), [&](const PaneSlot& slot) {
        return slot.pane->rect().contains(slot.pane->mapFromGlobal(entry.globalPoint));
    });
    const auto type = static_cast<EntryType>(entry.boxFlags & TEntryBox::kTypeMask);
    if (!overPane || type != EntryType::Task)
        return DropAnswer::Refuse;
    if (entry.drag != nullptr)
        entry.drag->cursor = DragInfo::Cursor::Move;
    return DropAnswer::Accept;
}

bool TTaskView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)) || CurrentPane() == nullptr ||
        drag.box.Type() != EntryType::Task)
        return false;
    const DroppedEntry dropped{
        .record = drag.box.record,
        .type = drag.box.Type(),
        .occurrence = drag.box.IsOccurrence(),
        .date = drag.box.dateTime,
    };
    const DropTarget target{
        .place = Flags() & task_flag::kFinished ? DropPlace::FinishedTasks : DropPlace::UnfinishedTasks,
        .day = GetPackedNow(),
    };
    return DropEntryOn(gDatabase, dropped, target);
}

TViewWindow* MakeTaskView(const QString& /*title*/)
{
    // The title says which list it shows.
    ErrorCode = Error::None;
    auto view = std::make_unique<TTaskView>();
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
