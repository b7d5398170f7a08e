/*
 * Writes one cell of an entry row as text, for the columns that the views have in common.
 * BaseCellText chooses by field code, takes the value from the entry's header or from the people
 * and category formatters, and applies the CellForm. With autoWidth set, dates lose their year and
 * the names get brackets. An empty string is a finished cell with nothing in it, while nullopt
 * leaves the cell to the caller.
 */
#include "entries/kinds/CellText.h"

#include "entries/format/DateText.h"
#include "entries/format/DurationText.h"
#include "entries/kinds/EntryKind.h"
#include "entries/kinds/EntryText.h"

#include <algorithm>

namespace qv {
namespace {

// 64 bits wide, so that the product with a day number in DaysOnList is worked out in 64 bits.
constexpr std::int64_t kMinutesPerDay = 1440;

std::string DateCell(PackedDateTime date, const CellForm& form)
{
    return form.autoWidth ? ShortColumnDate(date) : FormatDate(date, DateStyle::Automatic);
}

/// Whole days since the entry was made; a date in the future counts as none.
std::int64_t DaysOnList(PackedDateTime created, PackedDateTime now)
{
    // A date without a time counts from midnight.
    const auto minutes = [](PackedDateTime date) {
        const int minute = date.Minute() == kNoTime ? 0 : date.Minute();
        return GetDayNumber(date) * kMinutesPerDay + minute;
    };
    // The division comes after the subtraction, so full spans of 24 hours count and not midnights
    // passed: made at 23:00 and seen at 01:00 the next day is 120 minutes, which gives 0 days.
    return std::max<std::int64_t>(minutes(now) - minutes(created), 0) / kMinutesPerDay;
}

std::string WhoCell(const TEntry& entry, const CellForm& form)
{
    // The length limit goes to FormatWho before the brackets are added, so the two brackets come
    // on top of it.
    std::string who = FormatWho(entry, kWhoCellLength, ColumnForm::Long);
    if (!form.autoWidth)
        return who;
    // Beside another column the names are in brackets, and nobody takes no room at all.
    if (who.empty() || who == "None")
        return {};
    return "(" + who + ")";
}

}  // namespace

std::string ShortColumnDate(PackedDateTime date)
{
    std::string text = FormatDate(date, DateStyle::Year);
    const std::size_t cut = text.find_last_of(" ,");
    // A separator at the very start is no place to cut, as nothing would be left of the text.
    if (cut != std::string::npos && cut > 0)
        text.resize(cut);
    return text;
}

std::string VisibleLine(std::string_view text)
{
    std::string line;
    line.reserve(std::min(text.size(), kVisibleTextLength));
    for (const char c : text) {
        // The limit is compared with the characters kept so far, so dropped markers do not use it
        // up.
        if (c == '\n' || c == '\0' || line.size() == kVisibleTextLength)
            break;
        if (c == '\x7F')
            continue;
        line += c == '\t' ? ' ' : c;
    }
    return line;
}

std::optional<std::string> BaseCellText(const TEntry& entry, FieldCode field, const CellForm& form)
{
    const EntryHeader& header = entry.Header();
    switch (field) {
    case field::kDate:
        return DateCell(header.mainDate, form);
    case field::kDateFinished:
        return DateCell(header.task.finished, form);
    case field::kModified:
        return DateCell(header.modified, form);
    case field::kCreated:
        return DateCell(header.created, form);
    case field::kWho:
        return WhoCell(entry, form);
    case field::kCategory:
        return FormatCat(entry, kCategoryCellLength, ColumnForm::Long);
    case field::kRecipients:
        return FormatFrom(entry, kRecipientCellLength, form.shortFrom ? ColumnForm::Short : ColumnForm::Long);
    case field::kOwner:
        return FormatTo(entry, kOwnerCellLength);
    case field::kType:
        return std::string(TypeName(header.Type()).substr(0, kTypeCellLength));
    case field::kOnList:
        return FormatDuration(DaysOnList(header.created, form.now), DurationStyle::Age, DurationUnit::Days);
    case field::kTimeOfDay:
        return FormatTime(header.created.Minute(), TimePadding::Aligned);
    case field::kTimeDash:
        // A schedule without an end, like the other types, gets a blank here and not nullopt, so
        // the cell still counts as written.
        return header.Type() == EntryType::Schedule && header.schedule.HasEnd() ? "-" : " ";
    default:
        return std::nullopt;
    }
}

}  // namespace qv
