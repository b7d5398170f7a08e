/*
 * Converts between the text of a field and a number, thousandths, tenths of a minute or an
 * interval. Each reader hands its options to ParseFieldEdit, gives up when that yields nothing,
 * and otherwise takes the alternative it expects or, for any other, an empty value. It then calls
 * its own setter, which rewrites the typed text in the standard form and makes that the text a
 * later unreadable entry falls back to.
 */
#include "widgets/fields/AmountFields.h"

#include "entries/format/NumberText.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

QString IntervalText(const Interval& interval)
{
    // The formatter needs a unit, so an interval without one becomes the empty text.
    if (!interval.unit)
        return {};
    return FromAnsi(FormatDuration(interval.count, DurationStyle::Count, *interval.unit));
}

}  // namespace

TNumberEdit::TNumberEdit(QWidget* parent) : TFieldEdit(FieldKind::Number, kTextLength, parent) {}

void TNumberEdit::SetNumber(std::optional<std::int32_t> number)
{
    ShowValueText(number ? QString::number(*number) : QString());
}

bool TNumberEdit::GetNumber(std::optional<std::int32_t>& number, std::optional<std::int32_t> lastValue,
                            bool report)
{
    const auto result = ParseFieldEdit({.lastValue = lastValue, .report = report});
    if (!result)
        return false;
    if (const auto* read = std::get_if<WholeNumber>(&*result))
        number = read->value;
    else
        number.reset();
    SetNumber(number);
    return true;
}

TDecimalEdit::TDecimalEdit(QWidget* parent) : TFieldEdit(FieldKind::Decimal, kTextLength, parent) {}

void TDecimalEdit::SetThousandths(std::optional<std::int32_t> thousandths)
{
    // No value and 0 stay distinct here: 0 is formatted like other numbers, while TDurationEdit
    // shows an empty field for it.
    if (!thousandths)
        return ShowValueText({});
    const std::int32_t value = *thousandths;
    // FormatDecimal is given an unsigned number, so the sign is taken off first and put back
    // below: -2500 is formatted as 2500 and then gets its minus.
    const QString magnitude =
        FromAnsi(FormatDecimal(static_cast<std::uint32_t>(value < 0 ? -value : value), 1000));
    ShowValueText(value < 0 ? QLatin1Char('-') + magnitude : magnitude);
}

bool TDecimalEdit::GetThousandths(std::optional<std::int32_t>& thousandths, bool allowNone, bool report)
{
    const auto result = ParseFieldEdit({.allowNone = allowNone, .report = report});
    if (!result)
        return false;
    if (const auto* read = std::get_if<DecimalNumber>(&*result))
        thousandths = read->thousandths;
    else
        thousandths.reset();
    SetThousandths(thousandths);
    return true;
}

TDurationEdit::TDurationEdit(QWidget* parent) : TFieldEdit(FieldKind::Duration, kTextLength, parent) {}

void TDurationEdit::SetTenths(std::int64_t tenths)
{
    // The empty text stands for 0, which works both ways because GetDuration parses with allowNone
    // and turns "no value" into an amount of 0.
    ShowValueText(tenths == 0
                      ? QString()
                      : FromAnsi(FormatDuration(tenths, DurationStyle::Stopwatch, DurationUnit::Minutes)));
}

bool TDurationEdit::GetDuration(RelativeAmount& amount, bool report)
{
    const auto result = ParseFieldEdit({.allowNone = true, .report = report});
    if (!result)
        return false;
    if (const auto* read = std::get_if<RelativeAmount>(&*result))
        amount = *read;
    else
        amount = {};
    // A typed sign means something to the dialog; the text shows the amount alone.
    SetTenths(amount.amount);
    return true;
}

TIntervalEdit::TIntervalEdit(FieldKind kind, QWidget* parent) : TFieldEdit(kind, kTextLength, parent) {}

void TIntervalEdit::SetInterval(const Interval& interval)
{
    ShowValueText(IntervalText(interval));
}

bool TIntervalEdit::GetInterval(Interval& interval, bool report)
{
    const auto result = ParseFieldEdit({.allowNone = true, .report = report});
    if (!result)
        return false;
    if (const auto* read = std::get_if<Interval>(&*result))
        interval = *read;
    else
        interval = {};
    SetInterval(interval);
    return true;
}

}  // namespace qv
