#include "users/alarms/AlarmLines.h"

#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "storage/Text.h"

namespace qv {
namespace {

/// The name in the saver's own copy of an alarm that has no assignees.
constexpr std::string_view kOwnAlarm = "Self";

std::string AlarmLine(const AlarmRecord& alarm)
{
    const std::string database = alarm.databaseName.Text();
    if (alarm.IsUrgent())
        return LoadString(StringId::UrgentMessageFromDatabase) + database + '.';
    // A 24-hour time keeps blanks for a column; in a sentence they would stand before "in".
    const std::string time(TrimEnd(FormatTime(alarm.initialTime.Minute(), TimePadding::None)));
    return Printf(LoadString(StringId::AlarmAtTimeInDatabase), time.c_str(), database.c_str());
}

std::string PersonLine(const AlarmRecord& alarm)
{
    const std::string name = alarm.name.Text();
    if (StrCmpI(name, kOwnAlarm) == 0)
        return " ";
    const StringId word = alarm.IsUrgent() ? StringId::AlarmFrom : StringId::AlarmFor;
    return LoadString(word) + (":  " + name);
}

}  // namespace

AlarmLines LinesOf(const AlarmRecord& alarm)
{
    return {AlarmLine(alarm), PersonLine(alarm), alarm.Text()};
}

}  // namespace qv
