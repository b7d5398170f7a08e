/*
 * Rings the alarms in the current user's mailbox. CheckAlarms lists the due records, confirms each
 * one and lets Settle decide what to store back: a missed alarm moves on silently, a due one goes
 * to Ring, where the answer snoozes, ends or re-arms it. gAlarmBusy keeps a second check from
 * starting while an alarm is on show.
 */
#include "users/alarms/AlarmCheck.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"
#include "users/StatusBlock.h"
#include "users/alarms/AlarmTimes.h"
#include "users/alarms/EntryAlarm.h"
#include "users/alarms/OwnMailbox.h"

namespace qv {
namespace {

bool UserConfirmsDisabling()
{
    const MessageBox box{
        .text = LoadString(StringId::DisableFutureAlarms), .icon = Icon::Stop, .buttons = Buttons::YesNo};
    return gMessageQueue.Show(box) == Answer::Yes;
}

}  // namespace

void TAlarmCheck::CheckAlarms()
{
    if (gAlarmBusy)
        return;
    const TScopedValue busy(gAlarmBusy, true);
    presenter_.WakeScreen();
    gNow = GetPackedNow();
    UpdateOwnMailbox(session_, [&](TMailbox& mailbox) {
        for (const ListedAlarm& due :
             mailbox.List([](const AlarmRecord& alarm) { return IsDue(alarm, gNow); })) {
            // Rather one alarm too many than silence because its entry cannot be read.
            const AlarmRecord alarm = ConfirmRearmedAlarm(session_, due.record).value_or(due.record);
            // Confirming may have moved the alarm past gNow; Settle then returns it as it is, and
            // the new time is stored without ringing.
            mailbox.Change(due, Patience::FewTries, [&](const AlarmRecord&) { return Settle(alarm); });
        }
    });
}

void TAlarmCheck::RefreshAlarmHeader()
{
    UpdateOwnMailbox(session_, [](TMailbox&) {});
}

AlarmRecord TAlarmCheck::Settle(const AlarmRecord& alarm)
{
    if (IsMissed(alarm, gNow))
        return RetireOrRearmAlarm(alarm, LatestMissedTime(gNow), session_.header.quarterStart);
    return IsDue(alarm, gNow) ? Ring(alarm) : alarm;
}

AlarmRecord TAlarmCheck::Ring(const AlarmRecord& alarm)
{
    const AlarmAnswer answer = presenter_.ShowAlarm(alarm);
    // The alarm may have been on show for long, so a snooze counts from the answer.
    gNow = GetPackedNow();
    if (answer == AlarmAnswer::Snooze)
        return SnoozeAlarm(alarm, gNow, gPreferences.snoozeInterval);
    // A No to the question falls through and leaves a plain dismissal.
    if (answer == AlarmAnswer::Disable && alarm.Recurs() && UserConfirmsDisabling())
        return {};
    return RetireOrRearmAlarm(alarm, std::max(gNow, alarm.time), session_.header.quarterStart);
}

}  // namespace qv
