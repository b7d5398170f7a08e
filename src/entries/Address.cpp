/*
 * Packs an address into one block of bytes and reads it back. The block is a table of one-byte
 * lengths, the strings each with an end byte, the phones each as dial code, number and bell
 * character, and a closing zero byte. PackAddressRecord checks nothing, so AddressFits must hold
 * beforehand; UnpackAddressRecord applies the same test at its end, so an address it returns can
 * be packed again.
 */
#include "entries/Address.h"

#include "storage/Layout.h"

#include <algorithm>

namespace qv {
namespace {

constexpr char kPhoneEnd = '\a';
constexpr int kLowestDialCode = -1;
constexpr int kHighestDialCode = 8;

/// One for each string, and a last one that nobody reads.
using Lengths = std::array<std::uint8_t, std::size(kAddressFields) + 1>;

/// A blank after the first name makes the block begin with the whole name.
char EndOf(const AddressField& field)
{
    // First "Ann" and last "Lee" are stored as "Ann Lee" and a zero byte.
    return field.member == &Address::first ? ' ' : '\0';
}

bool Fits(const Phone& phone)
{
    // A phone number has no stored length, so its end byte must not occur in it. The zero is one
    // of the characters sought, which is why the count is passed.
    constexpr char kEnds[] = {kPhoneEnd, '\0'};
    return phone.dialCode >= kLowestDialCode && phone.dialCode <= kHighestDialCode &&
           phone.number.size() <= Phone::kMaxLength &&
           phone.number.find_first_of(kEnds, 0, std::size(kEnds)) == std::string::npos;
}

}  // namespace

Address EmptyAddress()
{
    // A missing name is the marker, not an empty string; HasFirst and HasLast compare with it.
    return {.last = std::string(EmptyNameMarker), .first = std::string(EmptyNameMarker)};
}

std::string FullName(const Address& address)
{
    if (!address.HasFirst())
        return address.HasLast() ? address.last : "";
    return address.HasLast() ? address.first + ' ' + address.last : address.first;
}

bool AddressFits(const Address& address)
{
    const auto fits = [&](const AddressField& field) {
        const std::string& text = address.*field.member;
        return text.size() <= field.maxLength && text.find('\0') == std::string::npos;
    };
    return std::ranges::all_of(kAddressFields, fits) && std::ranges::all_of(address.phones, Fits);
}

Bytes PackAddressRecord(const Address& address)
{
    Lengths lengths{};
    std::ranges::transform(kAddressFields, lengths.begin(), [&](const AddressField& field) {
        // The longest string allowed is 100, so a fitting address loses nothing in the cast.
        return static_cast<std::uint8_t>((address.*field.member).size());
    });
    const Phone& firstPhone = address.phones.front();
    // A dial code of 1 and a number of 8 characters give 9; dial code 0 gives 0 whatever the
    // number.
    lengths.back() = static_cast<std::uint8_t>(firstPhone.dialCode == 0 ? 0 : 1 + firstPhone.number.size());

    Bytes block;
    TByteWriter write(block);
    write(lengths);
    for (const AddressField& field : kAddressFields)
        write(address.*field.member, EndOf(field));
    for (const Phone& phone : address.phones)
        write(phone.dialCode, phone.number, kPhoneEnd);
    write('\0');
    return block;
}

std::optional<Address> UnpackAddressRecord(ByteView block)
{
    TByteReader read(block);
    const auto endsWith = [&](char expected) {
        char end = 0;
        read(end);
        // Also fails when the block ran out before the end byte.
        return read && end == expected;
    };

    Address address;
    Lengths lengths{};
    read(lengths);
    for (std::size_t i = 0; const AddressField& field : kAddressFields) {
        address.*field.member = AsText(read.Take(lengths[i++]));
        // A wrong length shows up here, as the byte after the string is then not the expected one.
        if (!endsWith(EndOf(field)))
            return std::nullopt;
    }
    for (Phone& phone : address.phones) {
        read(phone.dialCode);
        phone.number = AsText(read.Take(AsText(read.Rest()).find(kPhoneEnd)));
        if (!endsWith(kPhoneEnd))
            return std::nullopt;
    }
    // Bytes left over are refused too, and the limits on lengths and dial codes are tested only
    // now.
    if (!endsWith('\0') || !read.Rest().empty() || !AddressFits(address))
        return std::nullopt;
    return address;
}

}  // namespace qv
