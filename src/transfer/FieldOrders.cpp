/*
 * Supplies the built-in field orders for delimited text and intermediate files, along with the
 * field counts, field sizes and section names of the intermediate format. The orders start as
 * empty rows, and the types that are transferred then get theirs. For the intermediate format the
 * row, the count and the section name of a type are kept in separate functions and must agree:
 * Message has an empty row there, a count of 0 and no section name.
 */
#include "transfer/FieldOrders.h"

#include "entries/kinds/EntryKind.h"

#include <algorithm>
#include <initializer_list>

namespace qv {
namespace {

using F = EntryFieldCode;

// Slots after the listed fields stay as EmptyFieldList made them. The copy checks no length, so a
// list must not be longer than a row.
FieldList RowOf(std::initializer_list<F> fields)
{
    FieldList row = EmptyFieldList();
    std::copy(fields.begin(), fields.end(), row.begin());
    return row;
}

// The type number serves directly as the row number, so the result is a valid subscript only for
// types numbered below kTransferTypes.
std::size_t Index(EntryType type)
{
    return static_cast<std::size_t>(type);
}

}  // namespace

FieldOrders EmptyFieldOrders()
{
    FieldOrders orders;
    orders.fill(EmptyFieldList());
    return orders;
}

FieldOrders DefaultAsciiOrders()
{
    FieldOrders orders = EmptyFieldOrders();
    orders[Index(EntryType::Schedule)] = RowOf({F::Type, F::Date, F::AlarmTime, F::AdvanceNotice,
                                                F::BeginTime, F::EndTime, F::Text, F::Assignee, F::Category});
    orders[Index(EntryType::Task)] =
        RowOf({F::Type, F::Date, F::AlarmTime, F::AdvanceNotice, F::DateFinished, F::Priority, F::ElapsedTime,
               F::StartDate, F::StartTime, F::Text, F::Assignee, F::Category});
    orders[Index(EntryType::Address)] =
        RowOf({F::Type,       F::Date,        F::AlarmTime,    F::AdvanceNotice, F::LastName, F::FirstName,
               F::Salutation, F::Title,       F::Organization, F::Address1,      F::Address2, F::City,
               F::State,      F::Zip,         F::Country,      F::WorkPhone,     F::Fax,      F::HomePhone,
               F::CarPhone,   F::OtherPhone1, F::OtherPhone2,  F::Text,          F::Assignee, F::Category});
    orders[Index(EntryType::Note)] =
        RowOf({F::Type, F::Date, F::AlarmTime, F::AdvanceNotice, F::Text, F::Assignee, F::Category});
    orders[Index(EntryType::Message)] =
        RowOf({F::Type, F::Date, F::From, F::Text, F::Addressee, F::Category});
    return orders;
}

FieldOrders DefaultILinkOrders()
{
    FieldOrders orders = EmptyFieldOrders();
    orders[Index(EntryType::Schedule)] = RowOf({F::Date, F::AlarmTime, F::AdvanceNotice, F::BeginTime,
                                                F::EndTime, F::Assignee, F::Category, F::Text});
    orders[Index(EntryType::Task)] =
        RowOf({F::Date, F::AlarmTime, F::AdvanceNotice, F::DateFinished, F::Priority, F::ElapsedTime,
               F::StartDate, F::StartTime, F::Assignee, F::Category, F::Text});
    FieldList address = RowOf({F::Date, F::AlarmTime, F::AdvanceNotice});
    std::size_t slot = 3;
    // This relies on the numeric order of the field codes: whatever lies between LastName and
    // OtherPhone2 becomes part of the row. ILinkFieldCount gives 24 for an address; less the three
    // fields before this range and the three after it, the range has to supply 18. A code inserted
    // there changes the row and must be matched in the count.
    for (auto field = static_cast<int>(F::LastName); field <= static_cast<int>(F::OtherPhone2); ++field) {
        address[slot++] = static_cast<F>(field);
    }
    address[slot++] = F::Assignee;
    address[slot++] = F::Category;
    address[slot] = F::Text;
    orders[Index(EntryType::Address)] = address;
    orders[Index(EntryType::Note)] =
        RowOf({F::Date, F::AlarmTime, F::AdvanceNotice, F::Assignee, F::Category, F::Text});
    return orders;
}

// Bad codes are replaced where they stand and nothing moves up, so the fields after one keep their
// slots. Such a row ends early on display, though its later fields still reach readers and
// writers.
FieldList SanitizedRow(const FieldList& row)
{
    FieldList clean = row;
    for (F& field : clean) {
        const auto code = static_cast<int>(field);
        if (code < static_cast<int>(F::Date) || code > static_cast<int>(F::Phone)) {
            field = F::None;
        }
    }
    return clean;
}

std::size_t ILinkFieldCount(EntryType type)
{
    switch (type) {
    case EntryType::Schedule:
        return 8;
    case EntryType::Task:
    case EntryType::RUrezu:
        return 11;
    case EntryType::Address:
        return 24;
    case EntryType::Note:
        return 6;
    default:
        return 0;
    }
}

// A schedule's fixed fields take 8 + 4 + 8 + 4 + 4 + 12 + 12 = 52 bytes, and its Text, which falls
// to the default, can have any length. A new field of fixed size needs its own case, or it too
// would count as one of variable length.
std::uint32_t ILinkFieldSize(EntryFieldCode field)
{
    switch (field) {
    case F::Date:
    case F::AdvanceNotice:
    case F::DateFinished:
    case F::StartDate:
        return 8;
    case F::AlarmTime:
    case F::BeginTime:
    case F::EndTime:
    case F::Priority:
    case F::StartTime:
        return 4;
    case F::ElapsedTime:
        return 5;
    case F::LastName:
    case F::FirstName:
    case F::Title:
    case F::Organization:
    case F::Address1:
    case F::Address2:
        return 40;
    case F::Salutation:
        return 6;
    case F::City:
    case F::State:
    case F::Country:
        return 25;
    case F::Zip:
        return 10;
    case F::EmailAddress:
        return 100;
    case F::WorkPhone:
    case F::Fax:
    case F::HomePhone:
    case F::CarPhone:
    case F::OtherPhone1:
    case F::OtherPhone2:
        return 20;
    case F::Assignee:
    case F::Category:
        return 12;
    default:
        return 0;
    }
}

std::string_view TypeSectionName(EntryType type)
{
    switch (type) {
    case EntryType::Schedule:
    case EntryType::Address:
    case EntryType::Note:
        return TypeName(type);
    case EntryType::Task:
    case EntryType::RUrezu:
        return TypeName(EntryType::Task);
    default:
        return {};
    }
}

// The search does not stop at the first None, so a field behind a gap is found as well.
bool RowHolds(const FieldList& row, EntryFieldCode field)
{
    return std::find(row.begin(), row.end(), field) != row.end();
}

}  // namespace qv
