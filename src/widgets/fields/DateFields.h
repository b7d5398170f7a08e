#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif
#include "widgets/fields/FieldEdit.h"

// Fields of dates and times of day. Down, or the picker button (see MakePickerButton), emits pickerRequested.

namespace qv {

/// What an empty field or "None" means for a date.
enum class NoDate { Today, NoDate };

class TDateEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 20;

    /// The button, when given, asks for the picker when it is clicked, and shows the calendar's picture
    /// unless it has a picture of its own.
    explicit TDateEdit(QWidget* parent = nullptr, QAbstractButton* pickerButton = nullptr);

    /// Shows the date, or an empty field for no date (year 0).
    void SetDate(PackedDateTime date);

    /// Changes the date part of `date` to what the field says; its minute stays. "+3 d" counts from `date`
    /// (from gNow when it holds no date), "3 d" from gNow. An empty field or "None" gives no date (year 0)
    /// or gNow's date, as `none` says. False when the text is unreadable: then `date` is as it was, the user
    /// has heard the beep, and the field shows `date` again. On success the field shows the date it read.
    bool GetDate(PackedDateTime& date, NoDate none = NoDate::NoDate, bool report = true);
};

/// Whether a text reads as a calendar date: not an empty field, "None", a time or a duration. The fields
/// beside a date field ask it as the user types, without a word to him.
bool IsDateText(const QString& text);

class TTimeEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 10;

    explicit TTimeEdit(QWidget* parent = nullptr, QAbstractButton* pickerButton = nullptr);

    /// Shows the minute of the day, or an empty field for kNoTime.
    void SetTime(int minute);

    /// Reads a time of day into `minute` (kNoTime for none). An amount without a sign counts from `base`
    /// (backwards when `negate`), or from the time shown when `base` is kNoTime; a signed amount counts from
    /// the time shown. A field that shows no time counts from the clock. The result stays within the day.
    /// False when unreadable, as for TDateEdit::GetDate.
    bool GetTime(int& minute, int base = kNoTime, bool negate = false, bool report = true);
};

/// A date or a time of day in one field. No dialog uses it yet.
class TDateTimeEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 20;

    explicit TDateTimeEdit(QWidget* parent = nullptr);

    /// A CalendarDate, a TimeOfDay, a RelativeAmount in minutes or NoValue; nothing when unreadable.
    std::optional<ParseResult> Read(PackedDateTime fieldDate, bool report = true);
};

}  // namespace qv
