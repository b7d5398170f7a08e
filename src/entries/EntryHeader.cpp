/*
 * Converts a note's key bytes, highest first, to and from a number, and resets the type-specific
 * parts of the header.
 */
#include "entries/EntryHeader.h"

namespace qv {

std::uint64_t NoteFields::Position() const
{
    std::uint64_t key = 0;
    for (const std::uint8_t byte : listOrder)
        key = key << 8 | byte;
    return key & ~std::uint64_t{1};
}

void NoteFields::SetPosition(std::uint64_t position)
{
    // Keeps the dated mark in the lowest bit: position 6 of a dated note is stored as 7, and
    // Position gives 6 again.
    std::uint64_t key = position | (listOrder.back() & 1U);
    for (auto byte = listOrder.rbegin(); byte != listOrder.rend(); ++byte, key >>= 8)
        *byte = static_cast<std::uint8_t>(key);
}

void EntryHeader::ClearTypeFields()
{
    schedule = {};
    task = {};
    address = {};
    note = {};
    message = {};
}

}  // namespace qv
