#pragma once

#include "entries/EntryBuffers.h"
#include "storage/keyindex/IndexKey.h"

#include <optional>
#include <string_view>

// Which keys an entry has. They are made from the entry as it is stored: its strings in the stored character
// set, and `hasRepeatKey` saying whether it is a series, which has no key that depends on a date.

namespace qv {

/// Nothing when the entry has no key in that index.
std::optional<IndexKey> MakeEntryKey(const EntryBuffers& entry, IndexKind index);

/// The date under which the entry stands in the planners and in the MainDate index: a message's sending, a
/// finished task's finishing, else its main date.
PackedDateTime ListedDate(const EntryHeader& header);

/// Whether the entry is in somebody's message lists.
bool IsEntryKept(const EntryBuffers& entry);

/// What an address is filed under in the Person, Organization or Zip index, and what decides among equals.
struct FilingNames {
    std::string_view first;
    std::string_view second;
};
FilingNames FilingNamesOf(const Address& address, IndexKind index);

/// The name in the keys that order a day's addresses.
std::string_view DayNameOf(const Address& address);

/// The field that holds an address's order number in the Person, Organization or Zip index.
std::uint16_t AddressFields::*OrderNumberField(IndexKind index);

}  // namespace qv
