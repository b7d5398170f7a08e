/*
 * Turns an address into text lines and draws them downwards. Formatting puts the candidate lines
 * in a fixed order, then drops the empty ones, so the block closes up without gaps. Drawing takes
 * its lines from the formatter.
 */
#include "printing/labels/AddressBlock.h"

namespace qv {
namespace {

/// Appends a part, with a separator only between two parts.
void Append(std::string& line, const std::string& part, std::string_view separator)
{
    if (part.empty())
        return;
    if (!line.empty())
        line += separator;
    line += part;
}

std::string NameLine(const Address& address)
{
    // A salutation with neither first nor last name gives no name line, so such an address counts
    // as naming no person and shows its organization.
    const std::string first = address.HasFirst() ? address.first : "";
    const std::string last = address.HasLast() ? address.last : "";
    if (first.empty() && last.empty())
        return {};
    std::string line = address.salutation;
    Append(line, first, " ");
    Append(line, last, " ");
    return line;
}

std::string CityLine(const Address& address)
{
    std::string line = address.city;
    Append(line, address.state, ", ");
    Append(line, address.zip, "  ");
    return line;
}

}  // namespace

std::vector<std::string> FormatAddressBlock(const Address& address, int maxLines, bool includeOrganization)
{
    const std::string name = NameLine(address);
    const std::string candidates[] = {
        name,
        includeOrganization ? address.title : std::string(),
        includeOrganization || name.empty() ? address.organization : std::string(),
        address.line1,
        address.line2,
        CityLine(address),
        address.country,
    };

    std::vector<std::string> lines;
    for (const std::string& line : candidates) {
        // Only lines kept count towards the limit, so a tight limit loses the country and city
        // first.
        if (static_cast<int>(lines.size()) >= maxLines)
            break;
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

int DrawAddressBlock(TCanvas& canvas, const Address& address, bool includeOrganization, Point at, int right,
                     int bottom, int lineHeight)
{
    int y = at.y;
    for (const std::string& line : FormatAddressBlock(address, kAddressBlockLines, includeOrganization)) {
        if (y - lineHeight <= bottom)
            break;
        canvas.Text({at.x, y}, line, Rect{at.x, y, right, y - lineHeight});
        y -= lineHeight;
    }
    return y;
}

}  // namespace qv
