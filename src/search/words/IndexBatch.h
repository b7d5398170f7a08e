#pragma once

#include "search/words/QueuedEntry.h"
#include "search/words/WordIndex.h"

#include <functional>
#include <unordered_map>

namespace qv {

enum class BatchOutcome { Done, Interrupted, Failed };

/// Takes many queued entries one step further, and writes each word's set once for all of them.
///
/// One rule makes it safe to stop anywhere: the old list of a queued entry names every word that the index
/// may hold for it. An entry that has lost words has those taken out, and its list shortened afterwards. Any
/// other has its words put on the list first, then into the index, and then it leaves the queue.
///
/// An entry is locked only while it is read or written, so others can edit or delete it in between. One that
/// they have locked, or whose words they have changed, stays in the queue.
class TIndexBatch {
public:
    /// Gets the number of entries completed so far. False interrupts.
    using MayGoOn = std::function<bool(int completed)>;

    TIndexBatch(TDatabaseSession& session, TWordIndex& index, MayGoOn mayGoOn);

    /// Once only. A failure is reported.
    BatchOutcome Run(std::span<const RecordId> entries);

    /// How many of the entries, from the first on, it had room for.
    std::ptrdiff_t Taken() const { return taken_; }
    int Completed() const { return completed_; }

    /// Their lost words are out. It takes another batch to put their new ones in.
    const std::vector<RecordId>& HalfDone() const { return halfDone_; }

private:
    struct Item {
        RecordId record = 0;
        Bytes words;
        bool losesWords = false;
    };

    bool Gather(std::span<const RecordId> entries);
    bool GatherEntry(RecordId record);
    bool WritePostings();
    bool WriteWord(std::string_view word, const WordPostings& postings);
    bool Settle();
    bool SettleEntry(const Item& item);

    bool DeleteSpentLists();
    bool Interrupted();

    TDatabaseSession& session_;
    TWordIndex& index_;
    MayGoOn mayGoOn_;

    std::vector<Item> items_;
    std::unordered_map<std::string, WordPostings> postings_;
    std::vector<RecordId> spentLists_;
    std::size_t listBytes_ = 0;
    std::ptrdiff_t taken_ = 0;
    int completed_ = 0;
    std::vector<RecordId> halfDone_;
    bool interrupted_ = false;
};

}  // namespace qv
