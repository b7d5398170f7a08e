#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How the Preferences dialog turns what was typed into stored values. A text that makes no value for the
// field never replaces the value that it had.

namespace qv {

/// The working day, in minutes of the day.
struct BusinessDay {
    std::uint16_t start = 0;
    std::uint16_t end = 0;

    bool operator==(const BusinessDay&) const = default;
};

/// A time field of the business day: "9a", "17:30", "noon", or a step such as "+30 min" from the time that
/// the field showed. Nothing for an empty field, "None" and unreadable text. A bare amount counts back from
/// the time shown. The user is told of unreadable text by a beep.
std::optional<int> ReadBusinessTime(std::string_view text, int shown);

/// The pair to keep: the typed one when both are times and the start comes first, else `current` (with a
/// beep when both were read).
BusinessDay ChooseBusinessDay(BusinessDay current, std::optional<int> start, std::optional<int> end);

/// A number of minutes for the snooze or the repeat of an alarm's sound. Empty text, "None", an unreadable
/// text and a number outside 0-65535 keep `previous`; the last two with a beep.
std::uint16_t ReadAlarmMinutes(std::string_view text, std::uint16_t previous);

}  // namespace qv
