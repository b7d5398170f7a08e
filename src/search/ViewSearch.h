#pragma once

#include "search/SearchCriteria.h"
#include "search/StoredResult.h"
#include "search/filter/MemberSets.h"
#include "search/filter/ViewFilter.h"
#include "storage/Flags.h"
#include "storage/keyindex/SearchResult.h"

#include <functional>
#include <string_view>

namespace qv {

class TSearchPrompts;

/// The criteria that a view may take over from the last search.
enum class SearchPart : std::uint8_t {
    Words = 0x01,
    Assignees = 0x02,
    Categories = 0x04,
    Priorities = 0x08,
    Types = 0x10,
};

enum class SearchKind { Word, Category, Assignee, Priority, EntryType, Last, Recompute, Clear };

enum class SearchOutcome {
    Done,
    Cancelled,  ///< in the dialog: nothing has changed
    Stopped,    ///< while it looked for words: the search is left with no word criterion
    Failed,
};

/// Later is for a report that is still being set up, and calls Refresh before it prints.
enum class Recompute { Now, Later };

/// What Apply evaluates afresh from the items' sets. For all else it reads the stored results.
enum class ApplyKind {
    Recompute,          ///< nothing
    Categories,         ///< the selection, which becomes explicit
    DefaultCategories,  ///< the member's default search, which the criterion follows from now on
    Assignees,
    DefaultAssignees,
    UnstoredAssignees,  ///< as Assignees, but the stored result stays as it is
};

/// The search of one view, report or export. An entry is shown when it passes two gates: it is in `result`,
/// which is computed from stored sets of entries, and `filter` accepts it.
///
/// A computation that fails goes on without the set that it could not have, except that it never lets in what
/// the member may not view. ErrorCode says why it failed.
class TViewSearch : public SearchResult {
public:
    explicit TViewSearch(TDatabaseSession& session);

    /// Runs a command of the Search menu. The last search is always computed at once.
    SearchOutcome Perform(SearchKind kind, TSearchPrompts& prompts, Recompute recompute = Recompute::Now);

    /// Goes back to the member's default search, as every view does when it starts.
    bool Clear();

    /// Takes over as much of the last search, if there is one, as lastSearchMask allows.
    bool ApplyLast();

    /// Computes the result set. A criterion that has no stored result is evaluated whatever the kind.
    bool Apply(ApplyKind kind);

    /// Computes the result set after evaluating the selected assignees and categories afresh.
    bool Refresh();

    /// Leaves in the set only what the member may view.
    [[nodiscard]] bool ApplyAll(TEntryBitmap& entries) const;

    /// Makes the result set one of the member's message lists, limited by the words and chosen categories.
    bool BuildVisible(MessageList list);

    /// Adds the messages of all three lists, limited likewise, to a result set that has been computed.
    bool RefreshVisible();

    /// The number of assignees searched for. Sets filtersAssignees.
    std::size_t CountSelected();

    std::size_t CountResult() const { return result.Count(); }

    /// Takes over the source's word result and its criteria, except for the entry types. When the word result
    /// cannot be copied, this search is left without a word criterion.
    [[nodiscard]] bool CopyFrom(const TViewSearch& source);

    /// Drops the word criterion together with its result.
    void ReleaseWordResult();

    /// Makes the criteria the last search.
    void MakeDefault() const { gLastSearch = criteria; }

    /// Writes a section of the user's settings file. After a failure the section is gone.
    [[nodiscard]] bool SaveSettings(std::string_view section) const;

    /// Lays what is sound in the section over the present criteria, and runs the outcome as the last search:
    /// by the view's own command if one is given, else by ApplyLast. Afterwards there is no last search. A
    /// section that was saved in another database is ignored.
    [[nodiscard]] bool LoadSettings(std::string_view section,
                                    const std::function<void()>& runLastSearch = {});

    SearchCriteria criteria;
    Flags<SearchPart> lastSearchMask{SearchPart::Words, SearchPart::Assignees, SearchPart::Categories,
                                     SearchPart::Priorities, SearchPart::Types};
    TViewFilter filter{*this};

    // The entries that pass one criterion each. Those of a member's default search are the member's to keep.
    TStoredResult wordResult;
    TStoredResult assigneeResult;
    TStoredResult categoryResult;

    bool isComputed = false;       ///< the search has been run
    bool filtersAssignees = true;  ///< false for a default search that covers exactly one assignee
    bool heedsRights = true;       ///< the result set holds only what the member may view

private:
    void ClearCriteria();
    void ReleaseWhoCatResults();
    void AbandonWords();
    SearchOutcome SearchByWord(TSearchPrompts& prompts, Recompute recompute);
    SearchOutcome FindWordsWithProgress(const WordCriterion& words, TSearchPrompts& prompts);
    bool FindWords(const std::function<bool(int done, int total)>& progress);

    bool Prepare(ApplyKind kind);
    void FollowDefaultSearch();
    std::optional<TEntryBitmap> LoadCategoryResult();
    std::optional<TEntryBitmap> LoadAssigneeResult();
    bool LimitToWords(TEntryBitmap& entries);
    bool LimitMessages(TEntryBitmap& messages);

    TDatabaseSession& session_;
};

}  // namespace qv
