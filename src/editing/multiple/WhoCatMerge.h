#pragma once

#include <cstdint>

// Multiple Modify changes the assignees, categories, addressees and rights of the selected entries by adding
// names to theirs, taking names away, or putting names in place of theirs. The template entry carries the
// names to add in its working image and the names to remove in its saved copy.

namespace qv {

class TEntry;

/// How the names chosen next combine with those of the selected entries. The numbers are stored in a
/// template's header.
enum class WhoCatChoice : std::int16_t { NotAsked = -1, Deselect = 0, SelectMore = 1, ReplaceAll = 2 };

/// The sets of the template's Who/Cat block that one choice prepares.
enum class WhoCatPart : std::uint8_t {
    Assignees,
    Categories,
    Recipients,  ///< the members concerned and their groups
    Viewers,     ///< the members and groups who may view
    Modifiers,   ///< the members and groups who may modify
};

/// Clears the part in the template's working image and in its saved copy; Replace all then fills the saved
/// copy's part, so that every name is removed before the chosen ones are added.
void MergeWhoCatSets(TEntry& templateEntry, WhoCatPart part, WhoCatChoice choice);

}  // namespace qv
