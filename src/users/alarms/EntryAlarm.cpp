#include "users/alarms/EntryAlarm.h"

#include "entries/DatabaseSession.h"
#include "entries/people/WhoCatText.h"
#include "storage/Text.h"
#include "storage/userdef/UserSlots.h"
#include "users/alarms/AlarmTimes.h"

namespace qv {
namespace {

constexpr std::size_t kAddressTextLength = 43;

std::string TitleOf(const EntryBuffers& entry)
{
    if (entry.header.Type() != EntryType::Address)
        return entry.text;
    if (std::string name = FullName(entry.address); !name.empty())
        return name;
    if (!entry.address.organization.empty())
        return entry.address.organization;
    return entry.text.substr(0, kAddressTextLength);
}

/// Such a series rings only once. Every workstation that shares the mailboxes expects that.
bool HasNoticeInDays(const EntryHeader& header)
{
    return header.Type() == EntryType::Schedule && header.advanceNotice.Unit() == DateUnit::Days &&
           header.advanceNotice.Count() != 0;
}

RecurrencePattern WithoutRecurrence(const RecurrencePattern& pattern)
{
    RecurrencePattern once(RecurrenceKind::None, pattern.Selector(), pattern.Value());
    once.SetPriority(pattern.Priority());
    return once;
}

}  // namespace

std::optional<AlarmRecord> BuildAlarmRecord(const TEntry& entry, PackedDateTime now)
{
    TDatabaseSession& session = entry.Session();
    const EntryHeader& header = entry.Header();
    AlarmRecord alarm{.pattern = {},
                      .databaseId = session.header.databaseId,
                      .entry = static_cast<ShortId>(entry.recordId)};
    PackedDateTime date = header.mainDate;
    if (header.HasRepeatSlot()) {
        const auto series = session.repeatTable.ReadSeries(entry.SeriesOf());
        if (!series)
            return std::nullopt;
        alarm.pattern =
            HasNoticeInDays(header) ? WithoutRecurrence(series->key.pattern) : series->key.pattern;
        alarm.lastOccurrence = series->LastOccurrence();
        date =
            series->FindOccurrence(now, Direction::Forward, Bound::Inclusive).value_or(alarm.lastOccurrence);
    }
    alarm.time = alarm.initialTime = date.WithMinute(header.alarm.Minute());
    alarm.SetState(AlarmState::Armed);
    alarm.databaseName.AssignCut(session.header.Name());
    alarm.SetText(TrimStart(TitleOf(entry.buffers)));
    return alarm;
}

std::string_view AlarmNameOf(const TDatabaseSession& session, MemberNumber member)
{
    return member == kPublicMember ? kPublicName
                                   : session.lists.Name({WhoCatKind::SharedAssigneeNames, member});
}

std::string AlarmNameFor(const TEntry& entry, MemberNumber member)
{
    const TDatabaseSession& session = entry.Session();
    if (member == gMemberNumber && !entry.buffers.whoCat.items.assignees.sharedNames.Has(MemberBit(member)))
        return FormatWhoCatText(session, entry.buffers, WhoCatColumn::Assignees,
                                {.maxLength = kItemNameLength})
            .text;
    return std::string(AlarmNameOf(session, member));
}

std::optional<AlarmRecord> ConfirmRearmedAlarm(TDatabaseSession& session, const AlarmRecord& alarm)
{
    if (alarm.State() != AlarmState::Rearmed || !session.engine.IsOpen() ||
        alarm.databaseId != session.header.databaseId)
        return alarm;

    TEntry entry(session);
    if (!entry.Read(alarm.entry, ReadMode::Header, LockType::Read))
        return ErrorCode == Error::RecordDeleted ? std::optional(AlarmRecord{}) : std::nullopt;
    if (!entry.Header().HasRepeatSlot() || !entry.Header().HasAlarm())
        return AlarmRecord{};
    const auto series = session.repeatTable.ReadSeries(entry.SeriesOf());
    if (!series)
        return std::nullopt;
    return ArmForSeries(alarm, *series, alarm.time.Minute());
}

}  // namespace qv
