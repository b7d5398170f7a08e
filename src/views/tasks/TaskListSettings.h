#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace qv {

class TProfile;

/// The bits of a Task List's flags beyond those every view has (view_flag::kShowTimeOnList,
/// view_flag::kTimer). One of the two lists is shown; a new view shows the unfinished tasks.
namespace task_flag {
inline constexpr std::uint32_t kUnfinished = 0x0008;
inline constexpr std::uint32_t kFinished = 0x0010;
inline constexpr std::uint32_t kLists = kUnfinished | kFinished;
}  // namespace task_flag

/// What a Task List keeps in its section of the user's settings, besides what every view keeps.
struct TaskListSettings {
    std::uint32_t flags = task_flag::kUnfinished;  ///< the list and the two column switches
    int linesPerEntry = 3;                         ///< of its pane

    bool operator==(const TaskListSettings&) const = default;
};

/// Reads the keys of the section. A missing key, a "Sort" other than 0 or 1 and a lines count outside 1-10
/// leave the value as it was. ErrorCode is clear afterwards. False when there is no such section.
bool ReadTaskListSettings(const TProfile& profile, std::string_view section, TaskListSettings& settings);

/// Writes them into the profile's current section; "Sort" only while one of the lists is chosen. False,
/// with the first failure in ErrorCode, when a write failed.
bool WriteTaskListSettings(TProfile& profile, const TaskListSettings& settings);

/// "Unfinished Task List", "Finished Task List", or "Task List" when neither list is chosen.
QString TaskListTitle(std::uint32_t flags);

}  // namespace qv
