/*
 * Turns the text of date and time fields into packed dates and minutes of the day, and back. A
 * reader first takes what it needs from the caller's old value, then parses, and touches that
 * value only on success. At the end it passes the result to its setter, so the field shows the
 * value as it was understood.
 */
#include "widgets/fields/DateFields.h"

#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/parse/FieldParser.h"
#include "storage/Text.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <algorithm>

namespace qv {
namespace {

QString TimeText(int minute)
{
    if (minute == kNoTime)
        return {};
    return FromAnsi(Trim(FormatTime(minute, TimePadding::None)));
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent, QAbstractButton* pickerButton)
    : TFieldEdit(FieldKind::Date, kTextLength, parent)
{
    OfferPicker(pickerButton, picture::kDatePicker);
}

void TDateEdit::SetDate(PackedDateTime date)
{
    ShowValueText(date.Year() == 0 ? QString() : FromAnsi(FormatDate(date)));
}

bool TDateEdit::GetDate(PackedDateTime& date, NoDate none, bool report)
{
    // Kept aside because both gNow and the parsed date would otherwise bring their own minute into
    // the result.
    const int minute = date.Minute();
    const PackedDateTime working = date.Year() == 0 ? gNow : date;
    const auto result = ParseFieldEdit({.allowNone = true, .fieldDate = working, .report = report});
    if (!result)
        return false;

    // Year 0 is the mark of "no date" that SetDate tests to show an empty field.
    if (std::holds_alternative<NoValue>(*result))
        date = none == NoDate::NoDate ? date.WithYear(0) : gNow;
    else if (const auto* read = std::get_if<CalendarDate>(&*result))
        date = read->date;
    date = date.WithMinute(minute);
    SetDate(date);
    return true;
}

TTimeEdit::TTimeEdit(QWidget* parent, QAbstractButton* pickerButton)
    : TFieldEdit(FieldKind::Time, kTextLength, parent)
{
    OfferPicker(pickerButton, picture::kTimePicker);
}

void TTimeEdit::SetTime(int minute)
{
    ShowValueText(TimeText(minute));
}

bool TTimeEdit::GetTime(int& minute, int base, bool negate, bool report)
{
    // The caller's old minute serves as the time shown; the clock stands in when there is none.
    const int current = minute == kNoTime ? GetPackedNow().Minute() : minute;
    if (base == kNoTime)
        base = current;
    const auto result = ParseFieldEdit({.allowNone = true, .report = report});
    if (!result)
        return false;

    if (std::holds_alternative<NoValue>(*result)) {
        minute = kNoTime;
    } else if (const auto* time = std::get_if<TimeOfDay>(&*result)) {
        minute = time->minute;
    } else if (const auto* amount = std::get_if<RelativeAmount>(&*result)) {
        // With current 600 and base 540, a signed +30 gives 630, a plain 30 gives 570, and with
        // negate 510. A typed sign thus overrides both base and negate.
        const std::int64_t from = amount->hasSign ? current : base;
        const std::int64_t step = !amount->hasSign && negate ? -std::int64_t{amount->amount} : amount->amount;
        // The sum is made in 64 bits and clamped before it is narrowed to int, so a huge amount
        // ends at 0 or kEndOfDay instead of wrapping.
        minute = static_cast<int>(std::clamp<std::int64_t>(from + step, 0, kEndOfDay));
    }
    SetTime(minute);
    return true;
}

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : TFieldEdit(FieldKind::DateOrTime, kTextLength, parent) {}

std::optional<ParseResult> TDateTimeEdit::Read(PackedDateTime fieldDate, bool report)
{
    return ParseFieldEdit({.allowNone = true, .fieldDate = fieldDate, .report = report});
}

bool IsDateText(const QString& text)
{
    // Parses the text directly rather than through ParseFieldEdit, so no field falls back or takes
    // the focus while the user is typing.
    const auto result = ParseFieldText(FieldKind::Date, ToAnsi(text));
    return result && std::holds_alternative<CalendarDate>(*result);
}

}  // namespace qv
