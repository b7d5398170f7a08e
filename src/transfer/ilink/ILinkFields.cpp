/*
 * Converts between an entry's buffers and the texts of single intermediate file fields. On the way
 * out ILinkFieldText gives the text for one field code, empty where the entry has nothing to show.
 * On the way in ApplyILinkField puts one text at a time into the entry. The order matters there:
 * the date resets the main date's minute, the end time is measured from the begin time, and alarm
 * and advance notice need a dated entry. FinishILinkFields comes once after the last field,
 * because it derives the alarm's day and the stopwatch from what the fields left behind.
 */
#include "transfer/ilink/ILinkFields.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/format/DurationText.h"
#include "entries/parse/PriorityParser.h"
#include "entries/people/WhoCatText.h"
#include "transfer/ascii/AsciiRecord.h"
#include "transfer/ascii/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qv {
namespace {

using F = EntryFieldCode;

// The number that goes out for kHighPriority.
constexpr std::uint8_t kHighestPriority = 1;
constexpr std::uint8_t kLowestPriority = 99;
constexpr int kMaxNoticeCount = 0x3FFF;
// A fixed length, used just to express a notice in whole years.
constexpr int kDaysPerYear = 365;

// True for an empty text as well, so callers check the length or emptiness themselves.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits that are already checked; without any it gives 0. Callers pass at most eight,
// which fit an int.
int Number(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

/// The fields of an address that an intermediate file carries, with the room that each has.
struct AddressSlot {
    F field;
    // A pointer to member lets export and import share one table, so a row serves both directions.
    std::string Address::*member;
    // Limits the text on import; on export the value goes out uncut.
    std::size_t length;
};

constexpr AddressSlot kAddressSlots[] = {
    {F::LastName, &Address::last, 40},
    {F::FirstName, &Address::first, 40},
    {F::Salutation, &Address::salutation, 6},
    {F::Title, &Address::title, 40},
    {F::Organization, &Address::organization, 40},
    {F::Address1, &Address::line1, 40},
    {F::Address2, &Address::line2, 40},
    {F::City, &Address::city, 25},
    {F::State, &Address::state, 25},
    {F::Zip, &Address::zip, 10},
    {F::Country, &Address::country, 25},
    {F::EmailAddress, &Address::email, 100},
};

const AddressSlot* AddressSlotOf(F field)
{
    const auto* slot = std::find_if(std::begin(kAddressSlots), std::end(kAddressSlots),
                                    [field](const AddressSlot& s) { return s.field == field; });
    return slot == std::end(kAddressSlots) ? nullptr : slot;
}

// Treats the codes from WorkPhone to OtherPhone2 as one unbroken run in the order of
// `address.phones`: WorkPhone is slot 0, the next code slot 1. A code put between them would shift
// the slots behind it.
std::optional<std::size_t> PhoneSlotOf(F field)
{
    const int code = static_cast<int>(field);
    if (code < static_cast<int>(F::WorkPhone) || code > static_cast<int>(F::OtherPhone2))
        return std::nullopt;
    return static_cast<std::size_t>(code - static_cast<int>(F::WorkPhone));
}

std::string TaskText(const EntryBuffers& entry, F field)
{
    const EntryHeader& header = entry.header;
    const TaskFields& task = header.task;
    // A dated start is what marks a stopwatch as used; without it the elapsed time and both start
    // fields stay empty.
    const bool started = task.stopwatchStart.IsDated();
    switch (field) {
    case F::DateFinished:
        return header.IsFinished() ? FormatILinkDate(task.finished) : std::string();
    case F::Priority: {
        // Other priorities go out as their number, with anything above 99 written as 99.
        const int priority =
            task.priority == kHighPriority ? kHighestPriority : std::min<int>(task.priority, kLowestPriority);
        return std::to_string(priority);
    }
    case F::ElapsedTime:
        if (!started)
            return {};
        // Tenths of a minute become whole minutes, and the rest is dropped: 125 gives 12.
        return std::to_string(GetElapsedTenths(task.stopwatchStart, task.stopwatchTenths,
                                               header.typeByte.Has(TypeFlag::StopwatchStopped)) /
                              10);
    case F::StartDate:
        return started ? FormatILinkDate(task.stopwatchStart) : std::string();
    case F::StartTime:
        return started ? FormatILinkTime(task.stopwatchStart.Minute()) : std::string();
    default:
        return {};
    }
}

std::string ScheduleTime(const EntryBuffers& entry, F field)
{
    const EntryHeader& header = entry.header;
    // An entry over several days gives neither a begin nor an end time.
    if (header.IsMultiDay())
        return {};
    const int begin = header.mainDate.Minute();
    if (field == F::BeginTime)
        return FormatILinkTime(begin);
    // A begin above kEndOfDay is no time of day, so there is nothing to add the length to.
    if (header.Type() != EntryType::Schedule || !header.schedule.HasEnd() || begin > kEndOfDay)
        return {};
    // An end beyond the day is written as kEndOfDay, so such an entry comes back shorter.
    return FormatILinkTime(std::min(begin + header.schedule.Length(), kEndOfDay));
}

// Whichever branch is taken, the minute becomes kNoTime, so a begin time applied before the date
// is lost.
void ApplyDate(EntryBuffers& entry, std::string_view text)
{
    EntryHeader& header = entry.header;
    const auto date = ParseILinkDate(text);
    if (date) {
        header.mainDate = date->WithMinute(kNoTime);
    } else if (header.Type() == EntryType::Schedule) {
        // A schedule entry has to lie on some day, so without a readable date it gets today's.
        header.mainDate = gNow.WithMinute(kNoTime);
    } else if (IsTask(header.Type()) && text.empty()) {
        // An undated task goes out with an empty date and comes back undated.
        header.mainDate = PackedDateTime().WithMinute(kNoTime);
    } else {
        // The entry keeps the day it had. A task comes here too when its text is not empty but
        // cannot be read.
        header.mainDate = header.mainDate.WithMinute(kNoTime);
    }
}

// The field holds the day on which the notice starts, and the entry keeps the distance to it. The
// main date must therefore be set already, and a day that is not before it changes nothing.
void ApplyNotice(EntryHeader& header, std::string_view text)
{
    const auto date = ParseILinkDate(text);
    if (!date || !header.mainDate.IsDated() || CompareDates(*date, header.mainDate) >= 0)
        return;
    const int days = GetDayNumber(header.mainDate) - GetDayNumber(*date);
    AdvanceNotice notice;
    // The largest unit that divides the days evenly wins: 730 days become 2 years, 14 days 2
    // weeks, 10 days stay days. `days` is above 0 here, so the remainder test cannot mistake 0 for
    // whole years.
    if (days % kDaysPerYear == 0)
        notice = {days / kDaysPerYear, DateUnit::Years};
    else if (days % kDaysPerWeek == 0)
        notice = {days / kDaysPerWeek, DateUnit::Weeks};
    else
        notice = {days, DateUnit::Days};
    // The days are limited as well as the count: 45 years are 16425 days, above 16383, and are
    // dropped although the count is just 45.
    if (notice.Count() <= kMaxNoticeCount && days <= kMaxNoticeCount)
        header.advanceNotice = notice;
}

// Stores the end as a distance from the begin: 0900 and 1030 give 90 minutes. An end equal to the
// begin is accepted with length 0; an earlier one, or an entry without a begin time, leaves the
// end as it was.
void ApplyEnd(EntryHeader& header, std::string_view text)
{
    const auto end = ParseILinkTime(text);
    const int begin = header.mainDate.Minute();
    if (header.Type() != EntryType::Schedule || !end || *end == kNoTime || begin > kEndOfDay || *end < begin)
        return;
    header.schedule.end = ScheduleFields::EndAfter(*end - begin);
}

void ApplyTaskField(EntryBuffers& entry, F field, std::string_view text)
{
    EntryHeader& header = entry.header;
    TaskFields& task = header.task;
    if (!IsTask(header.Type()))
        return;
    // Today passes, a later day does not: a task can be neither finished nor started in the
    // future.
    const auto pastDate = [&text]() -> std::optional<PackedDateTime> {
        const auto date = ParseILinkDate(text);
        return date && CompareDates(*date, gNow) <= 0 ? date : std::nullopt;
    };
    switch (field) {
    case F::DateFinished:
        // An empty, unreadable or future date leaves the Finished flag as it is; it does not
        // reopen a task.
        if (const auto date = pastDate()) {
            header.typeByte.Set(TypeFlag::Finished);
            task.finished = date->WithMinute(kFinishedMinute);
        }
        return;
    case F::Priority:
        // An empty or unreadable priority keeps the one the task has.
        if (!text.empty()) {
            if (const auto priority = ParsePriority(text))
                task.priority = *priority;
        }
        return;
    // The text counts minutes, the member tenths of them: 90 becomes 900. Eight digits reach
    // 999999990 at most, which 32 bits hold. For a task still running, FinishILinkFields turns
    // this figure into a deduction.
    case F::ElapsedTime:
        // At most what the stopwatch word holds; empty is no time at all.
        if (!text.empty() && text.size() <= 8 && AllDigits(text))
            task.stopwatchTenths = Number(text) * 10;
        return;
    case F::StartDate:
        // Date and time of the start each keep the other's part, so these two may arrive in either
        // order.
        if (const auto date = pastDate())
            task.stopwatchStart = date->WithMinute(task.stopwatchStart.Minute());
        return;
    case F::StartTime:
        if (const auto minute = ParseILinkTime(text))
            task.stopwatchStart = task.stopwatchStart.WithMinute(*minute);
        return;
    default:
        return;
    }
}

// The name has to be in the lists already. One that is found replaces all the entry's assignees,
// or all its categories, so the last known name wins when a field is applied twice.
void ApplyNames(const TWhoCatLists& lists, WhoCatBitmap& items, bool assignees, std::string_view text)
{
    const auto item = lists.Find(assignees ? kAssigneeKinds : kCategoryKinds, text);
    // Leaving before anything is cleared keeps the present names when the new one is unknown.
    if (!item)
        return;
    if (assignees)
        items.assignees = {};
    else
        items.categories = {};
    WhoCatSetBit(items, *item);
}

}  // namespace

// 5 March 1999 gives "19990305"; an undated value gives an empty text, which ParseILinkDate
// refuses.
std::string FormatILinkDate(PackedDateTime date)
{
    if (!date.IsDated())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year(), date.Month(), date.Day());
    return text;
}

std::optional<PackedDateTime> ParseILinkDate(std::string_view text)
{
    if (text.size() != 8 || !AllDigits(text))
        return std::nullopt;
    const int year = Number(text.substr(0, 4));
    const int month = Number(text.substr(4, 2));
    const int day = Number(text.substr(6, 2));
    // The month is checked before MonthLength is asked about it, and the order of the conditions
    // guarantees that. 19990230 fails on the last one.
    if (year < MinDate.Year() || year > MaxDate.Year() || month < 1 || month > kMonthsPerYear || day < 1 ||
        day > MonthLength(year, month))
        return std::nullopt;
    return PackedDateTime(year, month, day);
}

// Minute 570 gives "0930". kEndOfDay itself is still written, while anything outside the day gives
// an empty text.
std::string FormatILinkTime(int minute)
{
    if (minute < 0 || minute > kEndOfDay)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", minute / kMinutesPerHour, minute % kMinutesPerHour);
    return text;
}

std::optional<int> ParseILinkTime(std::string_view text)
{
    // A text that begins with "no" in either case means no time, and gives kNoTime. That differs
    // from nothing, which means unreadable: callers store the former as a minute but let the
    // latter change nothing.
    if (text.size() >= 2 && (text[0] == 'N' || text[0] == 'n') && (text[1] == 'O' || text[1] == 'o'))
        return kNoTime;
    if (text.size() != 4 || !AllDigits(text))
        return std::nullopt;
    const int hours = Number(text.substr(0, 2));
    const int minutes = Number(text.substr(2, 2));
    const int minute = hours * kMinutesPerHour + minutes;
    // The minutes need their own check, since 0975 would otherwise add up to 615 and pass as
    // 10:15.
    if (minutes >= kMinutesPerHour || minute > kEndOfDay)
        return std::nullopt;
    return minute;
}

// A repeating entry over several days is dated by the first day of its series, with the minute of
// its own main date.
PackedDateTime ILinkMainDate(const EntryBuffers& entry)
{
    const EntryHeader& header = entry.header;
    if (header.IsMultiDay() && entry.recurrence.IsSeries())
        return entry.recurrence.first.WithMinute(header.mainDate.Minute());
    return header.mainDate;
}

std::string ILinkFieldText(const TDatabaseSession& session, const EntryBuffers& entry, EntryFieldCode field,
                           const WhoCatCriteria* searched)
{
    const EntryHeader& header = entry.header;
    const PackedDateTime main = ILinkMainDate(entry);
    // Address and phone codes are settled by their lookups first, so the switch does not list
    // them.
    if (const AddressSlot* slot = AddressSlotOf(field)) {
        const std::string& value = entry.address.*slot->member;
        // EmptyNameMarker stands for a name left empty and must not reach the file;
        // ApplyILinkField puts it back for first and last names.
        return value == EmptyNameMarker ? std::string() : value;
    }
    if (const auto phone = PhoneSlotOf(field))
        return entry.address.phones[*phone].number;

    switch (field) {
    case F::Date:
        return FormatILinkDate(main);
    case F::AlarmTime:
        return header.HasAlarm() ? FormatILinkTime(header.alarm.Minute()) : std::string();
    case F::AdvanceNotice: {
        if (header.advanceNotice.Count() < 1 || !main.IsDated())
            return {};
        // The notice goes out as a day, the main date moved back by the notice; ApplyNotice
        // measures the distance again on import.
        PackedDateTime notice = main;
        (void)DateSubtract(notice, header.advanceNotice.Count(), header.advanceNotice.Unit());
        return FormatILinkDate(notice);
    }
    case F::BeginTime:
    case F::EndTime:
        return ScheduleTime(entry, field);
    case F::DateFinished:
    case F::Priority:
    case F::ElapsedTime:
    case F::StartDate:
    case F::StartTime:
        // Other entry types leave these fields empty, whatever their header holds.
        return IsTask(header.Type()) ? TaskText(entry, field) : std::string();
    case F::From:
        return OneNameText(session, entry, WhoCatColumn::Owner, searched);
    case F::Addressee:
        return OneNameText(session, entry, WhoCatColumn::Addressees, nullptr);
    case F::Assignee:
        return OneNameText(session, entry, WhoCatColumn::Assignees, searched);
    case F::Category:
        return OneNameText(session, entry, WhoCatColumn::Categories, searched);
    case F::Text: {
        // Cut first, then cleaned; the replacement is byte for byte, so the length stays within
        // the limit.
        std::string text = entry.text.substr(0, kILinkExportTextLength);
        std::replace(text.begin(), text.end(), '\x7F', ' ');
        return text;
    }
    default:
        return {};
    }
}

void ApplyILinkField(const TWhoCatLists& lists, EntryBuffers& entry, EntryFieldCode field,
                     std::string_view text)
{
    EntryHeader& header = entry.header;
    if (const AddressSlot* slot = AddressSlotOf(field)) {
        std::string value = CleanImportedText(text, slot->length, LineBreaks::Drop);
        if (value.empty() && (field == F::LastName || field == F::FirstName))
            value = EmptyNameMarker;
        entry.address.*slot->member = std::move(value);
        return;
    }
    if (const auto phone = PhoneSlotOf(field)) {
        entry.address.phones[*phone].number = CleanImportedText(text, Phone::kMaxLength, LineBreaks::Drop);
        return;
    }

    switch (field) {
    case F::Date:
        return ApplyDate(entry, text);
    case F::AlarmTime:
        // Without a dated entry the alarm is dropped. FinishILinkFields later moves its day to the
        // final main date and keeps the minute.
        if (const auto minute = ParseILinkTime(text); minute && header.mainDate.IsDated())
            header.alarm = header.mainDate.WithMinute(*minute);
        return;
    case F::AdvanceNotice:
        return ApplyNotice(header, text);
    case F::BeginTime:
        // "No" as the text takes the time away, while an unreadable text keeps the one there is.
        if (const auto minute = ParseILinkTime(text))
            header.mainDate = header.mainDate.WithMinute(*minute);
        return;
    case F::EndTime:
        return ApplyEnd(header, text);
    case F::DateFinished:
    case F::Priority:
    case F::ElapsedTime:
    case F::StartDate:
    case F::StartTime:
        return ApplyTaskField(entry, field, text);
    case F::Assignee:
        return ApplyNames(lists, entry.whoCat.items, true, text);
    case F::Category:
        return ApplyNames(lists, entry.whoCat.items, false, text);
    case F::Text: {
        // The limit applies before the NULs are removed, so a text that contains them can end up
        // shorter than the limit.
        std::string value(text.substr(0, kMaxTextLength));
        std::erase(value, '\0');
        entry.text = std::move(value);
        return;
    }
    // From and Addressee end here: they are written on export but change nothing on import.
    default:
        return;
    }
}

// Must run just once for an entry: a second run would take the deduction for an elapsed time and
// subtract it again.
void FinishILinkFields(EntryBuffers& entry)
{
    EntryHeader& header = entry.header;
    // The alarm field carries the entry's day, with an alarm or without, as the entry dialog keeps it.
    if (header.mainDate.IsDated())
        header.alarm = header.mainDate.DateOnly().WithMinute(header.alarm.Minute());

    TaskFields& task = header.task;
    if (!IsTask(header.Type()) || !task.stopwatchStart.IsDated())
        return;
    // For a finished task the imported tenths are already the total, so they stay and the
    // stopwatch is marked as stopped.
    if (header.IsFinished()) {
        header.typeByte.Set(TypeFlag::StopwatchStopped);
        return;
    }
    // A running stopwatch keeps what is to be deducted from the time since its start.
    const int startMinute = task.stopwatchStart.Minute() > kEndOfDay ? 0 : task.stopwatchStart.Minute();
    // A missing time of day counts as midnight, for the start and for now alike.
    const int nowMinute = gNow.Minute() > kEndOfDay ? 0 : gNow.Minute();
    const std::int64_t sinceStart = (GetMinuteNumber(gNow.WithMinute(nowMinute)) -
                                     GetMinuteNumber(task.stopwatchStart.WithMinute(startMinute))) *
                                    10;
    // Started at 09:00, now 10:00, with 20 minutes imported: 600 - 200 leaves 400 tenths to
    // deduct. When more was imported than has passed since the start, the deduction is 0.
    task.stopwatchTenths =
        static_cast<std::int32_t>(std::max<std::int64_t>(sinceStart - task.stopwatchTenths, 0));
    // With the flag cleared the stored tenths are read as a deduction, not as a total.
    header.typeByte.Clear(TypeFlag::StopwatchStopped);
}

}  // namespace qv
