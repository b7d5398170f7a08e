/*
 * Runs typed text through the field parser once for each kind of field, and through the priority
 * parser. An accepted date, time, decimal or priority is formatted and parsed again, and must come
 * back as the same value. The display options, clock and gNow are global, so each input sets them
 * before parsing.
 */
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "entries/parse/FieldParser.h"
#include "entries/parse/PriorityParser.h"
#include "platform/Bytes.h"
#include "platform/Clock.h"
#include "storage/userdef/Preferences.h"

#include <cstdlib>

using namespace qv;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

/// Whatever the parser accepts can be shown, and what is shown reads back as the same value.
void CheckRoundTrip(const ParseResult& result)
{
    if (const auto* parsed = std::get_if<CalendarDate>(&result)) {
        const auto again =
            ParseFieldText(FieldKind::Date, FormatDate(parsed->date, DateStyle::WeekdayAndYear));
        Require(again && CompareDates(std::get<CalendarDate>(*again).date, parsed->date) == 0);
    } else if (const auto* time = std::get_if<TimeOfDay>(&result)) {
        // A refused second parse gives an empty optional, which equals no result and so aborts as
        // well.
        Require(ParseFieldText(FieldKind::Time, FormatTime(time->minute, TimePadding::Aligned)) == result);
    } else if (const auto* decimal = std::get_if<DecimalNumber>(&result)) {
        const auto thousandths = static_cast<std::uint32_t>(decimal->thousandths);
        Require(ParseFieldText(FieldKind::Decimal, FormatDecimal(thousandths, 1000)) == result);
    }
}

}  // namespace

/// The first byte gives the display options, and the rest is what was typed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    gDisplayOptions = Flags<DisplayOption>::FromBits(data[0]);
    const std::string_view text = AsText({data + 1, size - 1});
    // A fixed clock makes a crash repeatable where parsing depends on the current time. gNow is
    // taken from it, so it has to follow.
    SetClock(LocalTime{2031, 3, 12, 10, 30, 0});
    gNow = GetPackedNow();

    // Bit 0 does double duty as a display option and as allowNone: a first byte of 5 allows none,
    // 4 does not.
    const ParseOptions options{.allowNone = (data[0] & 1) != 0, .lastValue = 9, .fieldDate = MaxDate};
    for (int kind = 0; kind <= static_cast<int>(FieldKind::Phone); ++kind) {
        if (const auto result = ParseFieldText(static_cast<FieldKind>(kind), text, options))
            CheckRoundTrip(*result);
    }
    if (const auto priority = ParsePriority(text, ZeroDigit::Allow))
        Require(ParsePriority(FormatPriority(*priority)) == priority);
    return 0;
}
