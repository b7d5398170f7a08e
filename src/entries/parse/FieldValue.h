#pragma once

#include "entries/format/DurationText.h"
#include "storage/PackedDate.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace qv {

/// What a dialog's field takes.
enum class FieldKind : std::int16_t {
    Number = 0,        ///< WholeNumber; NoValue also for "Auto"
    Duration = 2,      ///< RelativeAmount in tenths of a minute
    Time = 3,          ///< RelativeAmount in minutes, or TimeOfDay
    Date = 4,          ///< CalendarDate
    DateInterval = 5,  ///< Interval of 0-999 days, weeks, months or years
    DateOrTime = 7,    ///< RelativeAmount in minutes, TimeOfDay or CalendarDate
    Decimal = 8,       ///< DecimalNumber
    TimeInterval = 9,  ///< Interval of 0-99 minutes or hours
    Phone = 10,        ///< NotParsed
};

/// Any text will do for the field.
struct NotParsed {
    bool operator==(const NotParsed&) const = default;
};

/// The field is empty, or says "None".
struct NoValue {
    bool operator==(const NoValue&) const = default;
};

struct WholeNumber {
    std::int32_t value = 0;

    bool operator==(const WholeNumber&) const = default;
};

struct DecimalNumber {
    std::int32_t thousandths = 0;

    bool operator==(const DecimalNumber&) const = default;
};

struct CalendarDate {
    PackedDateTime date;   ///< with the minute of the date that it was counted from
    bool hasSign = false;  ///< it was typed as a step from the field's own date

    bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
    int minute = 0;  ///< up to kEndOfDay

    bool operator==(const TimeOfDay&) const = default;
};

struct RelativeAmount {
    std::int32_t amount = 0;  ///< negative after a minus
    bool hasSign = false;

    bool operator==(const RelativeAmount&) const = default;
};

struct Interval {
    int count = 0;
    std::optional<DurationUnit> unit;  ///< none for an empty field, "None" or a bare 0

    bool operator==(const Interval&) const = default;
};

using ParseResult = std::variant<NotParsed, NoValue, WholeNumber, DecimalNumber, CalendarDate, TimeOfDay,
                                 RelativeAmount, Interval>;

}  // namespace qv
