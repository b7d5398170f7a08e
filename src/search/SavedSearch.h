#pragma once

#include "search/SearchCriteria.h"
#include "storage/settings/Profile.h"

#include <functional>

// A search as the keys of a section of a settings file. A criterion that asks for nothing special has no
// keys.

namespace qv {

/// Writes into the current section, and stops at the first write that fails.
[[nodiscard]] bool WriteSavedSearch(TProfile& profile, std::uint32_t databaseId,
                                    const SearchCriteria& criteria);

/// Whether the current section names another database. Item numbers mean nothing outside their own.
bool IsSearchOfOtherDatabase(const TProfile& profile, std::uint32_t databaseId);

/// Replaces each criterion that the current section has sound keys for, and tells whether there was any.
/// Items that are not among `existing` are dropped.
bool ReadSavedSearch(const TProfile& profile, const WhoCatBitmap& existing,
                     const std::function<bool(const WordCriterion&)>& parses, SearchCriteria& criteria);

/// Takes a section out of the user's settings file. One that is not there counts as deleted; one that a view
/// still owns stays (Error::AccessFailure).
bool DeleteSavedSearch(std::string_view section);

}  // namespace qv
