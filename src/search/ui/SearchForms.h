#pragma once

#include "search/SearchCriteria.h"
#include "search/SearchHistory.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the dialogs of the Search menu check and remember, apart from their windows.

namespace qv {

class TDatabase;

/// The last text searched for by word in any view. A view without words of its own offers it.
inline std::string gLastKeyword;

/// Beyond this many bytes of entries waiting for the indexer, Search by Word suggests Text Search Speedup.
inline constexpr std::int64_t kLargeQueueStore = 512 * 1024;
bool IsQueueStoreLarge(const TDatabase& database);

/// How Search by Word opens on the view's word criterion.
struct WordDialogStart {
    std::string
        text;  ///< the view's words; else the last searched for anywhere; else the newest in the history
    bool wholeWord = false;
    bool canClear = false;  ///< only words that are there can be cleared
};
WordDialogStart StartWordDialog(const std::optional<WordCriterion>& present, const TSearchHistory& history);

/// Checks the text of Search by Word as OK takes it. A text that does not compile is refused with the reason,
/// and one with a single-letter word among word beginnings is taken only when the user agrees that such a
/// word is matched whole. An accepted text joins the history and becomes the last keyword; an empty one takes
/// the criterion away and is remembered nowhere. Nothing when refused.
std::optional<WordCriterion> AcceptWordSearch(std::string_view text, bool wholeWord, TSearchHistory& history);

/// The two fields of Search by Priority as typed. An empty To means up to no priority at all; with a To, an
/// empty From means from the highest. The bounds come out in order, and an upper bound that is a letter takes
/// the letter's digits along (B reaches B9). Nothing when either is no priority.
std::optional<PriorityRange> ReadPriorityRange(std::string_view from, std::string_view to);

/// The boxes of Search by Entry Type, in the order in which they stand.
inline constexpr EntryType kTypeBoxes[] = {EntryType::Schedule, EntryType::Task, EntryType::Note,
                                           EntryType::Address, EntryType::Message};

/// The mask of the boxes checked (bits of kTypeBoxes), as OK takes it. Every box that is offered means every
/// type, timed tasks too, which have no box. Nothing when no box is checked.
std::optional<TypeMask> ChosenTypes(TypeMask checked, bool offerMessages);

/// What Find Name looks for.
enum class FindNameKind : std::uint8_t { Name = 6, Organization = 7, ZipCode = 9 };

/// The four texts found last of one kind, newest first. They last as long as the program runs.
class TFindNameHistory {
public:
    static constexpr std::size_t kSize = 4;

    /// Moves the text to the top, from where it was or else in place of the oldest. An empty text is a text
    /// like any other.
    void Add(std::string_view text);

    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;  ///< at most kSize
};

TFindNameHistory& FindNameHistory(FindNameKind kind);

/// The longest text that Find Name gives its caller.
inline constexpr std::size_t kFindNameLength = 39;

}  // namespace qv
