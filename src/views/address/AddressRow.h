#pragma once

#include "entries/Address.h"

#include <cstddef>
#include <string>

class QPainter;

namespace qv {

class TEntry;
class TTextCache;
struct RowContext;
struct TEntryBox;

// An address is painted as a block: a heading line, the name block below it (further names, title,
// organization and, when there is room and the view asks for them, the address lines), and its phone numbers
// beside it. The Address Book gives it a Name and a Phone column; another view paints the same block inside
// the text cell of the row.

inline constexpr std::size_t kAddressHeadingLength = 96;
inline constexpr std::size_t kAddressBodyLength = 569;
inline constexpr std::size_t kAddressPhonesLength = 180;

/// How a block is laid out in its box.
struct AddressBlockForm {
    bool organizationFirst =
        false;  ///< the heading names the organization (the Address Book by organization)
    bool showAddresses = true;
    int linesThatFit = 0;  ///< text lines of the box below the heading; up to two leave the addresses out
};

/// The texts of a block, each within its length.
struct AddressBlock {
    std::string heading;
    std::string body;    ///< lines separated by line feeds
    std::string phones;  ///< one number per line, each followed by a line feed

    /// The lines of the body; the block is one line higher, for its heading.
    int BodyLines() const;
};

AddressBlock MakeAddressBlock(const Address& address, const AddressBlockForm& form);

/// The first `limit` numbers that are not empty, in the order of their slots, each on a line of its own.
std::string ListPhones(const Address& address, int limit);

/// Whether the box shows an address as a block: an Address entry in a box with a Name cell (the Address
/// Book), or with a text cell of its own (the Global List).
bool IsAddressBlockRow(const TEntryBox& box);

/// Records the block's three texts, then the rest of the row as the common row does.
bool RecordAddressRow(const TEntry& entry, TEntryBox& box, TTextCache& cache, const RowContext& context);

/// Paints what RecordAddressRow recorded; false when the cache holds no such row.
bool PaintAddressRow(QPainter& painter, const TEntryBox& box, TTextCache& cache, const RowContext& context);

}  // namespace qv
