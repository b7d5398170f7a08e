/*
 * Builds the title from the flags: the chosen list's prefix and a blank, then the common Task List
 * title, which stands alone without either bit.
 */
#include "views/tasks/TaskListSettings.h"

#include "resources/Strings.h"
#include "views/ViewWindow.h"
#include "widgets/QtText.h"

namespace qv {

QString TaskListTitle(std::uint32_t flags)
{
    QString title;
    if (flags & task_flag::kUnfinished)
        title = LoadText(StringId::UnfinishedTasksTitle) + u' ';
    else if (flags & task_flag::kFinished)
        title = LoadText(StringId::FinishedTasksTitle) + u' ';
    return title + ViewTitle(ViewType::TaskList);
}

}  // namespace qv
