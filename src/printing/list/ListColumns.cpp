/*
 * Holds the fixed tables behind the list reports' columns: how wide each printable field is, and
 * which fields each kind of list offers. ReportColumnOf looks an id up in the width table, and
 * AvailableColumns spreads a kind's offer over an otherwise empty column list. The tables are
 * separate, so a field can be offered without being printable as a column, as Text is for the
 * Address List.
 */
#include "printing/list/ListColumns.h"

#include "entries/kinds/EntryFields.h"

#include <span>

namespace qv {
namespace {

using F = EntryFieldCode;

/// The printable columns and their widths in average characters; 0 is the length of the title.
struct ColumnWidthRule {
    F field;
    int characters;
};
constexpr ColumnWidthRule kColumnWidths[] = {
    {F::Date, 21},         {F::AlarmTime, 0}, {F::AdvanceNotice, 0}, {F::BeginTime, 0},  {F::EndTime, 12},
    {F::DateFinished, 0},  {F::Priority, 0},  {F::ElapsedTime, 0},   {F::StartDate, 12}, {F::StartTime, 0},
    {F::EmailAddress, 40}, {F::FromTo, 12},   {F::Assignee, 12},     {F::Category, 12},  {F::Name, 40},
    {F::Address, 40},      {F::Phone, 20},
};

/// What each list offers the Columns dialog.
constexpr F kScheduleOffer[] = {F::Date,    F::AlarmTime, F::AdvanceNotice, F::BeginTime,
                                F::EndTime, F::Assignee,  F::Category};
constexpr F kTaskOffer[] = {F::Date,        F::AlarmTime, F::AdvanceNotice, F::DateFinished, F::Priority,
                            F::ElapsedTime, F::StartDate, F::StartTime,     F::Assignee,     F::Category};
constexpr F kAddressOffer[] = {F::Date,     F::AlarmTime, F::AdvanceNotice, F::EmailAddress, F::Assignee,
                               F::Category, F::Text,      F::Name,          F::Address,      F::Phone};
constexpr F kNotesOffer[] = {F::Date, F::AlarmTime, F::AdvanceNotice, F::Assignee, F::Category};
constexpr F kMessagesOffer[] = {F::Date, F::FromTo, F::Assignee, F::Category};

}  // namespace

std::optional<ReportColumn> ReportColumnOf(std::uint8_t id)
{
    for (const ColumnWidthRule& rule : kColumnWidths) {
        if (ColumnId(rule.field) != id)
            continue;
        std::string title = FieldNameOf(rule.field);
        // The title is measured before it is moved into the result. Date gets its 21 characters; a
        // rule of 0 whose title has 8 letters gets 8.
        const int characters = rule.characters > 0 ? rule.characters : static_cast<int>(title.size());
        return ReportColumn{id, std::move(title), characters};
    }
    return std::nullopt;
}

ColumnList AvailableColumns(ReportKind kind)
{
    // The span stays empty for a kind without a case, and the list then offers nothing.
    std::span<const F> offer;
    switch (kind) {
    case ReportKind::ScheduleList:
        offer = kScheduleOffer;
        break;
    case ReportKind::TaskList:
        offer = kTaskOffer;
        break;
    case ReportKind::AddressList:
        offer = kAddressOffer;
        break;
    case ReportKind::NotesList:
    case ReportKind::GlobalList:
        offer = kNotesOffer;
        break;
    case ReportKind::MessagesList:
        offer = kMessagesOffer;
        break;
    default:
        break;
    }
    ColumnList columns = NoColumns();
    // The code is both index and value, so a column list must have a place for the highest code
    // offered.
    for (const F field : offer)
        columns[ColumnId(field)] = ColumnId(field);
    return columns;
}

}  // namespace qv
