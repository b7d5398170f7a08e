#pragma once

#include "editing/entry/EntryForm.h"
#include "editing/recurrence/RecurrenceForm.h"
#include "entries/Change.h"
#include "entries/Entry.h"

#include <optional>
#include <string>
#include <string_view>

// The follow-up of an address or a note: the day on which to come back to it (or a series of such days), with
// an alarm and an advance notice. The Follow-Up dialog works on copies of the four and writes them into the
// entry only when it ends with OK; Cancel, or an OK that a field refuses, leaves the entry as it was.

namespace qv {

/// The Follow-Up dialog hands a recurring follow-up back to the entry dialog in the year of the entry's
/// main date, which no real date has; the entry dialog takes the mark away again (TakeRecurringMark).
inline constexpr int kRecurringFollowUpYear = 1;

/// True when the date carries the mark; it then has no date again.
bool TakeRecurringMark(PackedDateTime& mainDate);

enum class FollowUpField { Date, Alarm, Notice };

/// Why OK stays open, and on which field. A refusal without a message has already been answered (a beep,
/// or the past-date question cancelled).
struct FollowUpRefusal {
    FollowUpField field = FollowUpField::Date;
    std::optional<std::string> message;
    std::optional<std::string> text;  ///< what the field is to show again, for text that cannot be read
};

/// What the Follow-Up dialog's fields say, as typed.
struct FollowUpTexts {
    std::string date;
    std::string alarm;
    std::string notice;
};

class TFollowUpForm {
public:
    /// `recurring` is the entry dialog's view of the entry; `viewDate` the day of the active view, else
    /// today. The prompts ask about a date in the past.
    TFollowUpForm(const TEntry& entry, bool recurring, bool multipleModify, PackedDateTime viewDate,
                  TFormPrompts& prompts);

    bool Recurring() const { return recurring_; }
    bool MultipleModify() const { return multipleModify_; }
    /// The follow-up date so far; no year for none.
    PackedDateTime FollowUp() const { return followUp_; }
    PackedDateTime Alarm() const { return alarm_; }
    AdvanceNotice Notice() const { return notice_; }
    const RecurrenceInfo& Recurrence() const { return recurrence_; }

    // What the fields show: in Multiple Modify "Unchanged" at first.
    std::string DateText() const;
    std::string AlarmText() const;
    std::string NoticeText() const;
    std::string RecurrenceText() const;

    /// Where the date picker opens: the follow-up date, else the view's day; without its minute.
    PackedDateTime PickerDate() const;

    // The checks of a field that the focus leaves for another one of the dialog. Each also brings the other
    // fields up to date, which the dialog then shows again: a date cleared takes the alarm and the notice
    // with it; an alarm or a notice without a date gives the follow-up one.
    FieldView CheckDate(std::string_view text);
    FieldView CheckAlarm(std::string_view text);
    FieldView CheckNotice(std::string_view text);

    /// The "Date" button: the follow-up is a single day again.
    void ChooseDate();
    /// What the Recurring Information dialog opens with: the series so far, or a new one.
    RecurrenceEdit RecurrenceToEdit() const;
    /// The series that it accepted. An address's or a note's series runs from the view's day on.
    void AcceptRecurrence(const RecurrenceInfo& recurrence);
    /// Whether a series was chosen in this dialog, rather than kept from the entry.
    bool RecurrenceChosen() const { return recurrenceChosen_; }

    /// OK: checks every field again, in order, and settles what is to be stored; nothing changes in the
    /// entry yet. A refusal keeps the dialog open on its field, and the form as it was: the fields that
    /// passed still show what was typed, a step such as "+3 d" included, and the next OK reads them again.
    std::optional<FollowUpRefusal> Validate(const FollowUpTexts& texts);

    /// After Validate passed: writes the follow-up into the entry. A recurring one carries the mark in its
    /// main date's year.
    void Store(TEntry& entry) const;

    /// The entry's change bits that the dialog set: date, alarm, notice.
    ChangeFlags Changes() const { return changes_; }
    /// In Multiple Modify: the steps typed with a sign, for the template.
    const RelativeChanges& Relative() const { return relative_; }

private:
    std::optional<FollowUpRefusal> Settle(const FollowUpTexts& texts);
    std::optional<PackedDateTime> ReadDate(std::string_view text, bool* relative) const;
    std::optional<int> ReadAlarm(std::string_view text, bool* relative, int* proposed) const;
    std::optional<AdvanceNotice> ReadNotice(std::string_view text) const;
    void ClearAlarmAndNotice();
    std::optional<int> NoticeLimit() const;

    const TEntry& entry_;
    bool multipleModify_;
    PackedDateTime viewDate_;
    TFormPrompts& prompts_;
    bool recurring_;
    bool recurrenceChosen_ = false;
    bool openedDated_;
    RecurrenceInfo recurrence_;
    PackedDateTime followUp_;
    PackedDateTime alarm_;
    AdvanceNotice notice_;
    bool alarmSet_ = false;
    bool noticeSet_ = false;
    RelativeChanges relative_;
    ChangeFlags changes_;
};

}  // namespace qv
