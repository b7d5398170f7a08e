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

/// Name, organization and the first number that is no fax, on one line.
std::string FormatAddressSummary(const Address& address);

}  // namespace qv
