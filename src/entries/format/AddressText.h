#pragma once

#include "entries/Address.h"

#include <string>
#include <string_view>

namespace qv {

/// What stands for an address that names neither a person nor an organization.
enum class Unnamed { Empty, None };

/// "Last, First", or the one of them that is given, or else the organization.
std::string FormatAddressName(const Address& address, Unnamed unnamed = Unnamed::Empty);

/// What the line above an address block shows. The block then starts with the other of the two.
enum class AddressHeading { Person, Organization };

enum class AddressDetail { NamesOnly, Full };

/// The block below an address's heading, with line feeds between its lines. It may end in one.
std::string FormatAddressNameLines(const Address& address, AddressHeading heading, AddressDetail detail);

/// One more than the block has line feeds.
int CountAddressLines(std::string_view block);

/// "Work", "FAX", "Home", "Car", "Other" and "Other" for the slots 0 to 5.
std::string_view DefaultPhoneLabel(std::size_t slot);

enum class PhonePart { Number, Label, NumberAndLabel };

/// A label is what follows a colon in the slot's text. Without a colon the first four slots have their
/// default.
std::string FormatPhoneNumber(const Address& address, std::size_t slot, PhonePart part);

/// A phone slot's text as one line of at most `maxLength` characters, never more than 40. A text with a colon
/// is the part before it, " - " and the part after it; one without a colon is followed by " - " and the
/// slot's default label, except in the two "Other" slots. With a width, the part before the colon (or the
/// whole text) is right-aligned to it with leading blanks, and the blanks on both sides of the colon are
/// dropped.
std::string PadLabel(std::string_view text, std::size_t width, std::size_t slot, std::size_t maxLength);

/// Name, organization and the first number that is no fax, on one line.
std::string FormatAddressSummary(const Address& address);

}  // namespace qv
