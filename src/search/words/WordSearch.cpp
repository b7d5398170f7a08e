/*
 * Finds the entries that match a search by word. TWordSearch holds the compiled query with a match
 * kind and a pattern for each word, and Evaluate runs the same program on truth values from one
 * entry's text or on entry sets from the index. RunWordSearch starts from the answer of the index,
 * and Scan then overwrites it for queued entries, so the scan has to come second. MatchEntry tests
 * a single entry and updates the stored result.
 */
#include "search/words/WordSearch.h"

#include "entries/words/WordList.h"
#include "platform/CodePage.h"
#include "search/ViewSearch.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/QueueScan.h"

#include <algorithm>

namespace qv {
namespace {

// Otherwise a search word could be longer than the index knows words to be, and only the scan would find it.
static_assert(WordCriterion::kMaxKeywordLength < kMaxWordLength);

namespace location {
constexpr int kOpenIndex = 309;
constexpr int kLookUp = 340;
constexpr int kReadQueue = 620;
constexpr int kReadResult = 1196;
constexpr int kWriteResult = 1212;
}  // namespace location

Failure Report(int location)
{
    return ReportFailure(kInternalError, location, Module::WordSearch);
}

// A bool needs its own overload: ~true is -2, which would count as true again.
bool Complement(bool found)
{
    return !found;
}

TEntryBitmap Complement(const TEntryBitmap& entries)
{
    return ~entries;
}

/// Runs the program on truth values or on sets of entries. `valueOf` gives that of the n-th word.
template <class Value>
Value Evaluate(const WordQuery& query, auto valueOf)
{
    // CheckDepth lets a fifth value onto the stack only if an operator combines it at once, hence
    // one slot more than may wait.
    std::array<Value, WordQuery::kMaxWaitingOperands + 1> stack{};
    std::size_t depth = 0;
    std::size_t word = 0;
    for (const QueryItem item : query.program) {
        if (item == QueryItem::Word) {
            // Words are numbered in the order in which the program meets them, so valueOf must be
            // asked exactly once for each Word item.
            stack[depth++] = valueOf(word++);
        } else if (item == QueryItem::Not) {
            stack[depth - 1] = Complement(stack[depth - 1]);
        } else {
            // The top value is the right operand. The result replaces the left one below it, so a
            // b Or takes the depth from 2 to 1.
            --depth;
            if (item == QueryItem::And)
                stack[depth - 1] &= stack[depth];
            else
                stack[depth - 1] |= stack[depth];
        }
    }
    return stack.front();
}

/// What the index holds of a queued entry is out of date, so the entry's own text decides.
bool Scan(TDatabase& database, const TWordSearch& search, const SearchProgress& progress, TEntryBitmap& found)
{
    const auto test = [&](RecordId record, ByteView stored) {
        const auto header = Decode<EntryHeader>(stored);
        // An entry whose header or region cannot be had is passed over and keeps the answer that
        // `found` already has for it.
        if (const auto region = header ? FindSplitRegion(*header, stored) : std::nullopt)
            found.Set(record,
                      header->IsOnItsWayOut() ? search.MatchesNoWords() : search.Matches(*region, *header));
    };
    for (TQueueScan scan(database); !scan.IsAtEnd();) {
        if (!scan.ReadNext(test))
            return Report(location::kReadQueue);
        // A false from the callback ends the search without a report, unlike a failed read.
        if (progress && !progress(scan.Done(), scan.Total()))
            return false;
    }
    return true;
}

bool NoteInResult(TStoredResult& result, RecordId record, bool matches)
{
    auto entries = result.Read();
    if (!entries)
        return Report(location::kReadResult);
    // Most of the cost is in storing the whole set, so nothing is written when the entry's bit is
    // right already.
    if (entries->Has(record) == matches)
        return true;
    entries->Set(record, matches);
    return result.Store(*entries) || Report(location::kWriteResult);
}

}  // namespace

std::optional<TWordSearch> TWordSearch::Parse(const WordCriterion& criterion, ParseMessages messages)
{
    auto compiled = CompileWordQuery(criterion.keyword);
    if (auto* query = std::get_if<WordQuery>(&compiled))
        return TWordSearch(std::move(*query), criterion.partialWords);
    if (messages == ParseMessages::Show)
        ShowMessageRes(std::get<StringId>(compiled), Severity::Warning);
    return std::nullopt;
}

TWordSearch::TWordSearch(WordQuery query, bool partialWords) : query_(std::move(query))
{
    for (const std::string& word : query_.words) {
        Term& term = terms_.emplace_back();
        // A single character is matched as a whole word even in a partial search; as a beginning,
        // "a" would take in every word that starts with it.
        term.match = partialWords && word.size() > 1 ? WordMatch::Beginning : WordMatch::WholeWord;
        // A word can still contain a separator, such as the ")" of "b)" that closes nothing. It
        // gets no pattern, and Matches takes it as not found.
        if (std::ranges::none_of(word, IsWordSeparator))
            term.pattern = TTextPattern::Compile(word);
        // One word with any other character is enough to turn this off for the whole search.
        isPlainAscii_ &=
            std::ranges::all_of(word, [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
    }
}

bool TWordSearch::HasSingleCharacterWord() const
{
    return std::ranges::any_of(query_.words, [](const std::string& word) { return word.size() == 1; });
}

bool TWordSearch::Matches(std::string_view region, const EntryHeader& header) const
{
    // A pattern sees to the case of A-Z itself, which is all that most searches need.
    std::string lowered;
    // The view now points into `lowered`, which is why that string is declared outside the
    // condition.
    if (!isPlainAscii_ && header.IsAnsi())
        region = lowered = AnsiLower(region);

    return Evaluate<bool>(query_, [&](std::size_t word) {
        const auto& [match, pattern] = terms_[word];
        return pattern && pattern->Find(region, match == WordMatch::Beginning ? TextMatch::WordStart
                                                                              : TextMatch::WholeWord);
    });
}

std::optional<TEntryBitmap> TWordSearch::EvaluateIndexed(TWordIndex& index) const
{
    bool failed = false;
    const auto found = Evaluate<TEntryBitmap>(query_, [&](std::size_t word) {
        const auto entries = failed ? std::nullopt : index.Lookup(query_.words[word], terms_[word].match);
        // Stays true once set, because no further lookups are made after a failure. The program
        // still runs to its end on empty sets, and that result is thrown away.
        failed = !entries;
        return entries.value_or(TEntryBitmap{});
    });
    return failed ? std::nullopt : std::optional(found);
}

std::optional<TEntryBitmap> RunWordSearch(TDatabaseSession& session, const TWordSearch& search,
                                          const SearchProgress& progress)
{
    const TErrorScope scope;

    // The index stays locked to the end, or an entry could slip from the queue into it between the two looks.
    TWordIndex index(session, WordIndexMode::Search);
    std::optional<TEntryBitmap> found;
    if (index) {
        found = search.EvaluateIndexed(index);
        if (!found)
            return Report(location::kLookUp);
    } else if (ErrorCode == Error::RecordNotFound) {
        // A database without an index can still be searched. The start is then all entries or
        // none, depending on whether the query holds for an entry without the words: "not memo"
        // starts from all. The scan corrects this for the queued entries.
        ErrorCode = Error::None;
        found = search.MatchesNoWords() ? ~TEntryBitmap{} : TEntryBitmap{};
    } else {
        // A held lock is an ordinary outcome and is passed on without an internal error report.
        return ErrorCode == Error::LockFailed ? Failure{} : Report(location::kOpenIndex);
    }
    return Scan(session.engine, search, progress, *found) ? found : std::nullopt;
}

WordVerdict MatchEntry(TViewSearch& search, const EntryBuffers& entry, std::optional<RecordId> record)
{
    if (!search.criteria.words)
        return WordVerdict::Matches;
    if (const auto words = TWordSearch::Parse(*search.criteria.words, ParseMessages::Show)) {
        const bool matches = words->Matches(GetSplitRegion(entry), entry.header);
        // Without a record there is no bit to update, and the verdict alone is given. With one,
        // the verdict counts only if the stored result could be brought into line with it.
        if (!record || NoteInResult(search.wordResult, *record, matches))
            return matches ? WordVerdict::Matches : WordVerdict::DoesNotMatch;
    }
    // Reached when the keyword does not compile and when the stored result could not be read or
    // written.
    search.ReleaseWordResult();
    return WordVerdict::Failed;
}

}  // namespace qv
