#pragma once

#include "entries/people/Criteria.h"
#include "storage/EntryType.h"

#include <optional>
#include <string>

namespace qv {

/// What a search asks of an entry's text.
struct WordCriterion {
    static constexpr std::size_t kMaxKeywordLength = 60;

    std::string keyword;       ///< words and operators, as they were typed
    bool partialWords = true;  ///< a word also finds the longer ones that begin with it

    bool operator==(const WordCriterion&) const = default;
};

/// Bounds on the number of a task's priority, so the lower one is the higher priority.
struct PriorityRange {
    std::optional<std::uint8_t> lower;
    std::optional<std::uint8_t> upper;

    bool IsOpen() const { return !lower && !upper; }
    bool operator==(const PriorityRange&) const = default;
};

struct SearchCriteria {
    TypeMask types = kAllTypes;
    PriorityRange priorities;
    std::optional<WordCriterion> words;
    WhoCatCriteria whoCat;

    bool operator==(const SearchCriteria&) const = default;
};

/// What "Apply Last Search" applies, while there is such a thing. It owns no stored result.
using LastSearchBlock = std::optional<SearchCriteria>;
inline LastSearchBlock gLastSearch;

}  // namespace qv
