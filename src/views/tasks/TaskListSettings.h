#pragma once

#include "views/ViewFlags.h"
#include "views/list/ListSettings.h"

#include <QString>

#include <cstdint>

namespace qv {

/// The bits of a Task List's flags beyond those every view has (view_flag::kShowTimeOnList,
/// view_flag::kTimer). One of the two lists is shown; a new view shows the unfinished tasks.
namespace task_flag {
inline constexpr std::uint32_t kUnfinished = 0x0008;
inline constexpr std::uint32_t kFinished = 0x0010;
inline constexpr std::uint32_t kLists = kUnfinished | kFinished;
}  // namespace task_flag

/// Its two lists, "Sort" 0 and 1: the unfinished tasks by due date and priority, the finished ones latest
/// first. The finished list is tested first.
inline constexpr ListOrder kTaskListOrders[] = {
    {CommandId::FinishedTasks, task_flag::kFinished, 1, IndexKind::FinishedTasks, true},
    {CommandId::UnfinishedTasks, task_flag::kUnfinished, 0, IndexKind::OpenTasks, false},
};

/// The time on the list and the stopwatch's columns, both kept.
inline constexpr ListSwitch kTaskListSwitches[] = {
    kTimeOnListSwitch,
    {CommandId::ToggleTimer, view_flag::kTimer, "ShowTimer"},
};

inline constexpr ListChoices kTaskListChoices{kTaskListOrders, kTaskListSwitches};

/// "Unfinished Task List", "Finished Task List", or "Task List" when neither list is chosen.
QString TaskListTitle(std::uint32_t flags);

}  // namespace qv
