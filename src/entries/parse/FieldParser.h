#pragma once

#include "entries/parse/FieldValue.h"

#include <optional>
#include <string_view>

namespace qv {

struct ParseOptions {
    /// Whether a date or a decimal may be NoValue. Numbers, durations and times always may.
    bool allowNone = false;

    /// What "Last" means in a number field; without it the word is refused.
    std::optional<std::int32_t> lastValue{};

    /// The date that a date field holds, from which "+3 d" counts. "3 d" counts from gNow, and so does
    /// "+3 d" in a field that holds none.
    PackedDateTime fieldDate{};

    /// Whether the user is told of unreadable text: by a beep, or for a duration by a box.
    bool report = false;
};

/// Reads what a user typed: "next fri", "12/5", "+3 wk", "930pm", "1:30 hr". Nothing when it is unreadable;
/// ErrorCode stays as it is. gDisplayOptions decides on the order of day and month, the first day of the
/// week, and whether "3" is in the afternoon.
std::optional<ParseResult> ParseFieldText(FieldKind kind, std::string_view text,
                                          const ParseOptions& options = {});

}  // namespace qv
