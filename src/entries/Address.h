#pragma once

#include "platform/Bytes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// Stands for an empty first or last name.
inline constexpr std::string_view EmptyNameMarker = "\x1F\x1F\x1F\x1F";

struct Phone {
    static constexpr std::size_t kMaxLength = 20;

    std::int8_t dialCode = 0;  ///< -1 to 8; 0 = none
    std::string number;        ///< may end in a colon and a label

    bool operator==(const Phone&) const = default;
};

/// The strings of an Address entry.
struct Address {
    std::string last;
    std::string first;
    std::string salutation;  ///< "Mr/Ms"
    std::string organization;
    std::string title;
    std::string line1;
    std::string line2;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    std::string email;
    std::array<Phone, 6> phones;  ///< Work, Fax, Home, Car, Other, Other

    bool HasLast() const { return last != EmptyNameMarker; }
    bool HasFirst() const { return first != EmptyNameMarker; }
    bool operator==(const Address&) const = default;
};

struct AddressField {
    std::string Address::*member;
    std::size_t maxLength;
};

/// The twelve strings, in their stored order.
inline constexpr AddressField kAddressFields[] = {
    {&Address::first, 40},        {&Address::last, 40},  {&Address::salutation, 6}, {&Address::title, 40},
    {&Address::organization, 40}, {&Address::line1, 40}, {&Address::line2, 40},     {&Address::city, 25},
    {&Address::state, 25},        {&Address::zip, 10},   {&Address::country, 25},   {&Address::email, 100},
};

/// An address with nothing in it but the markers of its empty names.
Address EmptyAddress();

/// First name, blank, last name, or the one of them that is given.
std::string FullName(const Address& address);

/// Whether every string and number can be stored.
bool AddressFits(const Address& address);

/// The stored address block of an address that fits.
Bytes PackAddressRecord(const Address& address);

/// Nothing unless the bytes are exactly one sound block.
std::optional<Address> UnpackAddressRecord(ByteView block);

}  // namespace qv
