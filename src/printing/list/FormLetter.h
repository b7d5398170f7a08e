#pragma once

#include <string>
#include <string_view>

// Form letters: a note of the Notebook whose merge codes are replaced by the fields of each address.

namespace qv {

struct Address;

/// The letter for one address from the text of a form-letter note. The note's first line is its title and is
/// dropped; the merge codes ("[Last Name]", "[First Name]", "[Mr/Ms]", "[Title]", "[Organization]",
/// "[Address1]", "[Address2]", "[City]", "[State]", "[Zip Code]", "[Country]" and "[E-Mail Address]", found
/// without regard to case) are replaced by the address's fields. A code whose field is empty goes with a
/// blank after it, or with its whole line when it stood alone there. "[First Name]" alone drops a trailing
/// initial; followed by one character and "[Last Name]" it keeps it. A replacement that would make the letter
/// longer than an entry's text may be leaves its code. A text without a line feed is returned as it stands.
std::string PrintFormLetter(std::string_view note, const Address& address);

}  // namespace qv
