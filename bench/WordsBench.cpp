/*
 * Times word search and indexing on gDatabase against the sample's SQLite twin. The search and
 * index benchmarks give the twin a full-text table, while the scan leaves both sides without an
 * index. Search and Select each return a bitmap of entry numbers, which lets the results of the
 * two sides be compared.
 */
#include "Bench.h"
#include "LargeDatabase.h"
#include "search/words/Indexer.h"
#include "search/words/WordSearch.h"

#include <cmath>

namespace qv {
namespace {

void IndexOurs()
{
    TIndexingMonitor nobody;
    Require(RunIndexer(gDatabase, nobody) == IndexingOutcome::Completed);
}

void IndexTwin(TSqlite& twin)
{
    // With external content the table keeps only the index and starts out empty; 'rebuild' is what
    // reads the text of the entries into it. A second call on the same twin would fail, because
    // the table words already exists.
    twin.Execute("CREATE VIRTUAL TABLE words USING fts5(text, content = entries, content_rowid = id);"
                 "INSERT INTO words(words) VALUES ('rebuild')");
}

TEntryBitmap Search(const WordCriterion& criterion)
{
    const auto search = TWordSearch::Parse(criterion, ParseMessages::Quiet);
    Require(search);
    const auto found = RunWordSearch(gDatabase, *search);
    Require(found);
    return *found;
}

TEntryBitmap Select(TStatement& select, const std::string& parameter)
{
    TEntryBitmap found;
    // With rewinds the statement and binds the parameter, so one prepared statement serves any
    // number of searches.
    for (select.With(parameter); select.Step();)
        found.Add(static_cast<int>(select.Number(0)));
    return found;
}

/// Two whole words in an indexed database, from common ones to the rarest.
class TSearchBench : public TComparison {
public:
    TSearchBench()
    {
        IndexOurs();
        IndexTwin(database_.Twin());
        select_.emplace(database_.Twin(), "SELECT rowid FROM words WHERE words MATCH ?");
        for (int i = 0; i < kQueries; ++i) {
            // As 37 and 200 have no common factor, each step also occurs exactly once as the
            // second word: 1 pairs with 37, and 6 with 222 % 200 = 22. At 0, 50, 100 and 150 a
            // word is paired with itself.
            keywords_.push_back(WordAt(i) + ' ' + WordAt(i * 37 % kQueries));
            // The twin lacks the names of the addresses.
            Require(Search({keywords_.back(), false}).Contains(Select(*select_, keywords_.back())));
        }
    }

    void Ours() override
    {
        for (const std::string& keyword : keywords_)
            Search({keyword, false});
    }

    void Reference() override
    {
        for (const std::string& keyword : keywords_)
            Select(*select_, keyword);
    }

private:
    static constexpr int kQueries = 200;

    /// Nobody searches for the words that are in nearly every entry.
    static constexpr double kLowestRank = 50;

    static std::string WordAt(int step)
    {
        // The ranks grow by a constant factor: step 0 gives rank 50, and step 100 the geometric
        // mean of 50 and kVocabularySize.
        const double rank = kLowestRank * std::pow(kVocabularySize / kLowestRank, step / double{kQueries});
        return SampleWord(static_cast<int>(rank));
    }

    TSampleDatabase database_;
    // Filled only once IndexTwin has made the table, since preparing the query without it would
    // fail. Declared after database_, it is finalized first.
    std::optional<TStatement> select_;
    std::vector<std::string> keywords_;
};

/// The beginning of a word, with nothing indexed.
class TScanBench : public TComparison {
public:
    void Ours() override { Require(!Search({word_}).IsEmpty()); }
    void Reference() override { Require(!Select(select_, '%' + word_ + '%').IsEmpty()); }

private:
    const std::string word_ = SampleWord(500);
    TSampleDatabase database_;
    TStatement select_{database_.Twin(), "SELECT id FROM entries WHERE text LIKE ?"};
};

// Each round gets a fresh database, because indexing changes it and the twin's table can be
// created only once.
class TIndexBench : public TComparison {
public:
    void BeforeRound() override { database_.emplace(); }
    void Ours() override { IndexOurs(); }
    void Reference() override { IndexTwin(database_->Twin()); }
    int Rounds() const override { return 3; }

private:
    std::optional<TSampleDatabase> database_;
};

const TBenchmark kSearch = TBenchmark::Of<TSearchBench>("search", 2);
const TBenchmark kScan = TBenchmark::Of<TScanBench>("scan", 2);
const TBenchmark kIndex = TBenchmark::Of<TIndexBench>("index", 50);

}  // namespace
}  // namespace qv
