/*
 * Sends typed text to the grammar for the field's kind and, if asked, tells the user when nothing
 * could be read. ParseFieldText trims the text first, as the grammars expect, and ParseByKind then
 * picks a single grammar or the chain in ParseWhen. Only an empty optional counts as unreadable.
 */
#include "entries/parse/FieldParser.h"

#include "entries/parse/Grammars.h"
#include "storage/Messages.h"
#include "storage/Text.h"

namespace qv {
namespace {

/// An amount comes first, so "12 m" is twelve minutes and not midnight.
std::optional<ParseResult> ParseWhen(FieldKind kind, std::string_view text, const ParseOptions& options)
{
    if (auto amount = ParseAmountText(kind, text, options))
        return amount;
    // Time goes before date. The time grammar refuses the slash in "12/5", so in a DateOrTime
    // field that text still reaches ParseDateText.
    if (kind == FieldKind::Time || kind == FieldKind::DateOrTime) {
        if (const auto time = ParseTimeText(text))
            return *time;
    }
    if (kind == FieldKind::Date || kind == FieldKind::DateOrTime)
        return ParseDateText(text, options);
    return std::nullopt;
}

std::optional<ParseResult> ParseByKind(FieldKind kind, std::string_view text, const ParseOptions& options)
{
    switch (kind) {
    case FieldKind::Number:
        return ParseNumberText(text, options);
    case FieldKind::Decimal:
        return ParseDecimalText(text, options);
    case FieldKind::DateInterval:
    case FieldKind::TimeInterval:
        return ParseIntervalText(kind, text);
    case FieldKind::Duration:
    case FieldKind::Time:
    case FieldKind::Date:
    case FieldKind::DateOrTime:
        return ParseWhen(kind, text, options);
    case FieldKind::Phone:
        break;
    }
    // This is a value and not an empty optional, so a phone field is never reported as unreadable.
    return NotParsed{};
}

void ReportUnreadable(FieldKind kind, std::string_view text)
{
    if (kind == FieldKind::Duration) {
        ShowMessage(Printf(LoadString(StringId::EnterNumberAndUnit), "(0-999)") + " (Hr, Min, Day, Wk).",
                    Severity::Warning);
    } else {
        // The copy supplies the terminating null that a string_view need not have.
        gMessenger->Beep(Printf("\"%s\" is not understood.", std::string(text).c_str()));
    }
}

}  // namespace

std::optional<ParseResult> ParseFieldText(FieldKind kind, std::string_view text, const ParseOptions& options)
{
    text = Trim(text);
    auto result = ParseByKind(kind, text, options);
    if (!result && options.report)
        ReportUnreadable(kind, text);
    return result;
}

}  // namespace qv
