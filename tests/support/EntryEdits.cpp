/*
 * Builds closures that each set a few fields of an EntryBuffers when called. Arguments are
 * captured by value, so an edit may outlive the call that made it and may run more than once.
 * Adding two edits nests them in one that runs them in order, so the second wins where both set
 * the same field.
 */
#include "support/EntryEdits.h"

namespace qv {

EntryEdit On(PackedDateTime date)
{
    return [=](EntryBuffers& entry) { entry.header.mainDate = date; };
}

EntryEdit Lasting(int minutes)
{
    return [=](EntryBuffers& entry) { entry.header.schedule.end = ScheduleFields::EndAfter(minutes); };
}

EntryEdit WithAlarm(int minute)
{
    return [=](EntryBuffers& entry) { entry.header.alarm = entry.header.alarm.WithMinute(minute); };
}

EntryEdit WithText(std::string text)
{
    return [text = std::move(text)](EntryBuffers& entry) { entry.text = text; };
}

EntryEdit Wednesdays(int firstDay, int lastDay)
{
    return [=](EntryBuffers& entry) {
        entry.recurrence = {{RecurrenceKind::Weekly, 0, 0x08}, March(firstDay), March(lastDay)};
    };
}

EntryEdit Named(std::string last, std::string first)
{
    return [last = std::move(last), first = std::move(first)](EntryBuffers& entry) {
        entry.address.last = last;
        entry.address.first = first;
    };
}

EntryEdit SentTo(std::initializer_list<int> members)
{
    // The set is built before the lambda is returned, because the array behind an initializer_list
    // does not outlive the caller's expression.
    return [set = MemberSet::Of(members)](EntryBuffers& entry) { entry.whoCat.recipients.members = set; };
}

EntryEdit operator+(EntryEdit first, EntryEdit second)
{
    return [first = std::move(first), second = std::move(second)](EntryBuffers& entry) {
        first(entry);
        second(entry);
    };
}

}  // namespace qv
