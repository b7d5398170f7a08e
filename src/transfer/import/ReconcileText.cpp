/*
 * Puts the two halves of a reconcile question into words: which fields differ, and what either
 * entry looks like. DifferencesText walks a fixed table and strings together the names of the
 * flags that are set. DescribeReconcileSide settles viewing rights first, then takes one path for
 * addresses and another for all other types, where Summary builds the single line. The helpers
 * keep no state of their own and lean on the entry formatters for dates, numbers, recurrences and
 * people.
 */
#include "transfer/import/ReconcileText.h"

#include "entries/Entry.h"
#include "entries/format/AddressText.h"
#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "entries/format/RecurrenceText.h"
#include "entries/kinds/EntryFields.h"
#include "entries/kinds/EntryKind.h"
#include "entries/people/WhoCatText.h"
#include "resources/Strings.h"

namespace qv {
namespace {

// A difference is named by the field it concerns, or by a word of its own where no single field fits.
struct DifferenceName {
    Change change;
    EntryFieldCode field;
    // A row whose field is None needs a real word here, because NameOf then loads it.
    StringId word;  ///< when the field is None
};

// Fills the word column of rows named by their field; NameOf never loads it for those.
constexpr StringId kNoWord{};

// Row order matters twice: the names come out in this order, and when space runs out the later
// rows are the ones lost.
constexpr DifferenceName kDifferenceNames[] = {
    {ChangedAddress, EntryFieldCode::Name, kNoWord},
    {ChangedPhones, EntryFieldCode::Phone, kNoWord},
    {ChangedDate, EntryFieldCode::Date, kNoWord},
    {ChangedAdvance, EntryFieldCode::AdvanceNotice, kNoWord},
    {ChangedAlarm, EntryFieldCode::AlarmTime, kNoWord},
    {ChangedAssignees, EntryFieldCode::Assignee, kNoWord},
    {ChangedCategories, EntryFieldCode::Category, kNoWord},
    {ChangedRecipients, EntryFieldCode::Addressee, kNoWord},
    {ChangedText, EntryFieldCode::Text, kNoWord},
    {ChangedPriority, EntryFieldCode::Priority, kNoWord},
    {ChangedStartTime, EntryFieldCode::BeginTime, kNoWord},
    {ChangedEnd, EntryFieldCode::EndTime, kNoWord},
    {ChangedRecurrence, EntryFieldCode::None, StringId::DifferenceBoundaries},
    {ChangedTimerStart, EntryFieldCode::StartDate, kNoWord},
    {ChangedElapsed, EntryFieldCode::ElapsedTime, kNoWord},
    {ChangedFinished, EntryFieldCode::DateFinished, kNoWord},
    {ChangedUrgent, EntryFieldCode::None, StringId::DifferenceUrgent},
    {ChangedRepeatKind, EntryFieldCode::None, StringId::DifferenceBoundaries},
};

std::string NameOf(const DifferenceName& difference)
{
    return difference.field == EntryFieldCode::None ? std::string(LoadString(difference.word))
                                                    : FieldNameOf(difference.field);
}

std::string ModifiedText(PackedDateTime modified)
{
    std::string text = FormatDate(modified, DateStyle::WeekdayAndYear, 100);
    text += ": ";
    text += FormatTime(modified.Minute(), TimePadding::None);
    return text;
}

std::string PhoneLines(const Address& address)
{
    std::string lines;
    for (std::size_t slot = 0; slot < address.phones.size(); ++slot) {
        const std::string number = FormatPhoneNumber(address, slot, PhonePart::NumberAndLabel);
        if (number.empty())
            continue;
        // The break goes in front of every number but the first, so slots holding "A", nothing and
        // "B" give two lines with no blank one between them.
        if (!lines.empty())
            lines += '\n';
        lines += number;
    }
    return lines;
}

std::string WhoCatName(const TEntry& entry, WhoCatColumn column)
{
    WhoCatTextOptions options;
    options.withinActiveSearch = true;
    options.maxLength = 16;
    return FormatWhoCatText(entry.Session(), entry.buffers, column, options).text;
}

std::string_view SummaryTypeName(EntryType type)
{
    // A timed task is a task to whoever compares two copies of it.
    return TypeName(type == EntryType::RUrezu ? EntryType::Task : type);
}

// Built strictly left to right, each part bringing its own leading separator. A one-day schedule
// with both times reads as type, colon, date, " - ", start, "-", end, then the assignees in
// parentheses.
std::string Summary(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    const EntryType type = header.Type();
    const bool message = type == EntryType::Message;
    const bool dated = header.mainDate.IsDated();

    std::string line(SummaryTypeName(type));
    line += ':';
    // The order of the tests decides: a span of days wins over a recurrence, and a recurrence over
    // the single date. A message skips the recurrence and shows its date even when IsDated is
    // false; any other undated entry adds nothing here.
    if (entry.IsMultiDay()) {
        line += ' ' + FormatDate(entry.FirstOccurrence(), DateStyle::Year);
        line += '-' + FormatDate(entry.LastOccurrence(), DateStyle::Year);
    } else if (!message && entry.buffers.recurrence.IsSeries()) {
        line += ' ' + FormatRecurrence(entry.buffers.recurrence.pattern);
    } else if (dated || message) {
        line += ' ' + FormatDate(header.mainDate, DateStyle::Year);
    }

    if (type == EntryType::Schedule && !entry.IsMultiDay() && header.mainDate.Minute() != kNoTime) {
        line += " - " + FormatTime(header.mainDate.Minute(), TimePadding::None);
        // With an end of 0 or 1 the start time stands alone.
        if (header.schedule.end >= 2)
            line += '-' + FormatTime(header.EndMinute(), TimePadding::None);
    }
    // A priority of 255 is not printed. Without a date the priority follows the colon directly, so
    // a space replaces the dash.
    if (IsTask(type) && header.task.priority != 255) {
        line += dated ? " - " : " ";
        line += LoadString(StringId::PriorityTitle);
        line += ' ' + FormatPriority(header.task.priority);
    }

    if (message) {
        line += ' ';
        line += LoadString(StringId::FieldMailTo);
        line += ' ' + WhoCatName(entry, WhoCatColumn::Addressees) + ' ';
        line += LoadString(StringId::FieldFrom);
        line += ' ' + WhoCatName(entry, WhoCatColumn::Owner);
    } else {
        line += " (" + WhoCatName(entry, WhoCatColumn::Assignees) + ')';
    }
    return line;
}

}  // namespace

std::string DifferencesText(ChangeFlags changes, std::size_t maxLength)
{
    std::string text;
    for (const DifferenceName& difference : kDifferenceNames) {
        if (!changes.Has(difference.change))
            continue;
        const std::string name = NameOf(difference);
        const std::size_t separator = text.empty() ? 0 : 2;
        // The separator counts towards the limit. With maxLength 10 and names of 4, 4 and 1
        // characters, the second just fits (4 + 2 + 4 = 10) and the third ends the loop. A first
        // name that is too long leaves the text empty.
        if (text.size() + separator + name.size() > maxLength)
            break;
        if (separator != 0)
            text += ", ";
        text += name;
    }
    return text;
}

ReconcileSide DescribeReconcileSide(const TEntry& entry, bool mayView)
{
    ReconcileSide side;
    side.mayView = mayView;
    // This must stay ahead of every read of the entry, or a hidden entry would give away its type
    // or its time of change.
    if (!mayView) {
        side.summary = LoadString(StringId::NoViewingRights);
        return side;
    }
    side.modified = ModifiedText(entry.Header().modified);
    if (entry.Type() == EntryType::Address) {
        const Address& address = entry.buffers.address;
        // Tells the reader of the struct which group of fields is filled; summary and text stay
        // empty for an address.
        side.isAddress = true;
        side.name = FormatAddressName(address);
        side.addressLines = FormatAddressNameLines(address, AddressHeading::Person, AddressDetail::Full);
        // The limit counts characters of the whole block, line breaks included, so the last line
        // may end partway.
        if (side.addressLines.size() > 569)
            side.addressLines.resize(569);
        side.phones = PhoneLines(address);
        return side;
    }
    side.summary = Summary(entry);
    side.text = entry.buffers.text;
    return side;
}

}  // namespace qv
