#pragma once

#include "search/SearchCriteria.h"
#include "search/StoredResult.h"
#include "storage/Flags.h"
#include "storage/keyindex/SearchResult.h"

#include <string_view>

namespace qv {

/// The criteria that a view may take over from the last search.
enum class SearchPart : std::uint8_t {
    Words = 0x01,
    Assignees = 0x02,
    Categories = 0x04,
    Priorities = 0x08,
    Types = 0x10,
};

/// The current member's default search, as the criteria with which every search starts.
WhoCatCriteria GetDefaultCriteria(const TDatabaseSession& session);

/// What restoring a saved search needs of whoever runs searches.
class TSearchRunner {
public:
    virtual ~TSearchRunner() = default;

    /// Shows no message.
    virtual bool Parses(const WordCriterion& words) = 0;

    /// Runs gLastSearch on the search that is being restored.
    virtual void ApplyLastSearch() = 0;
};

/// The filter of one view, report or export: its criteria, and the entries that pass them.
class TViewSearch : public SearchResult {
public:
    explicit TViewSearch(TDatabaseSession& session);

    /// Takes over the source's word result and its criteria, except for the entry types. When the word result
    /// cannot be copied, this search is left without a word criterion.
    [[nodiscard]] bool CopyFrom(const TViewSearch& source);

    std::size_t CountResult() const { return result.Count(); }

    /// Drops the word criterion together with its result.
    void ReleaseWordResult();

    /// Makes the criteria the last search.
    void MakeDefault() const { gLastSearch = criteria; }

    /// Writes a section of the user's settings file. After a failure the section is gone.
    [[nodiscard]] bool SaveSettings(std::string_view section) const;

    /// Lays what is sound in the section over the present criteria, and has the outcome run as the last
    /// search. Afterwards there is no last search. A section that was saved in another database is ignored.
    [[nodiscard]] bool LoadSettings(std::string_view section, TSearchRunner& runner);

    SearchCriteria criteria;
    Flags<SearchPart> lastSearchMask{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories,
                                     SearchPart::Priorities, SearchPart::Types};

    // The entries that pass one criterion each. Those of a member's default search are the member's to keep.
    TStoredResult wordResult;
    TStoredResult assigneeResult;
    TStoredResult categoryResult;

    bool isComputed = false;       ///< the search has been run
    bool filtersAssignees = true;  ///< false for a default search that covers exactly one assignee
    bool heedsRights = true;       ///< only what the member may view can pass

private:
    TDatabaseSession& session_;
};

}  // namespace qv
