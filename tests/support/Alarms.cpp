/*
 * Runs alarm checks at times the test chooses, records the alarms shown and plays back prepared
 * answers. The desk registers its mailboxes with the global database while it lives and passes
 * itself to the check as presenter. Mailbox files are also decoded straight from disk,
 * independently of the mailbox objects.
 */
#include "support/Alarms.h"

#include "platform/Paths.h"
#include "storage/Layout.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "users/StatusBlock.h"
#include "users/alarms/Mailbox.h"

namespace qv {

void PrintTo(const AlarmRecord& alarm, std::ostream* out)
{
    *out << '"' << alarm.Text() << "\" at " << alarm.time << " in state " << static_cast<int>(alarm.State());
}

TAlarmDesk::TAlarmDesk() : mailboxes(gDatabase), check(gDatabase, *this)
{
    gDatabase.services.alarms = &mailboxes;
}

TAlarmDesk::~TAlarmDesk()
{
    gDatabase.services.alarms = nullptr;
}

AlarmAnswer TAlarmDesk::ShowAlarm(const AlarmRecord& alarm)
{
    shown.push_back(alarm);
    if (whileShowing)
        std::exchange(whileShowing, {})();
    if (answers.empty())
        return AlarmAnswer::Dismiss;
    const AlarmAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> TAlarmDesk::TickAt(PackedDateTime now)
{
    SetNow(now);
    shown.clear();
    // Before the next alarm is due no check runs, and the result is empty because the list was
    // cleared above.
    if (gStatusBlock.nextAlarm <= now)
        check.CheckAlarms();
    std::vector<std::string> texts;
    std::ranges::transform(shown, std::back_inserter(texts), &AlarmRecord::Text);
    return texts;
}

std::string MailboxFile(std::string_view user)
{
    return gDatabase.systemFile.GetPathDirectory() + std::string(user) + ".MSG";
}

std::vector<AlarmRecord> AlarmsOf(std::string_view user)
{
    if (!FileExists(MailboxFile(user)))
        return {};
    const Bytes file = ReadFile(MailboxFile(user));
    TByteReader reader(file);
    AlarmFileHeader header;
    reader(header);
    std::vector<AlarmRecord> alarms(header.count);
    reader(alarms);
    EXPECT_TRUE(reader) << "the mailbox of " << user << " is shorter than its count";
    std::erase_if(alarms, [](const AlarmRecord& alarm) { return alarm.IsFree(); });
    return alarms;
}

}  // namespace qv
