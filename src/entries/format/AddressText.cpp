/*
 * Turns an address into display text: a name, a postal block, phone entries and a one-line
 * summary. Join and Line add a separator or line feed only next to a text that is there, so
 * missing fields leave no stray punctuation. PersonName decides whether the address has a person,
 * and the organization steps in as the name when it has none; OrganizationOfPerson then yields
 * nothing, which keeps the organization from appearing twice.
 */
#include "entries/format/AddressText.h"

#include "storage/Text.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::string_view kPhoneLabels[] = {"Work", "FAX", "Home", "Car", "Other", "Other"};
constexpr std::size_t kFaxSlot = 1;
// From this slot on a number without a colon gets no label at all, although DefaultPhoneLabel
// still answers "Other" for these slots.
constexpr std::size_t kFirstOtherSlot = 4;
constexpr std::size_t kPaddedLabelLimit = 40;

/// The separator stands only between two texts.
std::string Join(const std::string& left, const char* separator, const std::string& right)
{
    return left.empty() || right.empty() ? left + right : left + separator + right;
}

std::string PersonName(const Address& address)
{
    return Join(address.HasLast() ? address.last : "", ", ", address.HasFirst() ? address.first : "");
}

/// Unless it already stands in for the person.
std::string OrganizationOfPerson(const Address& address)
{
    return PersonName(address).empty() ? "" : address.organization;
}

std::string Line(const std::string& text)
{
    return text.empty() ? "" : text + '\n';
}

std::string PostalLines(const Address& address)
{
    // The city line gets no line feed of its own; the country brings one in front of it. An
    // address with only line1 therefore ends in a line feed, and CountAddressLines makes 2 of it.
    std::string text = Line(address.line1) + Line(address.line2) + Join(address.city, ", ", address.state);
    if (!address.zip.empty())
        text += "  " + address.zip;
    if (!address.country.empty())
        text += '\n' + address.country;
    return text;
}

}  // namespace

std::string FormatAddressName(const Address& address, Unnamed unnamed)
{
    if (std::string person = PersonName(address); !person.empty())
        return person;
    return address.organization.empty() && unnamed == Unnamed::None ? "None" : address.organization;
}

std::string FormatAddressNameLines(const Address& address, AddressHeading heading, AddressDetail detail)
{
    const bool underOrganization = heading == AddressHeading::Organization;
    const std::string person = underOrganization && !address.organization.empty() ? PersonName(address) : "";
    const std::string organization = underOrganization ? "" : OrganizationOfPerson(address);
    // At most one of the two is filled, because each heading blanks the other, so nothing runs
    // together here. Only the organization ends in a line feed.
    if (detail == AddressDetail::NamesOnly)
        return person + Line(organization);
    return Line(person) + Line(address.title) + Line(organization) + PostalLines(address);
}

int CountAddressLines(std::string_view block)
{
    return 1 + static_cast<int>(std::ranges::count(block, '\n'));
}

std::string_view DefaultPhoneLabel(std::size_t slot)
{
    return kPhoneLabels[slot];
}

std::string FormatPhoneNumber(const Address& address, std::size_t slot, PhonePart part)
{
    const std::string_view text = address.phones[slot].number;
    const std::size_t colon = text.find(':');
    // Trimmed before it is cut, so that leading blanks use up none of the length.
    const std::string number(Trim(text.substr(0, colon)).substr(0, Phone::kMaxLength));

    // No label and an empty label differ: "555:" in slot 0 gives "555 - ", while "555" in slot 4
    // stays "555".
    std::optional<std::string> label;
    if (colon != std::string_view::npos)
        label = TrimStart(text.substr(colon + 1));
    else if (slot < kFirstOtherSlot)
        label = DefaultPhoneLabel(slot);

    if (part == PhonePart::Label)
        return label.value_or("");
    return part == PhonePart::NumberAndLabel && label && !number.empty() ? number + " - " + *label : number;
}

std::string PadLabel(std::string_view text, std::size_t width, std::size_t slot, std::size_t maxLength)
{
    const std::size_t colon = text.find(':');
    std::string_view label = text.substr(0, colon);
    std::string_view value;
    if (colon != std::string_view::npos) {
        value = text.substr(colon + 1);
        // Without a width the blanks around the colon survive into the line.
        if (width > 0) {
            label = TrimEnd(label);
            value = TrimStart(value);
        }
    } else if (slot < kFirstOtherSlot) {
        value = DefaultPhoneLabel(slot);
    }

    std::string line;
    // The test also keeps the unsigned subtraction from wrapping. A label wider than the width is
    // left whole: "555:Lab" with width 6 gives "   555 - Lab", with width 2 "555 - Lab".
    if (label.size() < width)
        line.assign(width - label.size(), ' ');
    line += label;
    if (colon != std::string_view::npos || !value.empty())
        line.append(" - ").append(value);
    // The line's own size is among the limits, so this can only shorten it.
    line.resize(std::min({line.size(), maxLength, kPaddedLabelLimit}));
    return line;
}

std::string FormatAddressSummary(const Address& address)
{
    const std::string names = Join(FormatAddressName(address), " - ", OrganizationOfPerson(address));
    std::string phone;
    // Stops at the first slot with a number; a slot that holds just a label gives an empty text
    // and is passed over.
    for (std::size_t slot = 0; slot < address.phones.size() && phone.empty(); ++slot) {
        if (slot != kFaxSlot)
            phone = FormatPhoneNumber(address, slot, PhonePart::NumberAndLabel);
    }
    return names.empty() ? names : Join(names, " - ", phone);
}

}  // namespace qv
