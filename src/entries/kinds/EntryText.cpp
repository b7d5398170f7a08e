/*
 * Builds the texts of the people and category columns, and the plain text of an entry for the
 * clipboard. The column functions all go through ColumnText, which turns their arguments into
 * options for FormatWhoCatText. CopyToClipboardCmd reads the first selected entry, checks the
 * right to view it and leaves the text to its kind. Schedules and tasks put a heading before the
 * entry's text, notes and messages give the text alone, and an address is written out from its
 * fields.
 */
#include "entries/kinds/EntryText.h"

#include "entries/format/AddressText.h"
#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "entries/kinds/EntryKind.h"
#include "entries/people/WhoCatText.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/Text.h"

namespace qv {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kEndDateLength = 12;
constexpr std::size_t kClipboardNameLength = 20;

std::string ColumnText(const TEntry& entry, WhoCatColumn column, std::size_t maxLength, ColumnForm form)
{
    // Assignees alone are written differently for a planner or scheduler view; the other columns
    // ignore the view type here.
    const bool forPlanner = column == WhoCatColumn::Assignees &&
                            (IsPlanner(entry.viewType) || entry.viewType == ViewType::Scheduler);
    // The long form is what ties a column to the active search, so Short gives the same names
    // whatever is being searched for.
    const WhoCatTextOptions options{
        .withinActiveSearch = form == ColumnForm::Long, .forPlanner = forPlanner, .maxLength = maxLength};
    return FormatWhoCatText(entry.Session(), entry.buffers, column, options).text;
}

std::string JoinLines(std::string_view prefix, std::string_view text)
{
    // The prefix is joined as it is and does not pass through WithCarriageReturns, so breaks
    // inside it must already be kLineBreak. An empty prefix adds no blank line.
    std::string joined(prefix);
    if (!prefix.empty())
        joined += kLineBreak;
    return joined + WithCarriageReturns(text);
}

std::string AssigneeLine(const TEntry& entry)
{
    const std::string who = FormatWho(entry, kClipboardNameLength);
    // The line brings its own break and JoinLines adds another, so a heading with assignees is
    // followed by an empty line. An empty name text gives nothing, not empty brackets.
    return who.empty() ? who : " (" + who + ")" + std::string(kLineBreak);
}

}  // namespace

std::string FormatCat(const TEntry& entry, std::size_t maxLength, ColumnForm form)
{
    return ColumnText(entry, WhoCatColumn::Categories, maxLength, form);
}

std::string FormatWho(const TEntry& entry, std::size_t maxLength, ColumnForm form)
{
    return ColumnText(entry, WhoCatColumn::Assignees, maxLength, form);
}

std::string FormatFrom(const TEntry& entry, std::size_t maxLength, ColumnForm form)
{
    return ColumnText(entry, WhoCatColumn::Addressees, maxLength, form);
}

std::string FormatTo(const TEntry& entry, std::size_t maxLength)
{
    return ColumnText(entry, WhoCatColumn::Owner, maxLength, ColumnForm::Short);
}

std::string TEntry::FormatEnd() const
{
    // An end on the same day is shown as a time and a later one as the date of the last
    // occurrence. Without an end the text is empty, which ScheduleKind's heading takes as a sign
    // to leave out the dash.
    if (!Header().schedule.HasEnd())
        return {};
    if (Header().schedule.EndsSameDay())
        return FormatTime(Header().EndMinute(), TimePadding::None);
    return FormatDate(LastOccurrence(), DateStyle::Automatic, kEndDateLength);
}

std::string TEntry::CopyToClipboard(std::string_view prefix) const
{
    return JoinLines(prefix, buffers.text);
}

std::string TScheduleKind::ClipboardText(const TEntry& entry) const
{
    const PackedDateTime start = entry.Header().mainDate;
    // The heading is the date, a blank, the begin time if there is one, then "-" and the end.
    std::string prefix = FormatDate(start) + ' ';
    if (start.Minute() != kNoTime)
        prefix += FormatTime(start.Minute(), TimePadding::None);
    if (const std::string end = entry.FormatEnd(); !end.empty())
        prefix += '-' + end;
    // Asks the list itself, so a schedule without assignees does not get whatever FormatWho writes
    // for nobody.
    if (!entry.buffers.whoCat.items.assignees.IsEmpty())
        prefix += AssigneeLine(entry);
    return entry.CopyToClipboard(prefix);
}

std::string TTaskKind::ClipboardText(const TEntry& entry) const
{
    const EntryHeader& header = entry.Header();
    // A finished task is headed by the day it was finished, an open one by its main date. Without
    // a date the heading starts at the priority.
    const PackedDateTime date = header.IsFinished() ? header.task.finished : header.mainDate;
    std::string prefix = date.IsDated() ? FormatDate(date) : "";
    if (header.task.priority != kNoPriority)
        prefix += " - " + FormatPriority(header.task.priority);
    return entry.CopyToClipboard(prefix + AssigneeLine(entry));
}

std::string TAddressKind::ClipboardText(const TEntry& entry) const
{
    const Address& address = entry.buffers.address;
    std::string text = address.salutation.empty() ? "" : address.salutation + ' ';
    // The organization stands in when there is neither a first nor a last name.
    text += address.HasFirst() || address.HasLast() ? FullName(address) : address.organization;
    if (!text.empty())
        text += '\n';
    // The whole text goes in as the second argument, which is why plain '\n' is enough above:
    // JoinLines converts it.
    return JoinLines({}, text + FormatAddressNameLines(address, AddressHeading::Person, AddressDetail::Full));
}

std::string TNoteKind::ClipboardText(const TEntry& entry) const
{
    return entry.CopyToClipboard({});
}

std::string TMessageKind::ClipboardText(const TEntry& entry) const
{
    // The text alone: its first line becomes the subject when the message goes out as mail.
    return entry.CopyToClipboard({});
}

std::optional<std::string> CopyToClipboardCmd(TEntry& entry)
{
    const auto record = gSelection.First();
    // The full read comes first because both the right to view and the choice of kind depend on
    // what the record holds.
    if (!record || !entry.Read(*record, ReadMode::Full, LockType::Read))
        return std::nullopt;
    if (!entry.CanView())
        return Fail(Error::AccessFailure);
    return entry.Kind().ClipboardText(entry);
}

}  // namespace qv
