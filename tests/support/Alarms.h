#pragma once

#include "users/alarms/AlarmCheck.h"
#include "users/alarms/AlarmMailboxes.h"

#include <deque>
#include <functional>
#include <vector>

namespace qv {

void PrintTo(const AlarmRecord& alarm, std::ostream* out);

/// Gives gDatabase real mailboxes while it lives, and stands in for the user whom the alarms are shown to.
class TAlarmDesk : public TAlarmPresenter {
public:
    TAlarmDesk();
    ~TAlarmDesk() override;

    void WakeScreen() override { ++checks; }
    AlarmAnswer ShowAlarm(const AlarmRecord& alarm) override;

    /// Sets the clock and does what the main timer does. Gives the texts that were shown.
    std::vector<std::string> TickAt(PackedDateTime now);

    TAlarmMailboxes mailboxes;
    TAlarmCheck check;

    int checks = 0;
    std::vector<AlarmRecord> shown;
    std::deque<AlarmAnswer> answers;  ///< when none is left, alarms are dismissed
    std::function<void()> whileShowing;
};

std::string MailboxFile(std::string_view user);

/// The counted records that are not free, as the file has them. None when there is no file.
std::vector<AlarmRecord> AlarmsOf(std::string_view user);

}  // namespace qv
