/*
 * Builds the list of fields that a text line may fill for an entry type, from one table per type
 * and a shared tail, and tells which of them an order may not lose. Type is offered for mixed
 * files only, and PutTypeFirst makes room for it in their rows. No state is kept between calls.
 */
#include "transfer/import/ImportFieldOrders.h"

#include <algorithm>

namespace qv {
namespace {

using enum EntryFieldCode;

constexpr EntryFieldCode kScheduleFields[] = {Date, AlarmTime, AdvanceNotice, BeginTime, EndTime};
constexpr EntryFieldCode kTaskFields[] = {Date,     AlarmTime,   AdvanceNotice, DateFinished,
                                          Priority, ElapsedTime, StartDate,     StartTime};
constexpr EntryFieldCode kNoteFields[] = {Date, AlarmTime, AdvanceNotice};
constexpr EntryFieldCode kMessageFields[] = {Date, From, Addressee, Category, Text};
// Schedule entries, tasks, addresses and notes also take whom they concern and their text.
constexpr EntryFieldCode kCommonFields[] = {Assignee, Category, Text};

void Append(std::vector<EntryFieldCode>& fields, std::span<const EntryFieldCode> more)
{
    fields.insert(fields.end(), more.begin(), more.end());
}

}  // namespace

std::vector<EntryFieldCode> ImportableFields(EntryType type, bool mixed)
{
    std::vector<EntryFieldCode> fields;
    if (mixed)
        fields.push_back(Type);
    switch (type) {
    case EntryType::Schedule:
        Append(fields, kScheduleFields);
        break;
    case EntryType::Task:
        Append(fields, kTaskFields);
        break;
    case EntryType::Address:
        Append(fields, kNoteFields);
        // Takes every code from LastName to OtherPhone2, so these enumerators must stay
        // consecutive: a code put between them becomes importable here at once.
        for (auto field = static_cast<int>(LastName); field <= static_cast<int>(OtherPhone2); ++field)
            fields.push_back(static_cast<EntryFieldCode>(field));
        break;
    case EntryType::Note:
        Append(fields, kNoteFields);
        break;
    case EntryType::Message:
        Append(fields, kMessageFields);
        // The message table already holds Category and Text; going on to the common fields would
        // list them twice and add Assignee.
        return fields;
    default:
        return fields;
    }
    Append(fields, kCommonFields);
    return fields;
}

bool IsRequiredImportField(EntryType type, EntryFieldCode field)
{
    switch (field) {
    case Type:
        return true;
    case Date:
        return type == EntryType::Schedule || type == EntryType::Message;
    case From:
    case Addressee:
        return type == EntryType::Message;
    case Text:
        return type != EntryType::Address;
    default:
        return false;
    }
}

void PutTypeFirst(FieldOrders& orders)
{
    for (FieldList& row : orders) {
        // A row with Type in any slot keeps its order, so a second call changes nothing.
        if (RowHolds(row, Type))
            continue;
        // A full row A, B, C, D ends as Type, A, B, C.
        std::shift_right(row.begin(), row.end(), 1);
        row.front() = Type;
    }
}

}  // namespace qv
