#pragma once

#include "storage/EntryType.h"
#include "storage/PackedDate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text forms of the fields of a delimited text file, which the writer and the reader share. Dates are
// MM/DD/YY, with day and month swapped when the user puts the day first (gDisplayOptions); times are 24-hour
// hh:mm. What is no date or no time is an empty text.
namespace qv {

/// Why a line of a delimited text file was refused. The log names the reason by its text.
enum class AsciiImportError : std::uint8_t {
    None,
    TypeMissing,   ///< "Entry type missing."
    ValueMissing,  ///< "Required value missing or empty"
    OutOfRange,    ///< "Value out of range"
    Syntax,        ///< "Syntax error"
    NoMatch,       ///< "Can't find match for value"
    Garbage,       ///< "Invalid file format or garbage in file."
};

/// A field's text read as a value, or the reason why it is none.
template <class T>
struct AsciiValue {
    T value{};
    AsciiImportError error = AsciiImportError::None;

    explicit operator bool() const { return error == AsciiImportError::None; }
};

/// "03/04/94"; the year in two digits, whatever its century.
std::string FormatAsciiDate(PackedDateTime date);
/// "09:05", from 00:00 to 24:00; empty for any later minute, which is no time.
std::string FormatAsciiTime(int minuteOfDay);
/// "007d": the count in at least three digits and the unit's letter.
std::string FormatAsciiNotice(AdvanceNotice notice);

/// MM/DD/YY or MM/DD/YYYY, two digits each for the month and the day. Two-digit years from 80 on are 19xx,
/// those before it 20xx. Empty is no date (year 0). A text that is not of the form is Syntax, a month, a day
/// or a year that does not exist is OutOfRange.
AsciiValue<PackedDateTime> ParseAsciiDate(std::string_view text);

/// hh:mm, two digits each, up to 24:00, as a minute of the day; empty or a text starting with "No" is
/// kNoTime.
AsciiValue<int> ParseAsciiTime(std::string_view text);

/// Three digits or more and a unit letter, D, W, M or Y in either case; empty is no notice.
AsciiValue<AdvanceNotice> ParseAsciiNotice(std::string_view text);

/// Digits with an optional fraction and a capital unit letter, D, H, M or W, as the stopwatch writes them, in
/// tenths of a minute: "1.50H" is 900. Empty is 0.
AsciiValue<std::int32_t> ParseAsciiElapsed(std::string_view text);

/// The type that a Type field names: one of the six type names in any case, "People" or "E-Mail" for an
/// Address, and anything starting with "Sched" for a Schedule entry.
std::optional<EntryType> ParseAsciiTypeName(std::string_view text);

/// Adds one field to a line: a quote, the text with every control character but line feed and tab (and DEL)
/// made a blank and every quote an apostrophe, a quote and a comma.
void AppendAsciiField(std::string& line, std::string_view text);

/// Whether line breaks survive the cleaning of an imported text.
enum class LineBreaks { Drop, Keep };

/// An imported field's text as it is stored: control characters but tab dropped, and with Keep each CR LF,
/// lone CR and LF one line feed; then cut to `maxLength` bytes.
std::string CleanImportedText(std::string_view text, std::size_t maxLength, LineBreaks breaks);

}  // namespace qv
