/*
 * Turns one conflicting entry into the two lines of text that a list shows for it.
 * DescribeConflict joins the result of DatePart, the times and the shared assignees with " - ",
 * and takes the second line from FirstLineOf. CommonAssignees supplies the people, worked out from
 * both entries, so the same listed entry can read differently against another tested one.
 */
#include "editing/conflicts/ConflictRows.h"

#include "entries/DatabaseSession.h"
#include "entries/format/DateText.h"
#include "entries/format/RecurrenceText.h"
#include "entries/people/WhoCatLists.h"
#include "entries/people/WhoCatText.h"
#include "resources/Strings.h"

namespace qv {
namespace {

constexpr std::size_t kCommonAssigneeLength = 16;

std::string DatePart(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    const RecurrenceInfo& series = entry.buffers.recurrence;
    if (!series.IsSeries() && !header.HasRepeatSlot())
        return FormatDate(header.mainDate, DateStyle::WeekdayAndYear);
    if (header.schedule.EndsSameDay())
        return FormatRecurrence(series.pattern);
    return FormatDate(entry.FirstOccurrence(), DateStyle::WeekdayAndYear) + "-" +
           FormatDate(entry.LastOccurrence(), DateStyle::WeekdayAndYear);
}

std::string FirstLineOf(const TEntry& entry)
{
    const std::string& text = entry.buffers.text;
    // The rights notice replaces only text that exists; an entry with empty text gives an empty
    // line, whatever the rights.
    if (!text.empty() && !entry.CanView())
        return LoadString(StringId::NoViewingRights);
    std::string line;
    for (const char c : text.substr(0, text.find('\n'))) {
        if (c == '\t')
            line += ' ';
        else if (c != '\x7F')
            line += c;
    }
    return line;
}

}  // namespace

AssigneeSet CommonAssignees(const TWhoCatLists& lists, const AssigneeSet& tested, const AssigneeSet& listed)
{
    // Both sides are widened before the intersection, so an entry assigned to a group and one
    // assigned to a member of that group still share the member's name.
    AssigneeSet common = lists.WithNamesOfGroups(listed) & lists.WithNamesOfGroups(tested);
    if (!common.sharedNames.IsEmpty()) {
        common.ClearPersonal();
        common.sharedGroups.Clear();
    }
    return common;
}

ConflictRow DescribeConflict(const TEntry& listed, const TEntry& tested)
{
    const EntryHeader& header = listed.Header();
    std::string when = DatePart(listed);
    if (header.mainDate.Minute() != kNoTime) {
        when += " - " + FormatTime(header.mainDate.Minute(), TimePadding::None);
        if (const std::string end = listed.FormatEnd(); !end.empty())
            when += "-" + end;
    }

    const TDatabaseSession& session = listed.Session();
    // A copy takes the reduced assignees, because the formatter reads them from the buffers and
    // the listed entry must keep its own.
    EntryBuffers shared = listed.buffers;
    shared.whoCat.items.assignees = CommonAssignees(session.lists, tested.buffers.whoCat.items.assignees,
                                                    listed.buffers.whoCat.items.assignees);
    when +=
        " - " +
        FormatWhoCatText(session, shared, WhoCatColumn::Assignees, {.maxLength = kCommonAssigneeLength}).text;
    return {when, FirstLineOf(listed)};
}

}  // namespace qv
