/*
 * Holds a follow-up while its dialog is open and turns typed text into it. The constructor copies
 * the entry's values, the Check methods read one field as the focus leaves it, and Validate reads
 * the fields again. Store writes the result, so it must come after a Validate that returned no
 * refusal. The follow-up day, alarm and notice depend on each other: a cleared day drops the other
 * two, and an alarm or a notice can bring a day. For a Multiple Modify template, changes_ tells
 * which fields count and relative_ which of them are steps.
 */
#include "editing/followup/FollowUpForm.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/format/RecurrenceText.h"
#include "entries/parse/FieldParser.h"
#include "resources/Strings.h"
#include "storage/Text.h"

#include <algorithm>
#include <tuple>

namespace qv {

bool TakeRecurringMark(PackedDateTime& mainDate)
{
    if (mainDate.Year() != kRecurringFollowUpYear)
        return false;
    // Year 0 means no date, so a second call finds no mark and returns false.
    mainDate = mainDate.WithYear(0);
    return true;
}

TFollowUpForm::TFollowUpForm(const TEntry& entry, bool recurring, bool multipleModify,
                             PackedDateTime viewDate, TFormPrompts& prompts)
    : entry_(entry), multipleModify_(multipleModify), viewDate_(viewDate), prompts_(prompts),
      recurring_(recurring), recurrence_(entry.buffers.recurrence), alarm_(entry.Header().alarm),
      notice_(entry.Header().advanceNotice)
{
    const PackedDateTime mainDate = entry.Header().mainDate;
    if (recurring_) {
        followUp_ = NoDateAt(mainDate.Minute());
    } else {
        // A single follow-up day has no rule.
        recurrence_.pattern = recurrence_.pattern.WithKind(RecurrenceKind::None);
        // A day is proposed, except to a Multiple Modify template, whose steps count from today.
        followUp_ =
            mainDate.IsDated() || multipleModify_ ? mainDate : viewDate_.WithMinute(mainDate.Minute());
    }
    // Taken after a day was proposed, so that a proposed day counts too: if it is cleared, Settle
    // drops the alarm and the notice rather than bring a day back.
    openedDated_ = followUp_.IsDated();
}

std::string TFollowUpForm::DateText() const
{
    if (multipleModify_)
        return "Unchanged";
    return recurring_ ? std::string() : DateFieldText(followUp_);
}

std::string TFollowUpForm::AlarmText() const
{
    return multipleModify_ ? "Unchanged" : TimeFieldText(alarm_.Minute());
}

std::string TFollowUpForm::NoticeText() const
{
    return multipleModify_ ? "Unchanged" : NoticeChoiceText(notice_);
}

std::string TFollowUpForm::RecurrenceText() const
{
    return recurring_ ? FormatRecurrence(recurrence_.pattern) : std::string();
}

PackedDateTime TFollowUpForm::PickerDate() const
{
    return (followUp_.IsDated() ? followUp_ : viewDate_).DateOnly();
}

// Nothing is returned for text that cannot be read, whereas a field that says none gives a value
// without a day; callers must keep the two apart. From a follow-up on 10 March, "+3 d" gives 13
// March.
std::optional<PackedDateTime> TFollowUpForm::ReadDate(std::string_view text, bool* relative) const
{
    // A Multiple Modify template shows no day of its own: a step there counts from today, however often the
    // field is read.
    const PackedDateTime from = followUp_.IsDated() && !multipleModify_ ? followUp_ : gNow;
    const auto result =
        ParseFieldText(FieldKind::Date, text, {.allowNone = true, .fieldDate = from, .report = true});
    if (!result)
        return std::nullopt;
    *relative = false;
    if (const auto* read = std::get_if<CalendarDate>(&*result)) {
        *relative = read->hasSign;
        return read->date.WithMinute(followUp_.Minute());
    }
    return NoDateAt(followUp_.Minute());
}

// A step is added to the proposed minute, and callers subtract that again to get the shift: with
// an alarm at minute 540, a step of 30 gives 570, and 570 - 540 is 30. Without an alarm time the
// step counts from the current minute. The sum is kept between 0 and kEndOfDay.
std::optional<int> TFollowUpForm::ReadAlarm(std::string_view text, bool* relative, int* proposed) const
{
    *proposed = alarm_.Minute() <= kEndOfDay ? alarm_.Minute() : gNow.Minute();
    const auto result = ParseFieldText(FieldKind::Time, text, {.allowNone = true, .report = true});
    if (!result)
        return std::nullopt;
    *relative = false;
    if (const auto* time = std::get_if<TimeOfDay>(&*result))
        return time->minute;
    if (const auto* amount = std::get_if<RelativeAmount>(&*result)) {
        *relative = amount->hasSign;
        return static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{*proposed} + amount->amount, 0, kEndOfDay));
    }
    return kNoTime;
}

std::optional<AdvanceNotice> TFollowUpForm::ReadNotice(std::string_view text) const
{
    const std::string_view word = Trim(text);
    // No notice is a count of 0 that keeps the unit, so the unit last used is not lost.
    if (StrCmpI(word, "No") == 0)
        return AdvanceNotice(0, notice_.Unit());
    const auto result = ParseFieldText(FieldKind::DateInterval, word, {.allowNone = true, .report = true});
    if (!result)
        return std::nullopt;
    const auto* interval = std::get_if<Interval>(&*result);
    // A number without a unit, or with a unit numbered above 3, counts as no notice; only the
    // others reach ToDateUnit.
    if (interval == nullptr || !interval->unit || static_cast<int>(*interval->unit) > 3)
        return AdvanceNotice(0, notice_.Unit());
    return AdvanceNotice(interval->count, ToDateUnit(*interval->unit));
}

void TFollowUpForm::ClearAlarmAndNotice()
{
    alarm_ = NoDateAt(kNoTime);
    notice_ = AdvanceNotice(0, notice_.Unit());
}

FieldView TFollowUpForm::CheckDate(std::string_view text)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    bool relative = false;
    const auto date = ReadDate(text, &relative);
    if (!date)
        return {.ok = false, .text = DateFieldText(followUp_)};
    changes_.Set(ChangedDate);
    if (multipleModify_ && relative) {
        // The step stays in the field, and OK reads it again.
        relative_.date = true;
        return {};
    }
    relative_.date = false;
    followUp_ = *date;
    if (!followUp_.IsDated())
        ClearAlarmAndNotice();
    return {.text = DateFieldText(followUp_)};
}

FieldView TFollowUpForm::CheckAlarm(std::string_view text)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    bool relative = false;
    int proposed = 0;
    const auto minute = ReadAlarm(text, &relative, &proposed);
    if (!minute)
        return {.ok = false, .text = AlarmText()};
    changes_.Set(ChangedAlarm);
    if (multipleModify_ && relative) {
        relative_.alarm = true;
        relative_.alarmShift = *minute - proposed;
        return {};
    }
    relative_.alarm = false;
    // An alarm needs a day to go off on.
    if (!multipleModify_ && !recurring_ && *minute != kNoTime && !followUp_.IsDated())
        followUp_ = viewDate_.WithMinute(followUp_.Minute());
    // The alarm carries the follow-up's day with its own minute, so it has to be set after
    // followUp_ has got its day.
    alarm_ = followUp_.IsDated() ? followUp_.WithMinute(*minute) : NoDateAt(*minute);
    return {.text = TimeFieldText(*minute)};
}

FieldView TFollowUpForm::CheckNotice(std::string_view text)
{
    if (multipleModify_ && IsUnchangedText(text))
        return {};
    const auto notice = ReadNotice(text);
    if (!notice)
        return {.ok = false, .text = NoticeText()};
    changes_.Set(ChangedAdvance);
    notice_ = *notice;
    if (!multipleModify_ && !recurring_ && notice_.Count() != 0 && !followUp_.IsDated()) {
        // The day is put so far ahead that the notice begins today: a notice of 3 days given on 10
        // March makes the follow-up 13 March.
        PackedDateTime date = gNow.WithMinute(followUp_.Minute());
        (void)DateAdd(date, notice_.Count(), notice_.Unit());
        followUp_ = date;
    }
    return {.text = NoticeChoiceText(notice_)};
}

void TFollowUpForm::ChooseDate()
{
    // The series stays in recurrence_ but no longer counts, as RecurrenceToEdit, NoticeLimit and
    // Store look at recurring_ first. After a series, followUp_ has no day until one is read or
    // brought by an alarm or a notice.
    recurring_ = false;
}

RecurrenceEdit TFollowUpForm::RecurrenceToEdit() const
{
    RecurrenceEdit edit{.type = entry_.Type(), .info = recurrence_};
    if (!recurring_)
        edit.info = {.pattern = {}, .first = {}, .last = MaxDate};
    return edit;
}

void TFollowUpForm::AcceptRecurrence(const RecurrenceInfo& recurrence)
{
    recurrence_ = recurrence;
    const EntryType type = entry_.Type();
    if (type == EntryType::Note || type == EntryType::Address) {
        recurrence_.first = viewDate_.DateOnly();
        recurrence_.last = MaxDate;
    }
    recurring_ = true;
    recurrenceChosen_ = true;
    // The series has the days; the follow-up itself has none.
    followUp_ = NoDateAt(followUp_.Minute());
}

std::optional<int> TFollowUpForm::NoticeLimit() const
{
    // The limit depends on the series as this dialog has it, not as the entry still holds it.
    TEntry probe(entry_.Session());
    probe.buffers.header = entry_.Header();
    probe.buffers.recurrence = recurring_ ? recurrence_ : RecurrenceInfo{};
    // The copied header may still have the entry's repeat slot, which would make the probe pass
    // for a series.
    if (!recurring_)
        probe.Header().repeatSlot = kNoRepeatSlot;
    return probe.MaxAdvanceDays();
}

std::optional<FollowUpRefusal> TFollowUpForm::Validate(const FollowUpTexts& texts)
{
    // Settle changes the members field by field, so a refusal at the notice comes after the date
    // and the alarm were written. This copy undoes that; alarmSet_ and noticeSet_ are not in it
    // because Settle resets them at its start.
    const auto before = std::tuple(followUp_, alarm_, notice_, relative_, changes_);
    auto refusal = Settle(texts);
    if (refusal)
        std::tie(followUp_, alarm_, notice_, relative_, changes_) = before;
    return refusal;
}

std::optional<FollowUpRefusal> TFollowUpForm::Settle(const FollowUpTexts& texts)
{
    // The date is settled before the alarm, which takes its day from followUp_. These two marks
    // tell the end of the method whether this OK gave an alarm or a notice that can bring a day.
    alarmSet_ = noticeSet_ = false;
    if (!recurring_ && !(multipleModify_ && IsUnchangedText(texts.date))) {
        bool relative = false;
        const auto date = ReadDate(texts.date, &relative);
        if (!date)
            return FollowUpRefusal{FollowUpField::Date, std::nullopt, DateFieldText(followUp_)};
        relative_.date = multipleModify_ && relative;
        // The question is asked only when the past day differs from the stored one: an existing
        // entry whose follow-up was already 1 March can be accepted again on 10 March without it.
        // A follow-up without a day is not compared.
        if (!multipleModify_ && date->Year() > MinDate.Year() && CompareDates(*date, gNow) < 0) {
            const bool differs = entry_.recordId == 0 || !entry_.oldBuffers ||
                                 CompareDates(*date, entry_.oldBuffers->header.mainDate) != 0;
            if (differs && !prompts_.Confirm(Printf(LoadString(StringId::DateInPast), "date")))
                return FollowUpRefusal{FollowUpField::Date, std::nullopt};
        }
        // For a template's step this is today plus the step; when the template is applied,
        // ChangeDate subtracts today again to get the number of days.
        followUp_ = *date;
        changes_.Set(ChangedDate);
    }
    if (!(multipleModify_ && IsUnchangedText(texts.alarm))) {
        bool relative = false;
        int proposed = 0;
        const auto minute = ReadAlarm(texts.alarm, &relative, &proposed);
        if (!minute)
            return FollowUpRefusal{FollowUpField::Alarm, std::nullopt, AlarmText()};
        changes_.Set(ChangedAlarm);
        relative_.alarm = multipleModify_ && relative;
        if (relative_.alarm)
            relative_.alarmShift = *minute - proposed;
        alarmSet_ = !multipleModify_ && *minute != kNoTime;
        alarm_ = followUp_.IsDated() ? followUp_.WithMinute(*minute) : NoDateAt(*minute);
    }
    if (!(multipleModify_ && IsUnchangedText(texts.notice))) {
        const auto notice = ReadNotice(texts.notice);
        if (!notice)
            return FollowUpRefusal{FollowUpField::Notice, std::nullopt, NoticeText()};
        const auto limit = NoticeLimit();
        // With a limit of 6 days, a notice of 6 passes and one of 7 is refused. Where NoticeLimit
        // returns nothing, the test is skipped.
        if (limit && NoticeDays(notice->Count(), notice->Unit()) > *limit)
            return FollowUpRefusal{FollowUpField::Notice,
                                   Printf(LoadString(StringId::NoticeExceedsLimit), *limit)};
        changes_.Set(ChangedAdvance);
        notice_ = *notice;
        noticeSet_ = notice_.Count() != 0;
    }

    // A follow-up without a day: a day that was cleared takes the alarm and the notice along; an alarm or a
    // notice that was given brings the view's day or the notice's day. Multiple Modify changes no date that
    // was not typed.
    if (recurring_ || multipleModify_ || followUp_.IsDated())
        return std::nullopt;
    if (openedDated_) {
        ClearAlarmAndNotice();
        changes_.Set({ChangedAlarm, ChangedAdvance});
    } else if (alarmSet_) {
        // An alarm wins over a notice: with both given, the day is the view's and not one counted
        // from the notice.
        followUp_ = viewDate_.WithMinute(followUp_.Minute());
        alarm_ = followUp_.WithMinute(alarm_.Minute());
        changes_.Set(ChangedDate);
    } else if (noticeSet_) {
        PackedDateTime date = gNow.WithMinute(followUp_.Minute());
        (void)DateAdd(date, notice_.Count(), notice_.Unit());
        followUp_ = date;
        changes_.Set(ChangedDate);
    }
    return std::nullopt;
}

void TFollowUpForm::Store(TEntry& entry) const
{
    EntryHeader& header = entry.Header();
    if (recurring_) {
        entry.buffers.recurrence = recurrence_;
        // The mark sits in the year of a date that has no day, so the entry dialog has to call
        // TakeRecurringMark before it uses the date.
        header.mainDate = NoDateAt(followUp_.Minute()).WithYear(kRecurringFollowUpYear);
    } else {
        entry.buffers.recurrence.first = {};
        header.mainDate = followUp_;
    }
    header.advanceNotice = notice_;
    header.alarm = alarm_;
}

}  // namespace qv
