#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Mail-merge codes: the names of an address's fields in square brackets, which a form letter's merge fills
// with each address. Inserted into a text they are laid out as an address label is.

namespace qv {

/// The fields that a code can name, in the order of the dialog and of the block.
enum class MergeField : std::size_t {
    Salutation,
    FirstName,
    LastName,
    Title,
    Organization,
    Address1,
    Address2,
    City,
    State,
    ZipCode,
    Country,
    EmailAddress,
};
inline constexpr std::size_t kMergeFieldCount = 12;

/// The field's name as its code holds it: "Mr/Ms", "First Name", ... "Address1", "Address2", ...
std::string_view MergeFieldName(MergeField field);

/// Which fields are ticked, one flag each in the order of MergeField.
using MergeCodeSelection = std::array<bool, kMergeFieldCount>;

/// The ticked codes as one block: Mr/Ms, First Name and Last Name on one line set apart by blanks; City, a
/// comma and a blank, State, two blanks and Zip Code on one line; each other code on a line of its own. No
/// separator starts the block and no line feed ends it; nothing ticked gives an empty block.
std::string MergeCodeBlock(const MergeCodeSelection& selection);

}  // namespace qv
