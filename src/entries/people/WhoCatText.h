#pragma once

#include "entries/EntryBuffers.h"
#include "entries/people/Criteria.h"

#include <string>

namespace qv {

class TDatabaseSession;

enum class WhoCatColumn { Categories, Assignees, Addressees, Owner };

struct WhoCatTextOptions {
    bool withinActiveSearch = false;         ///< show only a name that the active view searches for
    const WhoCatCriteria* search = nullptr;  ///< with withinActiveSearch: this search instead of the view's
    bool forPlanner = false;  ///< leave the member's usual assignment blank, unless "Display Own Name" is on
    std::size_t maxLength = 15;  ///< the default has room for any name and the dots
};

struct WhoCatText {
    std::string text;
    int count = 0;  ///< of the entry's items in the column

    bool operator==(const WhoCatText&) const = default;
};

/// One name for a column: the first in alphabetical order, but among assignees the current member's own.
/// "None" when there is none, and "..." behind it when the entry has more. Reads no file.
WhoCatText FormatWhoCatText(const TDatabaseSession& session, const EntryBuffers& entry, WhoCatColumn column,
                            const WhoCatTextOptions& options = {});

}  // namespace qv
