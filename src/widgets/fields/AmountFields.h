#pragma once

#include "widgets/fields/FieldEdit.h"

#include <cstdint>
#include <optional>

// Fields of numbers, decimals, durations and intervals. Each reader leaves its value alone and says false
// when the text cannot be read; the user has then heard of it and the field shows the old value again.

namespace qv {

class TNumberEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 6;

    explicit TNumberEdit(QWidget* parent = nullptr);

    /// Shows the number, or an empty field for none.
    void SetNumber(std::optional<std::int32_t> number);

    /// Digits, or none for an empty field, "No", "None" or "Auto". With `lastValue`, a text that begins
    /// with L ("Last") gives it.
    bool GetNumber(std::optional<std::int32_t>& number, std::optional<std::int32_t> lastValue = {},
                   bool report = true);
};

/// A fixed-point number kept in thousandths: "2.5" is 2500.
class TDecimalEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 15;

    explicit TDecimalEdit(QWidget* parent = nullptr);

    void SetThousandths(std::optional<std::int32_t> thousandths);

    /// With `allowNone`, an empty field, "No" or "None" gives none; without it an empty field is 0.
    bool GetThousandths(std::optional<std::int32_t>& thousandths, bool allowNone = false, bool report = true);
};

/// "1.5 hr", "1:30 hr", "2 wk", "+30 min": an amount of time with its unit, in tenths of a minute. Text
/// that cannot be read is answered by a box that says what to type, not only by a beep.
class TDurationEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 12;

    explicit TDurationEdit(QWidget* parent = nullptr);

    /// Shows the amount in the largest unit that fits it ("1.50H", "45M"); an empty field for 0.
    void SetTenths(std::int64_t tenths);

    /// An empty field, "None" or 0 gives an amount of 0.
    bool GetDuration(RelativeAmount& amount, bool report = true);
};

/// A field of an interval: a count and a unit. An empty field, "None" or 0 is no interval.
class TIntervalEdit : public TFieldEdit {
    Q_OBJECT

public:
    static constexpr int kTextLength = 12;

    void SetInterval(const Interval& interval);
    bool GetInterval(Interval& interval, bool report = true);

protected:
    TIntervalEdit(FieldKind kind, QWidget* parent);
};

/// "3 wk" or "2 mths": 0 to 999 days, weeks, months or years.
class TDateIntervalEdit : public TIntervalEdit {
    Q_OBJECT

public:
    explicit TDateIntervalEdit(QWidget* parent = nullptr) : TIntervalEdit(FieldKind::DateInterval, parent) {}
};

/// "15 min" or "2 hr": 0 to 99 minutes or hours.
class TTimeIntervalEdit : public TIntervalEdit {
    Q_OBJECT

public:
    explicit TTimeIntervalEdit(QWidget* parent = nullptr) : TIntervalEdit(FieldKind::TimeInterval, parent) {}
};

}  // namespace qv
