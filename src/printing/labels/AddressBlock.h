#pragma once

#include "entries/Address.h"

#include <string>
#include <vector>

// The lines of an address as labels, cards and envelopes print it: the name line, the title and the
// organization, the two address lines, the city line and the country, leaving out those that are empty.

namespace qv {

/// The most lines that an address block has.
inline constexpr int kAddressBlockLines = 7;

/// The block's lines, at most `maxLines` of them. The title is a line only when organizations are included;
/// the organization is one when they are, or when the address names no person.
std::vector<std::string> FormatAddressBlock(const Address& address, int maxLines, bool includeOrganization);

}  // namespace qv
