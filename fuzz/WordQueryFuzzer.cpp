/*
 * Checks the word search against a second, simpler evaluation of the same query. An input is split
 * into a search string and a text. A string that compiles to a WordQuery is run through
 * TWordSearch and through a small stack machine over the text's lowered words, first for whole
 * words and then for partial ones. A malformed program or a disagreement aborts, which the fuzzer
 * records as a crash.
 */
#include "entries/words/WordList.h"
#include "platform/CodePage.h"
#include "search/words/WordSearch.h"

#include <algorithm>
#include <cstdlib>

using namespace qv;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

/// Runs the program on a word list, as the index would, and checks on the way that it is well formed.
bool EvaluateOnWords(const WordQuery& query, bool partialWords, const std::vector<std::string_view>& words)
{
    std::vector<bool> stack;
    auto wanted = query.words.begin();
    for (const QueryItem item : query.program) {
        if (item == QueryItem::Word) {
            Require(wanted != query.words.end() && !wanted->empty());
            stack.push_back(std::ranges::any_of(words, [&](std::string_view word) {
                // A wanted word of one character must match whole even in partial mode: "a" does
                // not match "at", but "at" matches "atom".
                return partialWords && wanted->size() > 1 ? word.starts_with(*wanted) : word == *wanted;
            }));
            ++wanted;
            continue;
        }
        Require(stack.size() >= (item == QueryItem::Not ? 1 : 2));
        // Copied as a bool before the pop, because back() of a vector<bool> is a proxy into the
        // stack.
        const bool top = stack.back();
        if (item != QueryItem::Not)
            stack.pop_back();
        stack.back() = item == QueryItem::Not   ? !top
                       : item == QueryItem::And ? stack.back() && top
                                                : stack.back() || top;
    }
    // For Word, Word, And the stack grows to two results and shrinks to one, with both words used
    // up.
    Require(stack.size() == 1 && wanted == query.words.end());
    return stack.back();
}

}  // namespace

/// The first line is the search string, and the rest an entry's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText({data, size});
    const std::string keyword(input.substr(0, input.find('\n')));
    // The text keeps its leading newline; without one the whole input is the keyword and the text
    // is empty.
    const std::string_view text = input.substr(keyword.size());

    const auto compiled = CompileWordQuery(keyword);
    const auto* query = std::get_if<WordQuery>(&compiled);
    if (query == nullptr)
        return 0;
    Require(query->words.size() <= WordQuery::kMaxWords && query->program.size() <= WordQuery::kMaxItems);

    EntryHeader header;
    header.flagByte.Set(EntryFlag::AnsiText);
    const std::string lowered = AnsiLower(text);
    for (const bool partialWords : {false, true}) {
        const auto search = TWordSearch::Parse({keyword, partialWords}, ParseMessages::Quiet);
        Require(search &&
                search->Matches(text, header) == EvaluateOnWords(*query, partialWords, SplitWords(lowered)));
    }
    return 0;
}
