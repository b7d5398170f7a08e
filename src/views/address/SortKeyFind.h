#pragma once

#include "entries/Address.h"
#include "storage/keyindex/IndexKey.h"

#include <string>
#include <string_view>

// Find in the Address Book: the list is positioned at the first entry whose sort field reaches a typed text.
// The index finds the first entry whose five-character key reaches the text's first five characters; the
// walk then goes on while the whole text still sorts after the entry's field.

namespace qv {

/// The key at which the walk starts: the text's first five characters, upper-cased as the index keys are,
/// then zeros.
IndexKey FindStartKey(std::string_view text);

/// What the typed text is compared with in an index ordered by names (Person, Organization, Zip). A zip code
/// sorts after every text, so that the index's key alone decides.
std::string FindSortField(const Address& address, IndexKind index);

/// Whether the walk goes on past an entry with this sort field: the text sorts after it, whatever the case
/// of its letters.
bool SortsAfter(std::string_view typed, std::string_view field);

}  // namespace qv
