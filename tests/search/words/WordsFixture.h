#pragma once

#include "search/words/Indexer.h"
#include "search/words/WordSearch.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"

#include <map>
#include <random>

namespace qv {

/// Lets a test act, or cancel, between two steps of the indexer.
struct TScriptedMonitor : TIndexingMonitor {
    using Script = std::function<bool(int step, int done)>;

    explicit TScriptedMonitor(Script steps) : script(std::move(steps)) {}
    bool Proceed(int done, int) override { return script(++step, done); }
    void Suspended() override { events += "suspended "; }
    void Resumed() override { events += "resumed "; }

    Script script;
    int step = 0;
    std::string events;
};

/// A database, and beside it the plain texts of its entries.
class TWordsTest : public TNetworkDatabaseTest {
protected:
    RecordId Add(const std::string& text);
    void Edit(RecordId record, const std::string& text);
    void Remove(RecordId record);

    /// From a few dozen words that begin alike, in any case. Now and then there is none.
    std::string RandomText();
    void ChangeAtRandom(int changes);

    IndexingOutcome Index(TScriptedMonitor::Script script = [](int, int) { return true; });

    /// Of the entries that exist; {-1} when the search fails.
    std::vector<int> Find(const std::string& keyword, bool partialWords = true);

    /// Compares random queries with a plain search over the texts, for every number that an entry may have.
    testing::AssertionResult AnswersLikeThePlainTexts(int queries);

    /// Compares each word's set with the texts, and finds nothing left of the queue.
    testing::AssertionResult IsCompletelyIndexed();

    std::map<RecordId, std::string> texts_;
    std::mt19937 random_{1};
};

}  // namespace qv
