#include "views/tasks/TaskListSettings.h"

#include "resources/Strings.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/pane/ViewPane.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

constexpr std::string_view kSort = "Sort";
constexpr std::string_view kShowTimeOnList = "ShowTimeOnList";
constexpr std::string_view kShowTimer = "ShowTimer";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";

constexpr std::uint16_t kSortUnfinished = 0;
constexpr std::uint16_t kSortFinished = 1;

void SetFlag(std::uint32_t& flags, std::uint32_t bit, bool on)
{
    flags = on ? flags | bit : flags & ~bit;
}

}  // namespace

bool ReadTaskListSettings(const TProfile& profile, std::string_view section, TaskListSettings& settings)
{
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section)) {
        ErrorCode = Error::None;
        return false;
    }
    std::uint16_t number = 0;
    if (reader.ReadInt(kSort, number) && (number == kSortUnfinished || number == kSortFinished)) {
        settings.flags &= ~task_flag::kLists;
        settings.flags |= number == kSortFinished ? task_flag::kFinished : task_flag::kUnfinished;
    }
    bool on = false;
    if (reader.ReadBool(kShowTimeOnList, on))
        SetFlag(settings.flags, view_flag::kShowTimeOnList, on);
    if (reader.ReadBool(kShowTimer, on))
        SetFlag(settings.flags, view_flag::kTimer, on);
    if (reader.ReadInt(kLinesPerEntry, number) && number >= TViewPane::kMinLines &&
        number <= TViewPane::kMaxLines)
        settings.linesPerEntry = number;
    ErrorCode = Error::None;
    return true;
}

bool WriteTaskListSettings(TProfile& profile, const TaskListSettings& settings)
{
    const std::uint32_t list = settings.flags & task_flag::kLists;
    if (list != 0 && !profile.WriteInt(kSort, list & task_flag::kFinished ? kSortFinished : kSortUnfinished))
        return false;
    return profile.WriteBool(kShowTimeOnList, (settings.flags & view_flag::kShowTimeOnList) != 0) &&
           profile.WriteBool(kShowTimer, (settings.flags & view_flag::kTimer) != 0) &&
           profile.WriteInt(kLinesPerEntry, settings.linesPerEntry);
}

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
