#pragma once

#include "storage/EntryType.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The fields of an entry as report columns, mail merge and the transfers name them, and the lists of them
// that the user chooses and orders.

namespace qv {

enum class EntryFieldCode : std::uint16_t {
    Type,
    Date,
    AlarmTime,
    AdvanceNotice,
    BeginTime,
    EndTime,
    DateFinished,
    Priority,
    ElapsedTime,
    StartDate,
    StartTime,
    LastName,
    FirstName,
    Salutation,  ///< "Mr/Mrs"
    Title,
    Organization,
    Address1,
    Address2,
    City,
    State,
    Zip,
    Country,
    EmailAddress,
    WorkPhone,
    Fax,
    HomePhone,
    CarPhone,
    OtherPhone1,
    OtherPhone2,
    FromTo,
    From,
    Addressee,
    Assignee,
    Category,
    Text,
    Name,
    Address,
    Phone,
    None,  ///< ends a list
};

inline constexpr std::size_t kEntryFields = static_cast<std::size_t>(EntryFieldCode::None);

/// A chosen list of fields in order; the first None ends it, and None fills the rest.
using FieldList = std::array<EntryFieldCode, kEntryFields>;

inline FieldList EmptyFieldList()
{
    FieldList list;
    list.fill(EntryFieldCode::None);
    return list;
}

/// "Type", "Work Phone", "Address1" and the rest; empty for None and anything beyond.
std::string FieldNameOf(EntryFieldCode field);

/// The field of that name. The plain names are found without regard to case, the composed ones (Address1,
/// Address2 and the phone names) only as they are written. None when no field has the name.
EntryFieldCode FieldOfName(std::string_view name);

/// What an entry of the type has to offer, in field order; nothing for the types that have no fields of
/// their own to choose.
std::span<const EntryFieldCode> FieldsOfType(EntryType type);

}  // namespace qv
