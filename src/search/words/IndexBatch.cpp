#include "search/words/IndexBatch.h"

#include "entries/words/WordList.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"

#include <algorithm>
#include <map>

namespace qv {
namespace {

/// Bounds the memory of a batch of very long entries.
constexpr std::size_t kMaxListBytes = 8 * 1024 * 1024;

constexpr std::size_t kListsPerDeletion = 64;

namespace location {
constexpr int kReadEntry = 439;
constexpr int kCompleteEntry = 491;
constexpr int kReadOldList = 743;
constexpr int kChangeWord = 1059;
constexpr int kWriteOldList = 1167;
}  // namespace location

Failure Report(int location)
{
    return ErrorCode == Error::OutOfMemory ? Failure{}
                                           : ReportFailure(kInternalError, location, Module::Indexing);
}

/// Each stage counts on the one before being on the disk.
bool Flushed(const std::function<bool()>& stage)
{
    TBatchWrite batch;
    const bool done = stage();
    return batch.Commit() && done;
}

/// An entry's new block must get to the disk before the index entry that points to it, and that before its
/// old block is marked as free.
bool FlushMovedEntries(const TDatabase& database)
{
    const TScopedValue atOnce(gBatchWrite, false);
    return gFileTable.Commit(database.StoreFile(Store::Main)) &&
           gFileTable.Commit(database.Descriptor(Mapper::Entry).file);
}

}  // namespace

TIndexBatch::TIndexBatch(TDatabaseSession& session, TWordIndex& index, MayGoOn mayGoOn)
    : session_(session), index_(index), mayGoOn_(std::move(mayGoOn))
{
}

BatchOutcome TIndexBatch::Run(std::span<const RecordId> entries)
{
    const bool succeeded = Flushed([&] { return Gather(entries); }) &&
                           Flushed([&] { return WritePostings(); }) && Flushed([&] { return Settle(); }) &&
                           Flushed([&] { return DeleteSpentLists(); });
    if (!succeeded)
        return BatchOutcome::Failed;
    return interrupted_ ? BatchOutcome::Interrupted : BatchOutcome::Done;
}

bool TIndexBatch::Gather(std::span<const RecordId> entries)
{
    for (const RecordId record : entries) {
        if (listBytes_ > kMaxListBytes || Interrupted())
            break;
        if (!GatherEntry(record))
            return false;
        ++taken_;
    }
    return true;
}

bool TIndexBatch::GatherEntry(RecordId record)
{
    TQueuedEntry entry(session_, record, spentLists_);
    if (!entry)
        return entry.IsOutOfReach() || Report(location::kReadEntry);
    const auto oldList = entry.ReadOldList();
    if (!oldList)
        return Report(location::kReadOldList);

    Item& item = items_.emplace_back(Item{record, entry.Words()});
    listBytes_ += oldList->size() + item.words.size();
    const auto words = SplitWords(AsText(item.words));
    std::vector<std::string_view> lost;
    std::ranges::set_difference(SplitWords(AsText(*oldList)), words, std::back_inserter(lost));

    item.losesWords = !lost.empty();
    for (const std::string_view word : lost)
        postings_[std::string(word)].removed.push_back(record);
    if (item.losesWords)
        return true;

    // Words on the old list are put in too: an earlier run may have stopped before it got to them.
    for (const std::string_view word : words)
        postings_[std::string(word)].added.push_back(record);
    return item.words == *oldList || entry.ReplaceOldList(item.words) || Report(location::kWriteOldList);
}

bool TIndexBatch::WritePostings()
{
    // In the order of the words, so that each page of the index is read once.
    std::map<std::string_view, const WordPostings*> sorted;
    for (const auto& [word, postings] : postings_)
        sorted.emplace(word, &postings);
    for (auto word = sorted.begin(); word != sorted.end() && !Interrupted(); ++word)
        if (!WriteWord(word->first, *word->second))
            return false;
    return true;
}

bool TIndexBatch::WriteWord(std::string_view word, const WordPostings& postings)
{
    if (index_.ChangeEntries(word, postings))
        return true;
    Report(location::kChangeWord);
    const TKeepError cause;
    const RecordId first = (postings.added.empty() ? postings.removed : postings.added).front();
    if (TQueuedEntry entry(session_, first, spentLists_); entry)
        entry.MarkAsFailed();
    return false;
}

bool TIndexBatch::Settle()
{
    bool succeeded = true;
    for (auto item = items_.begin(); succeeded && item != items_.end() && !Interrupted(); ++item)
        succeeded = SettleEntry(*item);
    return (completed_ == 0 || FlushMovedEntries(session_.engine)) && succeeded;
}

bool TIndexBatch::SettleEntry(const Item& item)
{
    TQueuedEntry entry(session_, item.record, spentLists_);
    if (!entry)
        return entry.IsOutOfReach() || Report(location::kReadEntry);

    if (item.losesWords && !item.words.empty()) {
        halfDone_.push_back(item.record);
        return entry.ReplaceOldList(item.words) || Report(location::kWriteOldList);
    }
    if (entry.Words() != item.words)
        return true;
    if (!entry.Complete())
        return Report(location::kCompleteEntry);
    ++completed_;
    return true;
}

// Last of all, when no header on the disk names them. After a failure or a crash they lie unused until the
// queue is empty.
bool TIndexBatch::DeleteSpentLists()
{
    // Neighbours are freed together, and merge.
    std::ranges::sort(spentLists_);
    for (std::span<const RecordId> rest = spentLists_; !rest.empty();) {
        const auto some = rest.first(std::min(kListsPerDeletion, rest.size()));
        if (!DeleteWordLists(session_.engine, some))
            return false;
        rest = rest.subspan(some.size());
    }
    return true;
}

bool TIndexBatch::Interrupted()
{
    interrupted_ = interrupted_ || !mayGoOn_(completed_);
    return interrupted_;
}

}  // namespace qv
