/*
 * Turns the text of an entry dialog's fields into changes of one entry, and the entry's values
 * back into field text. A check parses its text, then either answers with a refusal or writes the
 * value into the entry's buffers, sets a bit in marked_ and says what to show. In Multiple Modify
 * the entry is a template: signed steps for the date, alarm and start are also noted in relative_,
 * and Save copies them into the header before handing the template on. For a single entry, Save
 * first runs PrepareSave, which joins the marks with the computed differences and fills in a
 * missing date.
 */
#include "editing/entry/EntryForm.h"

#include "entries/DatabaseSession.h"
#include "entries/Now.h"
#include "entries/format/AddressText.h"
#include "entries/format/DateText.h"
#include "entries/kinds/EntryKind.h"
#include "entries/parse/FieldParser.h"
#include "entries/save/AdvanceRecurrence.h"
#include "entries/save/SaveEntry.h"
#include "storage/Text.h"

#include <algorithm>
#include <array>
#include <limits>

namespace qv {
namespace {

constexpr std::size_t kDateTextLength = 50;
constexpr int kNoon = 720;
constexpr int kMaxFirstOrLast = 40;
constexpr int kMaxPlace = 27;

struct NoticeUnit {
    DateUnit unit;
    const char* word;
    int days;  // a month counts 30 days and a year 365 when a notice is held against its limit
};
// UnitOf picks a row by the numeric value of DateUnit, so the rows must stay in the order of that
// enum.
constexpr std::array<NoticeUnit, 4> kNoticeUnits{{
    {DateUnit::Days, "Day", 1},
    {DateUnit::Weeks, "Week", 7},
    {DateUnit::Months, "Month", 30},
    {DateUnit::Years, "Year", 365},
}};

const NoticeUnit& UnitOf(DateUnit unit)
{
    // The mask keeps the index within the four rows whatever the value: 5 would read row 1, Week.
    return kNoticeUnits[static_cast<std::size_t>(unit) & 3];
}

std::string NoticeChoice(int count, DateUnit unit)
{
    if (count == 0)
        return "No";
    return std::to_string(count) + ' ' + UnitOf(unit).word + (count == 1 ? "" : "s");
}

/// A time of day as a time field reads it: an unsigned step counts from `base`, a signed one from the time
/// that the field showed, which without one is the clock's.
std::optional<int> ReadTime(std::string_view text, int shown, int base, bool* relative = nullptr,
                            std::int32_t* step = nullptr)
{
    // Two starting points are kept apart: `current` for signed steps and `base` for unsigned ones.
    // A caller that passes kNoTime as `base` makes both count from the same minute.
    const int current = shown == kNoTime ? gNow.Minute() : shown;
    if (base == kNoTime)
        base = current;
    const auto result = ParseFieldText(FieldKind::Time, text, {.allowNone = true});
    if (!result)
        return std::nullopt;
    // `relative` is reset for every readable text, but `step` is written only for an amount, so a
    // caller must give its step a starting value.
    if (relative != nullptr)
        *relative = false;
    // An empty field is a valid answer, kNoTime, while an empty optional means that the text could
    // not be read. Callers must test the optional before they compare the minute.
    if (std::holds_alternative<NoValue>(*result))
        return kNoTime;
    if (const auto* time = std::get_if<TimeOfDay>(&*result))
        return time->minute;
    if (const auto* amount = std::get_if<RelativeAmount>(&*result)) {
        if (relative != nullptr)
            *relative = amount->hasSign;
        if (step != nullptr)
            *step = amount->amount;
        const std::int64_t from = amount->hasSign ? current : base;
        // The sum is made in 64 bits and then held within the day, so a large step can neither
        // overflow nor run into another day: 23:00 (1380) less 1400 minutes gives 0, not a time on
        // the day before.
        return static_cast<int>(std::clamp<std::int64_t>(from + amount->amount, 0, kEndOfDay));
    }
    return std::nullopt;
}

FieldView Refused(std::optional<std::string> error)
{
    return {.ok = false, .error = std::move(error)};
}

}  // namespace

std::string DateFieldText(PackedDateTime date)
{
    return date.Year() == 0 ? std::string() : FormatDate(date, DateStyle::WeekdayAndYear, kDateTextLength);
}

std::string TimeFieldText(int minute)
{
    return minute > kEndOfDay ? std::string() : std::string(Trim(FormatTime(minute, TimePadding::None)));
}

PackedDateTime NoDateAt(int minute)
{
    return PackedDateTime{}.WithMinute(minute);
}

FieldView Unreadable(std::string text)
{
    return {.ok = false, .text = std::move(text)};
}

EntryForm FormOf(EntryType type, bool dialer)
{
    switch (type) {
    case EntryType::Schedule:
        return EntryForm::Schedule;
    case EntryType::Task:
    case EntryType::RUrezu:
        return EntryForm::Task;
    case EntryType::Address:
        return dialer ? EntryForm::Dialer : EntryForm::Address;
    case EntryType::Note:
        return EntryForm::Note;
    case EntryType::Message:
        return EntryForm::Message;
    case EntryType::Multiple:
        break;
    }
    return EntryForm::Multiple;
}

std::uint32_t HelpNumberOf(EntryForm form)
{
    constexpr std::array<std::uint32_t, 7> kHelp{125, 120, 130, 115, 133, 130, 135};
    // The form's value is the index, so the order must follow EntryForm: Address at 2 and Dialer
    // at 5 both give 130.
    return kHelp[static_cast<std::size_t>(form)];
}

std::string EntryCaption(const TEntry& entry, bool multipleModify, std::string_view creator)
{
    const EntryType type = entry.Type();
    if (multipleModify)
        return type == EntryType::Multiple ? "Modify Multiple Entries"
                                           : "Modify " + std::string(TypeName(type)) + 's';
    // A record number of 0 marks an entry that has not been stored yet. Such a caption leaves out
    // the creator.
    if (entry.recordId == 0)
        return Printf(LoadString(StringId::AddingEntry), std::string(TypeName(type)).c_str());
    std::string caption = IsTask(type) && entry.Header().IsFinished() ? "Finished " : "";
    caption += TypeName(type);
    if (!creator.empty()) {
        caption += type == EntryType::Message ? " Sent By " : " Created By ";
        caption += creator.substr(0, 13);
    }
    return caption;
}

std::vector<std::string> NoticeChoices()
{
    std::vector<std::string> choices{"No"};
    for (const NoticeUnit& unit : kNoticeUnits)
        for (int count = 1; count <= 3; ++count)
            choices.push_back(NoticeChoice(count, unit.unit));
    return choices;
}

std::string NoticeChoiceText(AdvanceNotice notice)
{
    return NoticeChoice(notice.Count(), notice.Unit());
}

std::int64_t NoticeDays(int count, DateUnit unit)
{
    // The count is widened before the multiplication, so a large count of years does not overflow
    // an int. Two months give 2 * 30 = 60 days.
    return std::int64_t{count} * UnitOf(unit).days;
}

bool IsUnchangedText(std::string_view text)
{
    const std::string_view word = Trim(text);
    return StrCmpI(word, "Unchanged") == 0 || StrCmpI(word, "Changed") == 0;
}

int NameLimit(std::size_t otherLength)
{
    // The two names share 40 characters, but each keeps room for at least 2: beside 10 characters
    // the other may take 30, beside none 38, and beside 39 still 2. The signed 64-bit subtraction
    // keeps a length above 40 from wrapping round to a huge limit.
    return static_cast<int>(
        std::clamp<std::int64_t>(kMaxFirstOrLast - static_cast<std::int64_t>(otherLength), 2, 38));
}

int PlaceLimit(std::size_t otherLength)
{
    // A place shorter than three characters counts as two.
    return kMaxPlace - static_cast<int>(otherLength < 3 ? 2 : otherLength);
}

std::string LogCallStamp(PackedDateTime now)
{
    return FormatDate(now, DateStyle::Year) + ' ' +
           std::string(Trim(FormatTime(now.Minute(), TimePadding::None))) + " - ";
}

std::size_t InsertLogCallStamp(std::string& text, std::string_view stamp)
{
    text.insert(0, std::string(stamp) + '\n');
    return stamp.size();
}

std::vector<DialerLine> DialerLines(const Address& address)
{
    std::vector<DialerLine> lines;
    // Slots 1 and 2 change places in the list. Each line carries its own slot number, because its
    // position in the list does not tell which phone it stands for, the less so once empty slots
    // are skipped.
    for (const std::size_t slot : {0, 2, 1, 3, 4, 5}) {
        if (Trim(address.phones[slot].number).empty())
            continue;
        std::string text(DefaultPhoneLabel(slot));
        const std::string label = FormatPhoneNumber(address, slot, PhonePart::Label);
        // The entry's own label, when it has one, replaces the default label of the slot.
        if (!label.empty())
            text = label;
        text += ": " + FormatPhoneNumber(address, slot, PhonePart::Number);
        lines.push_back({slot, std::move(text)});
    }
    return lines;
}

std::string DialerName(const Address& address)
{
    std::string name;
    if (address.HasFirst())
        name = address.first;
    if (address.HasLast() && !address.last.empty())
        name += (name.empty() ? "" : " ") + address.last;
    if (!address.organization.empty())
        name += " - " + address.organization;
    return name;
}

char KeypadCharacter(int key)
{
    if (key >= 0 && key <= 9)
        return static_cast<char>('0' + key);
    return key == 10 ? '*' : '#';
}

RelativeChanges ReadTemplateChanges(const EntryHeader& header)
{
    // The reverse of WriteTemplate: both must agree on which header field carries which step. The
    // values mean steps only in a template that WriteTemplate has filled.
    return {.start = header.queueNext != 0,
            .alarm = header.queuePrev != 0,
            .date = header.textSize != 0,
            .alarmShift = header.oldWordList,
            .startShift = header.newWordList};
}

// --- The form
// --------------------------------------------------------------------------------------------------

TEntryForm::TEntryForm(TEntry& entry, bool multipleModify, PackedDateTime viewDate, TFormPrompts& prompts)
    : entry_(entry), multipleModify_(multipleModify), viewDate_(viewDate), prompts_(prompts)
{
    const EntryBuffers& buffers = entry.buffers;
    // At the start multiDay_ implies recurring_, but not later: ChooseMultiDay sets multiDay_ and
    // clears recurring_. Code that asks for a plain series therefore has to test both flags.
    recurring_ = buffers.header.HasRepeatSlot() || buffers.recurrence.IsSeries();
    multiDay_ = recurring_ && entry.IsMultiDay();
    if (multipleModify) {
        entry.Header().rightMargin = 1;
        if (entry.oldBuffers)
            entry.oldBuffers->header.rightMargin = 1;
    }
    // A multi-day entry is shown from its first day, with no time.
    if (multiDay_ && buffers.recurrence.IsSeries())
        entry.Header().mainDate = buffers.recurrence.first.WithMinute(kNoTime);
}

bool TEntryForm::EditsFinishDate() const
{
    return IsTask(entry_.Type()) && entry_.Header().IsFinished();
}

PackedDateTime TEntryForm::ShownDate() const
{
    return EditsFinishDate() ? entry_.Header().task.finished : entry_.Header().mainDate;
}

PackedDateTime& TEntryForm::DateTarget()
{
    // The writable twin of ShownDate. Both must choose by the same condition, or the date check
    // would change another date than the one on show.
    return EditsFinishDate() ? entry_.Header().task.finished : entry_.Header().mainDate;
}

std::string TEntryForm::DateText() const
{
    return multipleModify_ ? "Unchanged" : DateFieldText(ShownDate());
}

std::string TEntryForm::AlarmText() const
{
    return multipleModify_ ? "Unchanged" : TimeFieldText(entry_.Header().alarm.Minute());
}

std::string TEntryForm::NoticeText() const
{
    const AdvanceNotice notice = entry_.Header().advanceNotice;
    return multipleModify_ ? "Unchanged" : NoticeChoice(notice.Count(), notice.Unit());
}

std::string TEntryForm::StartText() const
{
    return multipleModify_ ? "Unchanged" : TimeFieldText(entry_.Header().mainDate.Minute());
}

std::string TEntryForm::EndText() const
{
    if (multipleModify_)
        return "Unchanged";
    const EntryHeader& header = entry_.Header();
    // The end is stored as a length from the start, so without a start there is no time of day to
    // show. An end that counts days belongs to EndDateText instead.
    if (!header.schedule.EndsSameDay() || !header.schedule.HasEnd() || header.mainDate.Minute() == kNoTime)
        return {};
    return TimeFieldText(header.EndMinute());
}

std::string TEntryForm::BeginDateText() const
{
    return DateFieldText(entry_.Header().mainDate);
}

std::string TEntryForm::EndDateText() const
{
    if (!multiDay_)
        return DateFieldText(entry_.Header().mainDate);
    return DateFieldText(entry_.buffers.recurrence.last);
}

std::string TEntryForm::TextForEditor() const
{
    // StoreText turns this placeholder back into an empty text, so showing it and storing it again
    // does not change the entry.
    return entry_.buffers.text.empty() ? LoadString(StringId::Unspecified) : entry_.buffers.text;
}

void TEntryForm::ClearAlarmAndNotice()
{
    EntryHeader& header = entry_.Header();
    header.alarm = NoDateAt(kNoTime);
    // Only the count goes to zero; the unit stays as it was.
    header.advanceNotice = AdvanceNotice(0, header.advanceNotice.Unit());
}

FieldView TEntryForm::CheckDate(std::string_view text, bool atOk)
{
    PackedDateTime& target = DateTarget();
    const bool finishDate = EditsFinishDate();
    const bool schedule = entry_.Type() == EntryType::Schedule;
    // A Multiple Modify template shows no date of its own: a step there counts from today.
    const PackedDateTime from = target.IsDated() && !multipleModify_ ? target : gNow;
    const auto result = ParseFieldText(FieldKind::Date, text, {.allowNone = true, .fieldDate = from});
    if (!result)
        return Unreadable(DateFieldText(target));

    // Starts from the stored date, so the time of day is carried over in each branch below. An
    // emptied field puts a schedule on today, while other types lose their day.
    PackedDateTime date = target;
    if (std::holds_alternative<NoValue>(*result)) {
        date = schedule ? gNow.WithMinute(target.Minute()) : NoDateAt(target.Minute());
    } else if (const auto* read = std::get_if<CalendarDate>(&*result)) {
        if (multipleModify_ && read->hasSign) {
            // The template keeps the day that the step leads to; each entry moves as far as that lies
            // from today.
            relative_.date = true;
            target = read->date.WithMinute(target.Minute());
            marked_.Set(ChangedDate);
            return {};
        }
        date = read->date.WithMinute(target.Minute());
    }
    relative_.date = false;

    if (atOk && !multipleModify_ && !finishDate && date.Year() > MinDate.Year() &&
        CompareDates(date, gNow) < 0) {
        // An entry that already had this past date when it was opened is not asked about again. A
        // new entry, or one moved to another past day, is.
        const bool differs = !entry_.oldBuffers || entry_.recordId == 0 ||
                             CompareDates(date, entry_.oldBuffers->header.mainDate) != 0;
        // The question comes before the date is written, so Cancel leaves the entry as it was. The
        // refusal has no message, since the user has just answered one.
        if (differs && !prompts_.Confirm(Printf(LoadString(StringId::DateInPast), "date")))
            return Refused(std::nullopt);
    }

    target = date;
    marked_.Set(ChangedDate);
    // A plain series keeps its first day. For a multi-day entry the day is dropped here and
    // written again by WriteMultiDay, so CheckEndDate has to run after this check; the other way
    // round the span would lose its first day.
    if (!recurring_ || multiDay_)
        entry_.buffers.recurrence.first = {};
    // An emptied finish date makes the task unfinished, but only at OK. From then on
    // EditsFinishDate is false and DateTarget gives the main date, which is why the answer was
    // taken once at the top of this check.
    if (finishDate) {
        if (atOk && !date.IsDated())
            entry_.Header().typeByte.Clear(TypeFlag::Finished);
        return {.text = DateFieldText(date)};
    }
    if (!date.IsDated())
        ClearAlarmAndNotice();
    return {.text = DateFieldText(date)};
}

FieldView TEntryForm::CheckAlarm(std::string_view text)
{
    EntryHeader& header = entry_.Header();
    // The point from which amounts count: the alarm's own time, else a schedule's start, else the
    // clock. A schedule at 9:00 (540) without an alarm turns a step of -30 minutes into 8:30
    // (510).
    int proposed = header.alarm.Minute();
    if (proposed == kNoTime)
        proposed = entry_.Type() == EntryType::Schedule && header.mainDate.Minute() <= kEndOfDay
                       ? header.mainDate.Minute()
                       : gNow.Minute();
    bool relative = false;
    const auto minute = ReadTime(text, proposed, kNoTime, &relative);
    if (!minute)
        return Unreadable(AlarmText());

    marked_.Set(ChangedAlarm);
    if (multipleModify_ && relative) {
        relative_.alarm = true;
        relative_.alarmShift = *minute - proposed;
        return {};
    }
    relative_.alarm = false;
    // An alarm needs a day, so an undated entry takes the day of the active view. A finished task
    // is left alone, as its date field shows the finish date and the main date would change
    // unseen.
    if (!multipleModify_ && *minute != kNoTime && !header.mainDate.IsDated()) {
        if (!EditsFinishDate())
            header.mainDate = viewDate_.WithMinute(header.mainDate.Minute());
    }
    // The alarm takes the day of the main date along with its own minute. Without a main date it
    // keeps the day it had.
    header.alarm = (header.mainDate.IsDated() ? header.mainDate : header.alarm).WithMinute(*minute);
    return {.text = TimeFieldText(*minute)};
}

FieldView TEntryForm::CheckNotice(std::string_view text, bool atOk)
{
    const std::string_view word = Trim(text);
    Interval interval;
    // "No" is caught before the parser sees it. An empty text leaves `interval` without a unit,
    // which comes out below as a count of 0, so both clear the notice.
    if (StrCmpI(word, "No") != 0) {
        const auto result = ParseFieldText(FieldKind::DateInterval, word, {.allowNone = true});
        if (!result)
            return Unreadable(NoticeText());
        if (const auto* read = std::get_if<Interval>(&*result))
            interval = *read;
    }
    const DateUnit unit =
        interval.unit && static_cast<int>(*interval.unit) < 4 ? ToDateUnit(*interval.unit) : DateUnit::Days;
    const int count = interval.unit ? interval.count : 0;
    const std::int64_t days = NoticeDays(count, unit);
    // The limit is held against days, before anything is written: with a limit of 10 days, "2
    // Weeks" counts 14 and is refused with the entry unchanged.
    if (atOk) {
        if (const auto limit = entry_.MaxAdvanceDays(); limit && days > *limit)
            return Refused(Printf(LoadString(StringId::NoticeExceedsLimit), *limit));
    }

    EntryHeader& header = entry_.Header();
    header.advanceNotice = AdvanceNotice(static_cast<int>(days / UnitOf(unit).days), unit);
    marked_.Set(ChangedAdvance);
    // An entry without a date gets one that lies the length of the notice after today: "2 Weeks"
    // puts it 14 days ahead. If the date cannot be reached, the entry stays undated.
    if (!multipleModify_ && count != 0 && !ShownDate().IsDated() && !EditsFinishDate()) {
        PackedDateTime date = gNow.WithMinute(header.mainDate.Minute());
        if (DateAdd(date, count, unit))
            header.mainDate = date;
    }
    return {.text = NoticeChoice(header.advanceNotice.Count(), unit)};
}

FieldView TEntryForm::CheckStart(std::string_view text)
{
    EntryHeader& header = entry_.Header();
    // The old start is read before it is overwritten, because the end can only be worked out from
    // the old start and the length.
    const int old = header.mainDate.Minute();
    bool relative = false;
    std::int32_t step = 0;
    const auto minute = ReadTime(text, old, kNoTime, &relative, &step);
    if (!minute)
        return Unreadable(StartText());

    marked_.Set(ChangedStartTime);
    if (multipleModify_ && relative) {
        relative_.start = true;
        // Takes the step itself, not the minute, which ReadTime has already held within the day.
        relative_.startShift = step;
        return {};
    }
    relative_.start = false;
    ScheduleFields& schedule = header.schedule;
    if (*minute == kNoTime) {
        // Without a start a length has nothing to count from, so the end goes too. An end that
        // counts days does not depend on the time and stays.
        if (schedule.EndsSameDay())
            schedule.end = ScheduleFields::kNoEnd;
    } else if (schedule.EndsSameDay() && schedule.Length() > 0 && old <= kEndOfDay) {
        // The end stays where it was.
        const int length = std::clamp(schedule.Length() + old - *minute, 0, kMinutesPerDay);
        // For 9:00 to 10:00 moved to 9:30, the new length is 60 + 540 - 570 = 30, and the end is
        // still 10:00. A start moved past the old end would give a negative length, which becomes
        // 0.
        schedule.end = ScheduleFields::EndAfter(length);
    }
    header.mainDate = header.mainDate.WithMinute(*minute);
    return {.text = TimeFieldText(*minute)};
}

FieldView TEntryForm::CheckEnd(std::string_view text, bool atOk)
{
    EntryHeader& header = entry_.Header();
    const int start = header.mainDate.Minute() <= kEndOfDay ? header.mainDate.Minute() : kNoTime;
    int proposed = kNoTime;
    if (start != kNoTime) {
        proposed = start + (header.schedule.EndsSameDay() ? header.schedule.Length() : 0);
        if (proposed > kEndOfDay)
            proposed = kNoTime;
    }
    // A signed step counts from the present end, an unsigned amount from the start. With 10:00 to
    // 11:00, "+30 min" gives 11:30, while 30 minutes without a sign give 10:30.
    const auto read = ReadTime(text, proposed, start);
    if (!read)
        return Unreadable(EndText());

    int end = *read;
    const auto refuse = [&] {
        return Refused(atOk ? std::optional<std::string>(LoadString(StringId::EndTimeBeforeStart))
                            : std::nullopt);
    };
    if (end != kNoTime) {
        if (start == kNoTime)
            return refuse();
        // "1:00" after an 11:00 start means the afternoon.
        if (end < start && end < kNoon)
            end += kNoon;
        // Tested again after the shift, since twelve hours may not be enough: 9:00 after a 22:00
        // start becomes 540 + 720 = 1260, still below 1320, and is refused. An end of 14:00 after
        // 15:00 is not shifted at all, as it is past noon already.
        if (end < start)
            return refuse();
    }
    header.schedule.end = ScheduleFields::EndAfter(end == kNoTime || start == kNoTime ? 0 : end - start);
    marked_.Set(ChangedEnd);
    // Read back from the header and not from the typed text, so that the field shows the time as
    // it was understood, with any shift into the afternoon.
    return {.text = EndText()};
}

FieldView TEntryForm::PickEnd(int minute)
{
    EntryHeader& header = entry_.Header();
    const int start = header.mainDate.Minute();
    // Unlike CheckEnd, this neither refuses nor shifts by twelve hours: a time before the start
    // gives a length of 0, as does an entry without a start.
    const int length = start > kEndOfDay ? 0 : std::clamp(minute - start, 0, kMinutesPerDay);
    header.schedule.end = ScheduleFields::EndAfter(length);
    marked_.Set(ChangedEnd);
    return {.text = EndText()};
}

void TEntryForm::WriteMultiDay(int span)
{
    EntryHeader& header = entry_.Header();
    RecurrenceInfo& recurrence = entry_.buffers.recurrence;
    // Every day of the week from the first to the last day; the two low bits of the rule stay as they were.
    RecurrencePattern pattern =
        recurrence.pattern.WithKind(RecurrenceKind::Weekly).WithSelector(0).WithValue(0x7F);
    pattern.SetPriority(0xFF);
    pattern.SetType(entry_.Type());
    recurrence.pattern = pattern;
    // The start of the span comes from the main date, so the main date has to be settled before
    // this call. A span of 3 sets `last` three days after `first` and the end word to 6.
    recurrence.first = header.mainDate.DateOnly();
    PackedDateTime last = recurrence.first;
    (void)DateAdd(last, span, DateUnit::Days);
    recurrence.last = last;
    header.hasRepeatKey = 1;
    header.schedule.end = static_cast<std::uint16_t>(2 * span);
    multiDay_ = true;
}

void TEntryForm::EndSameDay()
{
    EntryHeader& header = entry_.Header();
    header.schedule.end = ScheduleFields::EndAfter(0);
    // The whole series goes, not only its first day, together with the key flag and both form
    // flags. If one of them stayed, the entry would be half a series.
    entry_.buffers.recurrence = {};
    header.hasRepeatKey = 0;
    multiDay_ = recurring_ = false;
}

FieldView TEntryForm::CheckEndDate(std::string_view text, bool atOk)
{
    spanCollapsed_ = false;
    const EntryHeader& header = entry_.Header();
    const PackedDateTime start = header.mainDate;
    const auto result = ParseFieldText(FieldKind::Date, text,
                                       {.allowNone = true, .fieldDate = start.IsDated() ? start : gNow});
    if (!result)
        return Unreadable(EndDateText());

    // An emptied field means today. The comparison with the start below then applies to it as to a
    // typed date.
    PackedDateTime end = gNow;
    if (const auto* read = std::get_if<CalendarDate>(&*result))
        end = read->date;
    marked_.Set(ChangedEnd);
    const std::string shownText = DateFieldText(end);
    if (CompareDates(end, start) < 0) {
        FieldView refused = Refused(
            atOk ? std::optional<std::string>(LoadString(StringId::EndDateBeforeStart)) : std::nullopt);
        // This refusal shows the date that was read instead of the stored one, so the user sees
        // which day lies before the start.
        refused.text = shownText;
        return refused;
    }
    // Counts the days between the two dates, so the same day gives 0. The test below lets through
    // spans up to 32767, which doubles to 65534.
    const int span = GetDayNumber(end) - GetDayNumber(start);
    // The end word holds twice the span, and no more fits in it.
    if (2 * span > std::numeric_limits<std::uint16_t>::max() - 1)
        return Unreadable(EndDateText());
    // A span of 0 changes the entry only at OK. Until then, leaving the field with the same day in
    // it does not undo the choice of a multi-day entry.
    if (span > 0) {
        WriteMultiDay(span);
    } else if (atOk) {
        EndSameDay();
        spanCollapsed_ = true;
    }
    return {.text = shownText};
}

void TEntryForm::ChooseSingleDate()
{
    // Must come before the flags are cleared, as it depends on them. A timed end on the same day
    // survives this choice; only an end that counts days is dropped.
    if (multiDay_ || recurring_)
        entry_.buffers.recurrence.first = {};
    recurring_ = multiDay_ = false;
    if (entry_.Type() == EntryType::Schedule && !entry_.Header().schedule.EndsSameDay())
        entry_.Header().schedule.end = ScheduleFields::kNoEnd;
    entry_.Header().hasRepeatKey = 0;
}

void TEntryForm::ChooseMultiDay()
{
    recurring_ = false;
    // Only the flags change here. The span itself is written once CheckEndDate reads an end date
    // after the start.
    multiDay_ = true;
}

void TEntryForm::AcceptRecurrence(const RecurrenceInfo& recurrence)
{
    entry_.buffers.recurrence = recurrence;
    const EntryType type = entry_.Type();
    // For these two types the bounds from the dialog are replaced: the series runs from the day of
    // the active view to MaxDate.
    if (type == EntryType::Note || type == EntryType::Address) {
        entry_.buffers.recurrence.first = viewDate_.DateOnly();
        entry_.buffers.recurrence.last = MaxDate;
    }
    recurring_ = true;
    multiDay_ = false;
}

void TEntryForm::StoreText(std::string text, int tabInterval, int wrapWidth)
{
    if (StrCmpI(text, LoadString(StringId::Unspecified)) == 0)
        text.clear();
    // The text is cut before its size is taken below, so the size in the header matches what is
    // kept. That size is one more than the number of characters, so an empty text gives 1.
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    EntryHeader& header = entry_.Header();
    entry_.buffers.text = std::move(text);
    header.textSize = static_cast<std::uint16_t>(entry_.buffers.text.size() + 1);
    header.tabInterval = static_cast<std::uint8_t>(std::clamp(tabInterval, 0, 255));
    // The right margin is the last column of the text: a left margin of 5 and a width of 60 give
    // 64. A width below 1 counts as 1, so the right margin does not fall left of the left one.
    header.rightMargin = wrapWidth >= EntryHeader::kNoRightMargin
                             ? EntryHeader::kNoRightMargin
                             : static_cast<std::uint16_t>(header.leftMargin + std::max(wrapWidth, 1) - 1);
}

void TEntryForm::StoreKeep(std::optional<bool> keep)
{
    if (!keep)
        return;
    entry_.Header().typeByte.Set(TypeFlag::Keep, *keep);
    // A template is applied with marked_ alone as its change flags, so without this mark the new
    // value would not count as a change.
    if (multipleModify_)
        marked_.Set(ChangedKeep);
}

void TEntryForm::StoreUrgent(std::optional<bool> urgent)
{
    if (!urgent)
        return;
    entry_.Header().flagByte.Set(EntryFlag::Urgent, *urgent);
    if (multipleModify_)
        marked_.Set(ChangedUrgent);
}

void TEntryForm::StorePriority(std::uint8_t priority)
{
    entry_.Header().task.priority = priority;
    marked_.Set(ChangedPriority);
}

void TEntryForm::StoreAddress(Address typed)
{
    if (typed.last.empty())
        typed.last = EmptyNameMarker;
    if (typed.first.empty())
        typed.first = EmptyNameMarker;
    entry_.buffers.address = std::move(typed);
}

void TEntryForm::NoteStartInPast()
{
    const EntryHeader& header = entry_.Header();
    const int start = header.mainDate.Minute();
    if (multipleModify_ || recurring_ || start > kEndOfDay || CompareDates(header.mainDate, gNow) != 0 ||
        start >= gNow.Minute())
        return;
    // A stored entry whose start was not touched is not remarked on again. The notice does not
    // stop the save in any case.
    if (entry_.recordId != 0 && entry_.oldBuffers && entry_.oldBuffers->header.mainDate.Minute() == start)
        return;
    prompts_.Inform(Printf(LoadString(StringId::DateInPast), "time"));
}

void TEntryForm::TakeFollowUpSteps(const RelativeChanges& steps)
{
    // The start step is not taken over, so one that CheckStart noted stays in force.
    relative_.date = steps.date;
    relative_.alarm = steps.alarm;
    relative_.alarmShift = steps.alarmShift;
}

void TEntryForm::WriteTemplate()
{
    if (!multipleModify_)
        return;
    EntryHeader& header = entry_.Header();
    header.queueNext = relative_.start ? 1 : 0;
    header.queuePrev = relative_.alarm ? 1 : 0;
    // StoreText writes the real size of the text into this same field, so the template has to be
    // written after the text is stored. Save does so just before Apply.
    header.textSize = relative_.date ? 1 : 0;
    header.oldWordList = relative_.alarmShift;
    header.newWordList = relative_.startShift;
}

void TEntryForm::PrepareSave()
{
    EntryHeader& header = entry_.Header();
    const auto compute = [this] {
        entry_.ComputeChanges();
        entry_.changeFlags.Set(marked_);
    };
    // Runs first because the branches below ask whether the date has changed, and once more at the
    // end because they may change it. Each run adds marked_ again on top of the computed flags.
    compute();
    if (!EditsFinishDate() && !recurring_ && !header.mainDate.IsDated()) {
        // The order decides between two readings of a missing date. If the user removed it, alarm
        // and notice go with it; if it was never there, an alarm puts the entry on the viewed day,
        // and otherwise a notice puts it that far after today.
        if (entry_.changeFlags.Has(ChangedDate)) {
            ClearAlarmAndNotice();
        } else if (header.HasAlarm()) {
            header.mainDate = viewDate_.WithMinute(header.mainDate.Minute());
            header.alarm = header.mainDate.WithMinute(header.alarm.Minute());
        } else if (header.advanceNotice.Count() != 0) {
            PackedDateTime date = gNow.WithMinute(header.mainDate.Minute());
            if (DateAdd(date, header.advanceNotice.Count(), header.advanceNotice.Unit()))
                header.mainDate = date;
        }
        compute();
    }
    // Text handed over from a view's own editor, or kept from an OK that was refused, is a change too.
    const std::string* stored = entry_.oldBuffers ? &entry_.oldBuffers->text : nullptr;
    // Without an old copy any text that is not empty counts as a change.
    if (stored == nullptr ? !entry_.buffers.text.empty() : *stored != entry_.buffers.text)
        entry_.changeFlags.Set(ChangedText);
}

bool TEntryForm::Save(std::optional<RecordId> series, PackedDateTime occurrence)
{
    if (multipleModify_) {
        WriteTemplate();
        // Replaces the flags instead of adding to them: for a template only the fields that were
        // marked count, not the differences from an old copy.
        entry_.changeFlags = marked_;
        return gMultipleModify != nullptr && gMultipleModify->Apply(entry_);
    }
    PrepareSave();

    // A new entry is saved without its old copy, which stays for another try after a failure.
    std::optional<EntryBuffers> kept;
    // Has to follow PrepareSave, which still compares the text with the old copy.
    if (entry_.recordId == 0)
        kept = std::exchange(entry_.oldBuffers, std::nullopt);

    std::optional<RecordId> saved;
    if (series) {
        TDatabaseSession& session = entry_.Session();
        // The series is read afresh into an entry of its own and moved past the occurrence by the
        // function handed to the save. If the read or the move fails, that function returns false.
        saved = SaveNewEntryAnd(entry_, [&session, record = *series, occurrence] {
            TEntry stored(session);
            return stored.Read(record, ReadMode::Full, LockType::None) &&
                   AdvanceRecurrence(stored, occurrence);
        });
    } else {
        saved = SaveEntry(entry_);
    }
    if (!saved && kept)
        entry_.oldBuffers = std::move(kept);
    return saved.has_value();
}

}  // namespace qv
