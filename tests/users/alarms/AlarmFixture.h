#pragma once

#include "support/Alarms.h"
#include "support/EntryEdits.h"
#include "support/OpenDatabase.h"
#include "users/StatusBlock.h"

namespace qv {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int At(int hour, int minute = 0)
{
    return hour * kMinutesPerHour + minute;
}

inline EntryEdit EveryDay(int firstDay, int lastDay)
{
    return [=](EntryBuffers& entry) {
        entry.recurrence = {RecurrencePattern::Daily(), March(firstDay), March(lastDay)};
    };
}

/// A Schedule entry at noon of that day, whose alarm rings at this time.
inline RecordId AddAlarm(
    std::string_view text, PackedDateTime time, const EntryEdit& more = [](auto&) {})
{
    const RecordId record =
        AddEntry(EntryType::Schedule, text, On(time.WithMinute(kNoon)) + WithAlarm(time.Minute()) + more);
    EXPECT_NE(record, 0U) << text;
    return record;
}

/// What matters most of an alarm.
inline auto IsAlarm(PackedDateTime time, AlarmState state)
{
    return testing::AllOf(testing::Field(&AlarmRecord::time, time),
                          testing::Property(&AlarmRecord::State, state));
}

/// Gives one of the database fixtures its mailboxes. No test may leave an error report behind.
template <class Database>
class TWithAlarms : public Database {
protected:
    void TearDown() override { EXPECT_THAT(this->user_.TakeTexts(), IsEmpty()); }

    TAlarmDesk desk_;
};

}  // namespace qv
