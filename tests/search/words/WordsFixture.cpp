/*
 * Drives the database with random edits and compares its word searches with a plain search over
 * the same texts. RandomQuery and RandomTerm build a search string together with a predicate that
 * says which word lists it accepts. Agrees runs the string through the real search and the
 * predicate over texts_, then compares the two sets. Add, Edit and Remove change the database and
 * texts_ together; an entry changed by another way would make the comparison wrong.
 */
#include "WordsFixture.h"

#include "storage/storfmgr/IndexingQueue.h"
#include "support/Consistency.h"

namespace qv {
namespace {

// RandomText joins "cat" to this run, making one word of 75 letters. A search for "cat" must not
// find it, but one for words that begin with "www" must.
const std::string kLongRun(72, 'w');

// Many words begin alike, to tell partial from whole matches: as a partial word "tea" takes "tea",
// "team" and "teams" but not "steam". The 0xFF words come last in byte order.
const std::vector<std::string> kWords = {
    "a",    "t",   "te",   "tea", "team", "teams", "steam", "text",     "7",         "747",      "cat",
    "cats", "dog", "memo", "www", "may",  "mayor", "\xFF",  "\xFF\xFF", "\xE9t\xE9", "\xE9tude",
};

/// The words of a text, by rules written out afresh.
std::vector<std::string> PlainWords(const std::string& text)
{
    // There is always a word under construction, so separators in a row leave empty ones: "cat,
    // dog" gives "cat", "" and "dog". These do no harm, as no word in kWords is empty.
    std::vector<std::string> words(1);
    // Bytes from 128 up belong to words. É is lowered by hand, because tolower in the C locale
    // leaves it unchanged.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 128 && std::isalnum(byte) == 0)
            words.emplace_back();
        else
            words.back() += byte == 0xC9 ? '\xE9' : static_cast<char>(std::tolower(byte));
    }
    return words;
}

std::string InRandomCase(std::string word, std::mt19937& random)
{
    for (char& c : word)
        if (random() % 4 == 0)
            c = c == '\xE9' ? '\xC9' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

/// A search string, and what it means.
struct Query {
    std::string keyword;
    std::function<bool(const std::vector<std::string>& words)> accepts;
};

// Declared ahead because the two functions call each other. The recursion ends because RandomQuery
// splits its words into two parts of at least one each.
Query RandomQuery(std::mt19937& random, int wordCount, bool partialWords);

Query RandomTerm(std::mt19937& random, int wordCount, bool partialWords)
{
    Query term;
    if (wordCount > 1) {
        term = RandomQuery(random, wordCount, partialWords);
        term.keyword = "(" + term.keyword + ")";
    } else {
        const std::string& wanted = kWords[random() % kWords.size()];
        // The copy in the capture keeps the wanted word with the predicate. A word of one
        // character must match whole even in a partial search, so "t" does not accept "tea".
        const auto isIt = [=](const std::string& word) {
            return partialWords && wanted.size() > 1 ? word.starts_with(wanted) : word == wanted;
        };
        term = {InRandomCase(wanted, random),
                [=](const auto& words) { return std::ranges::any_of(words, isIt); }};
    }
    // A "not" covers just the word or the parentheses after it, so it can be put before the
    // finished term.
    if (random() % 4 == 0)
        return {"not " + term.keyword, std::not_fn(term.accepts)};
    return term;
}

Query RandomQuery(std::mt19937& random, int wordCount, bool partialWords)
{
    if (wordCount == 1)
        return RandomTerm(random, 1, partialWords);
    // For 4 words the right side gets 1 to 3 and the left side the rest. Only the right side is
    // put in parentheses when it has several words. The left needs none, since strings are read
    // from left to right: "a or b and c" already means (a or b) and c.
    const int onTheRight = 1 + static_cast<int>(random() % static_cast<unsigned>(wordCount - 1));
    const Query left = RandomQuery(random, wordCount - onTheRight, partialWords);
    const Query right = RandomTerm(random, onTheRight, partialWords);
    if (random() % 2 == 0)
        return {left.keyword + " or " + right.keyword,
                [=](const auto& words) { return left.accepts(words) || right.accepts(words); }};
    return {left.keyword + std::array{" ", " and ", " & "}[random() % 3] + right.keyword,
            [=](const auto& words) { return left.accepts(words) && right.accepts(words); }};
}

testing::AssertionResult Agrees(const std::map<RecordId, std::string>& texts, const Query& query,
                                bool partialWords)
{
    // Numbers without an entry count as entries without words. A query such as "not cat" accepts
    // those, so its expected set starts with every bit on.
    TEntryBitmap expected = query.accepts({}) ? ~TEntryBitmap{} : TEntryBitmap{};
    for (const auto& [record, text] : texts)
        expected.Set(record, query.accepts(PlainWords(text)));

    const auto search = TWordSearch::Parse({query.keyword, partialWords}, ParseMessages::Quiet);
    const auto found = search ? RunWordSearch(gDatabase, *search) : std::nullopt;
    if (!found)
        return testing::AssertionFailure() << query.keyword << " fails";
    // The exclusive or leaves the numbers on which the two sets differ, whether missing or found
    // by mistake.
    if (const auto wrong = (*found ^ expected).First())
        return testing::AssertionFailure() << query.keyword << " is wrong about entry " << *wrong;
    return testing::AssertionSuccess();
}

}  // namespace

RecordId TWordsTest::Add(const std::string& text)
{
    const RecordId record = AddEntry(EntryType::Task, text);
    EXPECT_NE(record, 0);
    texts_[record] = text;
    return record;
}

void TWordsTest::Edit(RecordId record, const std::string& text)
{
    EXPECT_TRUE(ChangeEntry(
        record, [&](EntryBuffers& entry) { entry.text = text; }, ChangedText));
    texts_[record] = text;
}

void TWordsTest::Remove(RecordId record)
{
    EXPECT_TRUE(RemoveEntry(record));
    texts_.erase(record);
}

std::string TWordsTest::RandomText()
{
    std::string text;
    // A count of 0 gives an empty text, so entries without words occur too.
    for (auto count = random_() % 7; count > 0; --count) {
        text +=
            random_() % 20 == 0 ? kLongRun + "cat" : InRandomCase(kWords[random_() % kWords.size()], random_);
        text += std::array{" ", ", ", "\n", "-", ")", " & "}[random_() % 6];
    }
    return text;
}

void TWordsTest::ChangeAtRandom(int changes)
{
    for (int i = 0; i < changes; ++i) {
        // Of the five actions 0 and 1 add, 2 removes, 3 appends to the old text and 4 replaces it.
        // With no entries left, adding is the only choice.
        const auto action = texts_.empty() ? 0 : random_() % 5;
        if (action < 2) {
            Add(RandomText());
            continue;
        }
        const RecordId record =
            std::next(texts_.begin(), static_cast<long>(random_() % texts_.size()))->first;
        if (action == 2)
            Remove(record);
        else
            Edit(record, (action == 3 ? texts_[record] : "") + RandomText());
    }
}

IndexingOutcome TWordsTest::Index(TScriptedMonitor::Script script)
{
    TScriptedMonitor monitor(std::move(script));
    return RunIndexer(session_, monitor);
}

std::vector<int> TWordsTest::Find(const std::string& keyword, bool partialWords)
{
    // value() throws on a string that Parse refuses, so callers must pass valid ones.
    const auto found =
        RunWordSearch(session_, TWordSearch::Parse({keyword, partialWords}, ParseMessages::Show).value());
    if (!found)
        return {-1};
    std::vector<int> records = found->Elements();
    // A query with "not" also finds numbers that no entry has; these are dropped here, while
    // Agrees does check them.
    std::erase_if(records, [&](int record) { return !texts_.contains(record); });
    return records;
}

testing::AssertionResult TWordsTest::AnswersLikeThePlainTexts(int queries)
{
    while (queries > 0) {
        const bool partialWords = random_() % 2 == 0;
        const Query query = RandomQuery(random_, 1 + static_cast<int>(random_() % 4), partialWords);
        // A query that is too long is not counted, so the given number of queries is really
        // compared.
        if (query.keyword.size() > WordCriterion::kMaxKeywordLength)
            continue;
        if (auto result = Agrees(texts_, query, partialWords); !result)
            return result;
        --queries;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult TWordsTest::IsCompletelyIndexed()
{
    if (!IsQueueStoreEmpty(session_.engine))
        return testing::AssertionFailure() << "the queue store is not empty";
    for (const std::string& word : kWords) {
        // The words are compared whole, which checks each word's own set of entries and not those
        // of longer words that begin with it.
        const Query query{word, [&](const auto& words) { return std::ranges::count(words, word) > 0; }};
        if (auto result = Agrees(texts_, query, false); !result)
            return result;
    }

    const auto stored = ReadAllStoredEntries(session_.engine);
    for (const auto& [record, text] : texts_) {
        const auto entry = stored.find(record);
        if (entry == stored.end() || entry->second.text != text ||
            entry->second.header.flagByte.HasAny({EntryFlag::IndexerProgress, EntryFlag::IndexerFailed}))
            return testing::AssertionFailure() << "entry " << record << " is not as it was saved";
    }
    // Each text was found in the store above, so equal counts mean that the store holds no other
    // entry.
    if (stored.size() != texts_.size())
        return testing::AssertionFailure() << "a deleted entry is back";
    return CheckConsistency(session_);
}

}  // namespace qv
