/*
 * Compiles search strings with CompileWordQuery and compares the outcome with expected text.
 * Compiled gives both outcomes one form: a query becomes its postfix program with the words
 * written in, a refusal becomes its message. A string refused by mistake therefore shows its
 * message in the failure.
 */
#include "search/words/WordQuery.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

/// The program in postfix with | & ! for its operators, or the message.
std::string Compiled(std::string_view keyword)
{
    const auto compiled = CompileWordQuery(keyword);
    if (const auto* problem = std::get_if<StringId>(&compiled))
        return LoadString(*problem);

    const auto& [program, words] = std::get<WordQuery>(compiled);
    std::string text;
    auto word = words.begin();
    // Items other than Word index "|&!" by their enum value, so the values for or, and, not must
    // stay 0, 1, 2. Each Word takes the next word in order.
    for (const QueryItem item : program)
        text += (item == QueryItem::Word ? *word++ : std::string(1, "|&!"[static_cast<int>(item)])) + " ";
    return text.substr(0, text.size() - 1);
}

TEST(WordQuery, CompilesFromLeftToRight)
{
    // "and" and "or" rank alike: "a or b and c" means (a or b) and c, hence a b | c &.
    const std::pair<const char*, const char*> cases[] = {
        {"a or b and c", "a b | c &"},
        {"a and b or c", "a b & c |"},
        {"cat dog", "cat dog &"},
        {"  Cat  &  DOG ", "cat dog &"},
        {"r&d, e-mail", "r d & e & mail &"},
        {"\xC9"
         "COLE",
         "\xE9"
         "cole"},
        {"budget and (march or april) but not memo", "budget march april | & memo ! &"},
        {"not cats", "cats !"},
        {"a not b or not not c", "a b ! & c ! ! |"},
        {"cats or ((dogs))", "cats dogs |"},
        // What follows a closing parenthesis counts.
        {"(cat or bird) dog", "cat bird | dog &"},
        {"(a or b) (c or d)", "a b | c d | &"},
        {"( a or b! ), c", "a b | c &"},
        // Operator words are words where no operator can stand.
        {"and cats", "and cats &"},
        {"but not cats", "but cats ! &"},
        {"cats or", "cats or &"},
        {"a but b", "a but & b &"},
        {"not", "not"},
        // Parentheses within a word, and those with nothing to close.
        {"f(x)y", "f x & y &"},
        {"a) b", "a) b &"},
        {"(a))", "a"},
        // At the limits.
        {"not a b c d e f g h", "a ! b & c & d & e & f & g & h &"},
        {"a (b (c (d or e)))", "a b c d e | & & &"},
    };
    for (const auto& [keyword, program] : cases)
        EXPECT_EQ(Compiled(keyword), program) << keyword;
}

TEST(WordQuery, SaysWhatIsWrong)
{
    // The first two would need 17 items, for instance 9 words and 8 operators; the longest string
    // accepted above makes 16. The other two are shorter but leave more operators and parentheses
    // waiting at once.
    for (const char* keyword :
         {"a b c d e f g h i", "not not a b c d e f g h", "a (b (c (d (e or f))))", "a (b (c (d or not e)))"})
        EXPECT_EQ(Compiled(keyword), "Search string is too complicated.") << keyword;
    EXPECT_EQ(Compiled(std::string(61, 'x')), "Search string is too complicated.");
    // A surplus parenthesis at the very end is passed over above, as in "(a))", but not when a
    // word follows it.
    for (const char* keyword : {"(cats or dogs", "((a) b", "(a)) b"})
        EXPECT_EQ(Compiled(keyword), "Mismatched parentheses.") << keyword;
    for (const char* keyword : {"", "?!", "()", "a and or b", "(or a)", "(a or )"})
        EXPECT_EQ(Compiled(keyword), "Illegal search string.") << keyword;
}

}  // namespace
}  // namespace qv
