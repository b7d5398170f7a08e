#pragma once

#include "entries/DatabaseSession.h"
#include "entries/EntryBuffers.h"
#include "search/SearchCriteria.h"
#include "search/words/WordIndex.h"
#include "search/words/WordQuery.h"
#include "storage/TextPattern.h"

#include <functional>

namespace qv {

class TViewSearch;

enum class ParseMessages { Show, Quiet };

/// A compiled word criterion. It gives the same answer for a text as for the words that the index holds of
/// that text.
class TWordSearch {
public:
    /// Nothing when the keyword does not compile; the user is told why, unless it is to be quiet.
    static std::optional<TWordSearch> Parse(const WordCriterion& criterion, ParseMessages messages);

    /// Such a word is matched whole even where word beginnings count, of which the dialog warns.
    bool HasSingleCharacterWord() const;

    /// `region` is what GetSplitRegion gives for an entry with this header.
    bool Matches(std::string_view region, const EntryHeader& header) const;

    std::optional<TEntryBitmap> EvaluateIndexed(TWordIndex& index) const;

    /// What an entry without any word gets.
    bool MatchesNoWords() const { return Matches({}, {}); }

private:
    struct Term {
        WordMatch match;
        std::optional<TTextPattern> pattern;  ///< none for what no word list can hold
    };

    TWordSearch(WordQuery query, bool partialWords);

    WordQuery query_;
    std::vector<Term> terms_;  ///< one for each of the query's words
    bool isPlainAscii_ = true;
};

/// Called now and then while the entries that wait for the indexer are scanned. False cancels the search.
using SearchProgress = std::function<bool(int done, int total)>;

/// The entries that match, indexed or not. A number that no entry has counts as an entry without words, so it
/// is in the result of "not cats". Nothing when the search was cancelled or has failed; the user then knows.
std::optional<TEntryBitmap> RunWordSearch(TDatabaseSession& session, const TWordSearch& search,
                                          const SearchProgress& progress = {});

enum class WordVerdict { Matches, DoesNotMatch, Failed };

/// Whether a changed entry passes a view's word criterion; any does when there is none. Given the entry's
/// number, it notes the answer in the stored word result too. A failure is reported, and drops the criterion.
WordVerdict MatchEntry(TViewSearch& search, const EntryBuffers& entry, std::optional<RecordId> record);

}  // namespace qv
