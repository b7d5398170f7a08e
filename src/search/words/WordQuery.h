#pragma once

#include "resources/Strings.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The language of a search by word: `budget and (march or april) but not memo`. Words in a row are joined by
// AND. AND and OR have no precedence and apply from left to right.

namespace qv {

enum class QueryItem : std::uint8_t { Or, And, Not, Word };

struct WordQuery {
    static constexpr std::size_t kMaxWords = 8;
    static constexpr std::size_t kMaxItems = 16;
    static constexpr std::size_t kMaxWaitingOperands = 4;

    std::vector<QueryItem> program;  ///< postfix; each Word stands for the next of `words`
    std::vector<std::string> words;  ///< in lower case, and never empty

    bool operator==(const WordQuery&) const = default;
};

/// The query, or the message that says what is wrong with the string.
std::variant<WordQuery, StringId> CompileWordQuery(std::string_view keyword);

}  // namespace qv
