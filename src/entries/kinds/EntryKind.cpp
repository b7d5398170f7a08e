/*
 * Maps an entry's type to the shared object that holds its behaviour, and to its name.
 */
#include "entries/kinds/EntryKind.h"

namespace qv {

const TEntryKind& TEntry::Kind() const
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TScheduleKind schedule;
    static const TTaskKind task;
    static const TAddressKind address;
    static const TNoteKind note;
    static const TMessageKind message;
    static const TEntryKind none;

    switch (Type()) {
    case EntryType::Schedule:
        return schedule;
    case EntryType::Task:
    case EntryType::RUrezu:
        return task;
    case EntryType::Address:
        return address;
    case EntryType::Note:
        return note;
    case EntryType::Message:
        return message;
    // The base object's methods do nothing and return false or empty text.
    default:
        return none;
    }
}

std::string_view TypeName(EntryType type)
{
    // Multiple has the last name in the table; the check keeps larger values from indexing past
    // it.
    return type <= EntryType::Multiple ? EntryTypeNames[static_cast<std::size_t>(type)] : std::string_view{};
}

}  // namespace qv
