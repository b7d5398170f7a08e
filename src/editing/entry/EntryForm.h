#pragma once

#include "entries/Entry.h"
#include "resources/Strings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an entry dialog knows of its entry, apart from its windows. The dialog hands each field's text to a
// check here when the focus leaves the field for another of its fields, and all of them again at OK; a check
// changes the entry and says what the field (and any field that depends on it) is to show now.

namespace qv {

/// The layouts of the entry dialog.
enum class EntryForm : std::uint8_t { Schedule, Task, Address, Note, Message, Dialer, Multiple };

EntryForm FormOf(EntryType type, bool dialer);

/// The topic of the manual for each form: the Phone Dialer shares the Address Book Entry's.
std::uint32_t HelpNumberOf(EntryForm form);

/// The dialog's caption: "Adding Task", "Finished Task Created By Lee", "Modify Tasks", "Modify Multiple
/// Entries". `creator` is empty outside a network database.
std::string EntryCaption(const TEntry& entry, bool multipleModify, std::string_view creator);

/// The choices of the advance-notice list: "No", then 1 to 3 of each of days, weeks, months and years.
std::vector<std::string> NoticeChoices();
/// How the list shows a notice: "No", "1 Day", "5 Weeks".
std::string NoticeChoiceText(AdvanceNotice notice);
/// A notice in days, as it is held against a series' limit: a month counts 30 days and a year 365.
std::int64_t NoticeDays(int count, DateUnit unit);

/// In Multiple Modify a field that still reads "Unchanged" or "Changed" (in any case) is left alone.
bool IsUnchangedText(std::string_view text);

/// How many characters First may take beside a Last name of this length, and Last beside First.
int NameLimit(std::size_t otherLength);
/// The same for City and State.
int PlaceLimit(std::size_t otherLength);

/// The stamp that Log call puts before a call's notes: "Jan 5,1994 9:05am - ".
std::string LogCallStamp(PackedDateTime now);

/// Puts the stamp and a line feed at the start of the text. Gives the caret's place, just after the stamp.
std::size_t InsertLogCallStamp(std::string& text, std::string_view stamp);

/// One line of the Phone Dialer's list: a phone slot that holds a number.
struct DialerLine {
    std::size_t slot = 0;
    std::string text;  ///< the number and its label
};

/// The numbers to dial, Work, Home, Fax, Car and the two others, leaving out the empty slots.
std::vector<DialerLine> DialerLines(const Address& address);

/// Whom the Phone Dialer calls: "Pat Lee - Acme", leaving out what is not given.
std::string DialerName(const Address& address);

/// What a key of the dialer's keypad types: '0' to '9' for 0 to 9, then '*' and '#'.
char KeypadCharacter(int key);
inline constexpr int kKeypadKeys = 12;

/// Multiple Modify changes a time or a date by a step ("+1 hr") as well as to a value. A template carries the
/// steps in header fields that mean something else in a stored entry, so they are written there only for a
/// template, just before it is applied.
struct RelativeChanges {
    bool start = false;
    bool alarm = false;
    bool date = false;
    std::int32_t alarmShift = 0;  ///< minutes
    std::int32_t startShift = 0;

    void Fields(auto& io) { io(start, alarm, date, alarmShift, startShift); }
};

/// What TEntryForm::WriteTemplate left in a template's header.
RelativeChanges ReadTemplateChanges(const EntryHeader& header);

/// Applies a Multiple Modify template to every selected entry. Null until that is part of the program: the
/// dialog's OK then stays greyed in Multiple Modify.
class TMultipleModify {
public:
    virtual ~TMultipleModify() = default;
    [[nodiscard]] virtual bool Apply(TEntry& templateEntry) = 0;
};
inline TMultipleModify* gMultipleModify = nullptr;

/// The questions and notices of the checks, which the dialog shows in its own boxes.
class TFormPrompts {
public:
    virtual ~TFormPrompts() = default;

    /// OK and Cancel: true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void Inform(const std::string& text) = 0;
};

/// What a field is to show after a check. An empty optional leaves it as it is.
struct FieldView {
    bool ok = true;
    std::optional<std::string> text;
    std::optional<std::string> error;  ///< for OK to show before it puts the focus on the field
};

// What the forms' fields show and answer alike.

/// A date field's text: the day with its weekday and year; "" for no day.
std::string DateFieldText(PackedDateTime date);

/// A time field's text; "" for no time.
std::string TimeFieldText(int minute);

/// The time of day on no day.
PackedDateTime NoDateAt(int minute);

/// The answer to a field that cannot be read: it shows `text` again and stays refused.
FieldView Unreadable(std::string text);

/// The form over one entry: its checks, and storing what they accepted.
class TEntryForm {
public:
    TEntryForm(TEntry& entry, bool multipleModify, PackedDateTime viewDate, TFormPrompts& prompts);

    TEntry& Entry() { return entry_; }
    bool MultipleModify() const { return multipleModify_; }
    bool Recurring() const { return recurring_; }
    bool MultiDay() const { return multiDay_; }
    /// The day that the active view shows, else today: where a field without a date starts.
    PackedDateTime ViewDate() const { return viewDate_; }
    const RelativeChanges& Relative() const { return relative_; }

    /// The date that the date field shows: a finished task's finish date, else the main date.
    PackedDateTime ShownDate() const;
    bool EditsFinishDate() const;

    // The texts with which the fields open.
    std::string DateText() const;
    std::string AlarmText() const;
    std::string NoticeText() const;
    std::string StartText() const;
    std::string EndText() const;
    std::string BeginDateText() const;  ///< of a multi-day entry
    std::string EndDateText() const;
    std::string TextForEditor() const;  ///< "Unspecified." for an empty text

    // The checks. `atOk` is set while OK's validation runs: then the refusals carry their messages, and the
    // date check asks about a date in the past.
    FieldView CheckDate(std::string_view text, bool atOk);
    FieldView CheckAlarm(std::string_view text);
    FieldView CheckNotice(std::string_view text, bool atOk);
    FieldView CheckStart(std::string_view text);
    FieldView CheckEnd(std::string_view text, bool atOk);
    FieldView CheckEndDate(std::string_view text, bool atOk);

    /// An end time chosen in the time picker: the entry then ends that long after its start, never before it.
    FieldView PickEnd(int minute);

    /// At OK, after CheckEndDate: whether the span came to nothing, so that the entry ends the same day
    /// again.
    bool SpanCollapsed() const { return spanCollapsed_; }

    // The date area.
    void ChooseSingleDate();
    void ChooseMultiDay();
    /// After the Recurring Information dialog accepted a series for the entry.
    void AcceptRecurrence(const RecurrenceInfo& recurrence);

    /// The text as the editor gives it back. "Unspecified." stands for none.
    void StoreText(std::string text, int tabInterval, int wrapWidth);

    // The fields that need no check. A Multiple Modify box left indeterminate is nothing.
    void StoreKeep(std::optional<bool> keep);
    void StoreUrgent(std::optional<bool> urgent);
    void StorePriority(std::uint8_t priority);
    /// An empty Last or First is stored as the empty-name marker.
    void StoreAddress(Address typed);

    /// What a sub-dialog changed: assignees, categories, addressees, rights. A later answer may take a mark
    /// back (`on` false), as the Rights dialog does with the delete right in Multiple Modify.
    void MarkChanged(ChangeFlags changes, bool on = true) { marked_.Set(changes, on); }
    bool HasMarked(Change change) const { return marked_.Has(change); }

    /// In Multiple Modify, the steps by which the Follow-Up dialog moves the date and the alarm.
    void TakeFollowUpSteps(const RelativeChanges& steps);

    /// In Multiple Modify, puts the steps of relative changes into the template's header. Nothing otherwise:
    /// a stored entry's header holds other things there.
    void WriteTemplate();

    /// At OK: the start time of a timed entry of today that already lies before now gets a notice.
    void NoteStartInPast();

    /// The finishing touches before a save: no date, no alarm; an alarm or a notice without a date gives it
    /// one. Marks the text changed whenever it differs from what is stored.
    void PrepareSave();

    /// Stores the entry. For an occurrence split off a series, the series moves past it only when the new
    /// entry was saved, and both happen or neither. False after a failure, which ErrorCode explains.
    [[nodiscard]] bool Save(std::optional<RecordId> series, PackedDateTime occurrence);

private:
    PackedDateTime& DateTarget();
    void ClearAlarmAndNotice();
    void WriteMultiDay(int span);
    void EndSameDay();

    TEntry& entry_;
    bool multipleModify_;
    PackedDateTime viewDate_;
    TFormPrompts& prompts_;
    bool recurring_ = false;
    bool multiDay_ = false;
    bool spanCollapsed_ = false;
    RelativeChanges relative_;
    ChangeFlags marked_;
};

}  // namespace qv
