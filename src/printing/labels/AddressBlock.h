#pragma once

#include "entries/Address.h"
#include "printing/canvas/Canvas.h"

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

/// Draws the block's lines down from `at`, one every `lineHeight` and each cut at `right`, while a line's
/// foot stays above `bottom` (y grows upwards). Gives the top of the line that would come next.
int DrawAddressBlock(TCanvas& canvas, const Address& address, bool includeOrganization, Point at, int right,
                     int bottom, int lineHeight);

}  // namespace qv
