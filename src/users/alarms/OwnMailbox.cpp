#include "users/alarms/OwnMailbox.h"

#include "storage/Error.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmAudience.h"
#include "users/alarms/AlarmTimes.h"

namespace qv {

void UpdateOwnMailbox(const TDatabaseSession& session, const std::function<void(TMailbox&)>& work)
{
    const TKeepError keep;
    gStatusBlock.nextAlarm = NoAlarmToday(GetPackedNow());
    const auto path = OwnMailboxPath(session);
    if (!path)
        return;
    if (TMailbox mailbox(*path, OpenMode::OpenOrCreate); mailbox) {
        work(mailbox);
        gStatusBlock.nextAlarm = mailbox.ComputeNextAlarm(GetPackedNow());
    }
}

}  // namespace qv
