#pragma once

#include "entries/parse/FieldParser.h"

// The grammars behind ParseFieldText. Each takes a trimmed text, and gives nothing for one that it cannot
// read.

namespace qv {

std::optional<ParseResult> ParseNumberText(std::string_view text, const ParseOptions& options);
std::optional<ParseResult> ParseDecimalText(std::string_view text, const ParseOptions& options);

/// "3 wk", "100 min".
std::optional<Interval> ParseIntervalText(FieldKind kind, std::string_view text);

/// "+3 d", "1.5 hr", "1:30 hr", or no value at all. In a date field the amount leads to a CalendarDate.
std::optional<ParseResult> ParseAmountText(FieldKind kind, std::string_view text,
                                           const ParseOptions& options);

/// "9:30 pm", "930", "noon".
std::optional<TimeOfDay> ParseTimeText(std::string_view text);

/// "12/5/95", "Dec 12", "next fri", "tomorrow".
std::optional<ParseResult> ParseDateText(std::string_view text, const ParseOptions& options);

}  // namespace qv
