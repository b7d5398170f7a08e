/*
 * Compiles a keyword string into a postfix program and its list of words. Normalize first reduces
 * the text to lower-case words, meaningful parentheses and "&"; TTokenizer cuts that into tokens,
 * and TParser descends through them, appending each operator after its operands. Limits on words,
 * items and waiting operands are enforced here, so that the program can later run on a small fixed
 * stack.
 */
#include "search/words/WordQuery.h"

#include "platform/CodePage.h"
#include "search/SearchCriteria.h"
#include "storage/Text.h"
#include "storage/TextPattern.h"

#include <algorithm>
#include <optional>
#include <span>

namespace qv {
namespace {

/// Whether the separator at this place means something. The characters before it are normalised already.
bool IsSyntax(std::string_view text, std::size_t at)
{
    const bool isFirst = at == 0;
    const bool isLast = at + 1 == text.size();
    switch (text[at]) {
    case '&':
        // Only an "&" that stands free between blanks is an operator: "a & b" keeps it, while
        // "r&d" becomes the two words "r d".
        return !isFirst && !isLast && text[at - 1] == ' ' && text[at + 1] == ' ';
    case '(':
        return isFirst || text[at - 1] == '(' || text[at - 1] == ' ';
    case ')':
        return isLast || (IsWordSeparator(text[at + 1]) && text[at + 1] != '(');
    default:
        return false;
    }
}

/// Leaves lower-case words, parentheses and "&", with single blanks between them.
std::string Normalize(std::string_view keyword)
{
    std::string text = AnsiLower(keyword);
    // The pass must run from left to right. A separator that has just become a blank lets a
    // parenthesis right after it count as an opening one.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (IsWordSeparator(text[at]) && !IsSyntax(text, at))
            text[at] = ' ';
    const auto bothBlank = [](char a, char b) { return a == ' ' && b == ' '; };
    text.erase(std::unique(text.begin(), text.end(), bothBlank), text.end());
    return std::string(Trim(text));
}

enum class TokenKind { Or, And, Not, Open, Close, Word, End };

// The text is a view into the normalized string, and its length is how far NextToken advances.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
};

class TTokenizer {
public:
    explicit TTokenizer(std::string_view normalized) : rest_(normalized) {}

    Token NextToken()
    {
        const Token token = Peek();
        rest_ = TrimStart(rest_.substr(token.text.size()));
        atStart_ = false;
        if (token.kind == TokenKind::Open)
            ++depth_;
        else if (token.kind == TokenKind::Close)
            --depth_;
        return token;
    }

    Token Peek() const
    {
        if (rest_.empty())
            return {};
        if (rest_.front() == '(' || rest_.front() == ')')
            return {rest_.front() == '(' ? TokenKind::Open : TokenKind::Close, rest_.substr(0, 1)};
        if (const auto token = PeekOperator())
            return *token;
        // A parenthesis that has nothing to close is part of its word.
        return {TokenKind::Word, rest_.substr(0, rest_.find_first_of(depth_ > 0 ? " )" : " "))};
    }

private:
    std::optional<Token> PeekOperator() const
    {
        // The blank is part of the test, so "notes" is a word, and so is a "not" that ends the
        // string.
        if (rest_.starts_with("not "))
            return Token{TokenKind::Not, "not"};
        // Nothing stands to the left of the first token that AND or OR could join, so "and budget"
        // searches for the word "and" as well.
        if (atStart_)
            return std::nullopt;
        // Only "but" is consumed, as the AND. The "not" stays behind and becomes the next token.
        if (rest_.starts_with("but not "))
            return Token{TokenKind::And, "but"};
        for (const Token& token :
             {Token{TokenKind::Or, "or "}, {TokenKind::And, "and "}, {TokenKind::And, "& "}})
            if (rest_.starts_with(token.text))
                return token;
        return std::nullopt;
    }

    std::string_view rest_;
    bool atStart_ = true;
    int depth_ = 0;
};

/// A word that an operator follows is combined at once, and never has to wait.
bool CheckDepth(std::span<const QueryItem> program)
{
    const auto isBinary = [&](std::size_t at) {
        return at < program.size() && (program[at] == QueryItem::Or || program[at] == QueryItem::And);
    };
    // Counts the values on the evaluation stack. "a (b (c (d e)))" passes: e is a fifth value, but
    // an operator follows it. "a (b (c (d (e f))))" is refused at e, because f comes next while
    // five values wait.
    std::size_t waiting = 0;
    for (std::size_t at = 0; at < program.size(); ++at) {
        if (isBinary(at))
            --waiting;
        else if (program[at] == QueryItem::Word && ++waiting > WordQuery::kMaxWaitingOperands &&
                 !isBinary(at + 1))
            return false;
    }
    return true;
}

// Term and Expression, when they succeed, each append items that leave exactly one value on the
// stack. This is why a binary operator may be appended right after its second operand.
class TParser {
public:
    explicit TParser(std::string_view normalized) : tokens_(normalized) {}

    std::variant<WordQuery, StringId> Run()
    {
        if (!Expression() || !End())
            return problem_;
        if (!CheckDepth(query_.program))
            return StringId::SearchTooComplicated;
        return std::move(query_);
    }

private:
    bool Expression()
    {
        if (!Term())
            return false;
        // Appending the operator after each term gives the order from left to right: "a or b and
        // c" becomes a b Or c And, that is (a or b) and c.
        while (!Sees(TokenKind::Close) && !Sees(TokenKind::End)) {
            // The AND may be left out, also before NOT.
            const bool isOr = Takes(TokenKind::Or);
            if (!isOr)
                Takes(TokenKind::And);
            if (!Term() || !Append(isOr ? QueryItem::Or : QueryItem::And))
                return false;
        }
        return true;
    }

    bool Term()
    {
        if (Takes(TokenKind::Open))
            return Expression() && (Takes(TokenKind::Close) || Refuse(StringId::MismatchedParentheses));
        // NOT applies to the one term that follows, so "not a b" means (not a) and b. A group in
        // parentheses counts as one term.
        if (Takes(TokenKind::Not))
            return Term() && Append(QueryItem::Not);
        if (!Sees(TokenKind::Word))
            return Refuse(StringId::IllegalSearchString);
        if (query_.words.size() == WordQuery::kMaxWords)
            return Refuse(StringId::SearchTooComplicated);
        query_.words.emplace_back(tokens_.NextToken().text);
        return Append(QueryItem::Word);
    }

    /// Parentheses to spare do no harm at the very end. Anywhere else they would cut off what follows.
    bool End()
    {
        while (Sees(TokenKind::Close))
            tokens_.NextToken();
        return Sees(TokenKind::End) || Refuse(StringId::MismatchedParentheses);
    }

    bool Sees(TokenKind kind) const { return tokens_.Peek().kind == kind; }
    bool Takes(TokenKind kind) { return Sees(kind) && tokens_.NextToken().kind == kind; }

    bool Append(QueryItem item)
    {
        query_.program.push_back(item);
        // Eight words need seven operators to join them, 15 items in all, which leaves room for a
        // single NOT. Parentheses take up no items.
        return query_.program.size() <= WordQuery::kMaxItems || Refuse(StringId::SearchTooComplicated);
    }

    bool Refuse(StringId problem)
    {
        problem_ = problem;
        return false;
    }

    TTokenizer tokens_;
    WordQuery query_;
    StringId problem_ = StringId::IllegalSearchString;
};

}  // namespace

std::variant<WordQuery, StringId> CompileWordQuery(std::string_view keyword)
{
    // The parser calls itself for each "(" and "not", so this limit also bounds how deep it can
    // go.
    if (keyword.size() > WordCriterion::kMaxKeywordLength)
        return StringId::SearchTooComplicated;
    // The tokenizer only holds views into this string, so it has to outlive the parser. The words
    // of the query are copies.
    const std::string normalized = Normalize(keyword);
    return TParser(normalized).Run();
}

}  // namespace qv
