/*
 * Translates between field codes and their names, and lists the fields that each type of entry
 * offers. Names come from a table indexed by field code, except the second address parts and phone
 * names, which FieldNameOf puts together. FieldOfName goes the other way, through the plain names
 * first and the composed ones after them. A new field therefore needs its place in the enum, the
 * table and one of the two search lists, or it is not found by name.
 */
#include "entries/kinds/EntryFields.h"

#include "entries/format/AddressText.h"

#include <algorithm>

namespace qv {
namespace {

using F = EntryFieldCode;

/// The names of the fields that are no composition, by field; empty where the name is composed.
constexpr std::string_view kPlainNames[kEntryFields] = {
    "Type",
    "Date",
    "Alarm Time",
    "Advance Notice",
    "Begin Time",
    "End Time",
    "Date Finished",
    "Priority",
    "Elapsed Time",
    "Start Date",
    "Start Time",
    "Last Name",
    "First Name",
    "Mr/Mrs",
    "Title",
    "Organization",
    "",
    "",
    "City",
    "State",
    "Zip",
    "Country",
    "E-Mail Address",
    "",
    "FAX",
    "",
    "",
    "",
    "",
    "From/To",
    "From",
    "Addressee",
    "Assignee",
    "Category",
    "Text",
    "Name",
    "Address",
    "Phone",
};

/// The order in which a name is looked for among the plain ones.
constexpr F kPlainSearchOrder[] = {
    F::Type,         F::Date,      F::AlarmTime, F::AdvanceNotice, F::Assignee,   F::Category,
    F::Text,         F::BeginTime, F::EndTime,   F::DateFinished,  F::Priority,   F::ElapsedTime,
    F::StartDate,    F::StartTime, F::LastName,  F::FirstName,     F::Salutation, F::Title,
    F::Organization, F::City,      F::State,     F::Zip,           F::Country,    F::EmailAddress,
    F::FromTo,       F::From,      F::Addressee, F::Name,          F::Address,    F::Phone,
};

// Together with kPlainSearchOrder this covers each field once. Fax is here although its name
// stands in the table, so FieldOfName finds "FAX" but not "fax".
constexpr F kComposed[] = {F::Address1,  F::Address2, F::WorkPhone,   F::Fax,
                           F::HomePhone, F::CarPhone, F::OtherPhone1, F::OtherPhone2};

// The lists for the types keep the order of the enum. FromTo, Name, Address and Phone are in none
// of them, though FieldOfName knows their names.
constexpr F kScheduleChoice[] = {F::Type,    F::Date,     F::AlarmTime, F::AdvanceNotice, F::BeginTime,
                                 F::EndTime, F::Assignee, F::Category,  F::Text};
constexpr F kTaskChoice[] = {F::Type,         F::Date,     F::AlarmTime,   F::AdvanceNotice,
                             F::DateFinished, F::Priority, F::ElapsedTime, F::StartDate,
                             F::StartTime,    F::Assignee, F::Category,    F::Text};
constexpr F kAddressChoice[] = {F::Type,         F::Date,        F::AlarmTime, F::AdvanceNotice, F::LastName,
                                F::FirstName,    F::Salutation,  F::Title,     F::Organization,  F::Address1,
                                F::Address2,     F::City,        F::State,     F::Zip,           F::Country,
                                F::EmailAddress, F::WorkPhone,   F::Fax,       F::HomePhone,     F::CarPhone,
                                F::OtherPhone1,  F::OtherPhone2, F::Assignee,  F::Category,      F::Text};
constexpr F kNoteChoice[] = {F::Type,     F::Date,     F::AlarmTime, F::AdvanceNotice,
                             F::Assignee, F::Category, F::Text};
// Alarm time, advance notice and assignee are left out; TMessageKind::SetType resets the same
// things when an entry becomes a message.
constexpr F kMessageChoice[] = {F::Type, F::Date, F::From, F::Addressee, F::Category, F::Text};

// Slots count from 0 in the order of the default phone labels; slot 0 gives "Work Phone".
std::string PhoneName(std::size_t slot)
{
    std::string name(DefaultPhoneLabel(slot));
    name += " Phone";
    return name;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds A to Z alone, whatever the locale; other characters must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must be compared first: std::equal takes its length from a and would read past the
    // end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string FieldNameOf(EntryFieldCode field)
{
    switch (field) {
    case F::Address1:
        return "Address1";
    case F::Address2:
        return "Address2";
    case F::WorkPhone:
        return PhoneName(0);
    case F::HomePhone:
        return PhoneName(2);
    case F::CarPhone:
        return PhoneName(3);
    case F::OtherPhone1:
        // The numbers keep the two names apart even if slots 4 and 5 have the same default label.
        return PhoneName(4) + " 1";
    case F::OtherPhone2:
        return PhoneName(5) + " 2";
    default:
        break;
    }
    // The cases above have dealt with the fields whose table entry is empty. None equals
    // kEntryFields, so it fails the range check like anything beyond it and gives an empty name.
    const auto index = static_cast<std::size_t>(field);
    return index < kEntryFields ? std::string(kPlainNames[index]) : std::string();
}

EntryFieldCode FieldOfName(std::string_view name)
{
    // The composed fields are not in this list, so their empty table entries cannot match an empty
    // name, and such a name ends as None.
    for (const EntryFieldCode field : kPlainSearchOrder)
        if (EqualIgnoringCase(name, kPlainNames[static_cast<std::size_t>(field)]))
            return field;
    // The names are built anew for the comparison, as the phone labels come from DefaultPhoneLabel
    // and not from the table.
    for (const EntryFieldCode field : kComposed)
        if (name == FieldNameOf(field))
            return field;
    return F::None;
}

std::span<const EntryFieldCode> FieldsOfType(EntryType type)
{
    // The spans point into constant arrays of static storage, so callers may keep them. RUrezu and
    // Multiple reach the default and get an empty span.
    switch (type) {
    case EntryType::Schedule:
        return kScheduleChoice;
    case EntryType::Task:
        return kTaskChoice;
    case EntryType::Address:
        return kAddressChoice;
    case EntryType::Note:
        return kNoteChoice;
    case EntryType::Message:
        return kMessageChoice;
    default:
        return {};
    }
}

}  // namespace qv
