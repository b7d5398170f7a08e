/*
 * Supplies the parts of a typed-text search over the name indexes: the key to start from, the
 * field to compare at each entry, and the test that keeps the walk going.
 */
#include "views/address/SortKeyFind.h"

#include "storage/Text.h"
#include "storage/keyindex/KeyEncoders.h"

namespace qv {
namespace {

constexpr std::string_view kAfterEveryText = "\xFF";

// Takes the first part present, in the order last name, first name, organization, zip code.
std::string NameField(const Address& address)
{
    if (address.HasLast())
        return address.last;
    if (address.HasFirst())
        return address.first;
    return address.organization.empty() ? address.zip : address.organization;
}

}  // namespace

IndexKey FindStartKey(std::string_view text)
{
    return MakeNameKey(text, 0);
}

std::string FindSortField(const Address& address, IndexKind index)
{
    switch (index) {
    case IndexKind::Zip:
        return std::string(kAfterEveryText);
    case IndexKind::Organization:
        return address.organization.empty() ? NameField(address) : address.organization;
    default:
        return NameField(address);
    }
}

bool SortsAfter(std::string_view typed, std::string_view field)
{
    // Ends the walk at its first entry.
    if (field == kAfterEveryText)
        return false;
    return StrCmpI(typed, field) > 0;
}

}  // namespace qv
