/*
 * Turns the typed times and minutes of the preferences into values through ParseFieldText, and
 * falls back on the earlier value where the text gives none.
 */
#include "users/setup/PreferenceValues.h"

#include "entries/parse/FieldParser.h"
#include "storage/Messages.h"
#include "storage/PackedDate.h"

#include <algorithm>
#include <limits>

namespace qv {

std::optional<int> ReadBusinessTime(std::string_view text, int shown)
{
    const auto result = ParseFieldText(FieldKind::Time, text, {.allowNone = true, .report = true});
    if (!result)
        return std::nullopt;
    if (const auto* time = std::get_if<TimeOfDay>(&*result))
        return time->minute;
    if (const auto* step = std::get_if<RelativeAmount>(&*result)) {
        // Only a signed step keeps its direction. From a shown 540 (9:00), "+30 min" gives 570 and
        // a bare 30 gives 510; the result stays within 0 and kEndOfDay.
        const int amount = step->hasSign ? step->amount : -step->amount;
        return std::clamp(shown + amount, 0, kEndOfDay);
    }
    return std::nullopt;
}

BusinessDay ChooseBusinessDay(BusinessDay current, std::optional<int> start, std::optional<int> end)
{
    if (!start || !end)
        return current;
    // Equal times are refused too, as a day from 540 to 540 has no length.
    if (*start >= *end) {
        gMessenger->Beep("The business day must start before it ends");
        return current;
    }
    return {static_cast<std::uint16_t>(*start), static_cast<std::uint16_t>(*end)};
}

std::uint16_t ReadAlarmMinutes(std::string_view text, std::uint16_t previous)
{
    const auto result = ParseFieldText(FieldKind::Number, text, {.allowNone = true, .report = true});
    if (!result)
        return previous;
    const auto* number = std::get_if<WholeNumber>(&*result);
    if (number == nullptr)
        return previous;
    // Checked before the narrowing, which would turn 65536 into 0.
    if (number->value < 0 || number->value > std::numeric_limits<std::uint16_t>::max()) {
        gMessenger->Beep("The number of minutes is too large");
        return previous;
    }
    return static_cast<std::uint16_t>(number->value);
}

}  // namespace qv
