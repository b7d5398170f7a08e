#pragma once

#include "entries/Entry.h"
#include "users/alarms/AlarmRecord.h"

namespace qv {

/// The entry's armed alarm, as yet without a name. That of a series is for its first occurrence from today
/// on. Nothing when the series cannot be read.
std::optional<AlarmRecord> BuildAlarmRecord(const TEntry& entry, PackedDateTime now);

/// How an alarm calls a member.
std::string_view AlarmNameOf(const TDatabaseSession& session, MemberNumber member);

/// The name in this member's copy of the entry's alarm.
std::string AlarmNameFor(const TEntry& entry, MemberNumber member);

/// Holds a re-armed alarm of the open database against its entry: it is armed for the next live occurrence,
/// or free when there is none. Any other comes back as it is. Nothing when the entry cannot be read.
///
/// A save waits for mailboxes while it holds its entry, so no mailbox lock may be held during this call.
std::optional<AlarmRecord> ConfirmRearmedAlarm(TDatabaseSession& session, const AlarmRecord& alarm);

}  // namespace qv
