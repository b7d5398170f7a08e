#include "search/words/Indexer.h"

#include "platform/Clock.h"
#include "search/words/IndexBatch.h"
#include "search/words/IndexerYield.h"
#include "storage/Messages.h"
#include "storage/Scoped.h"
#include "storage/storfmgr/IndexingQueue.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

namespace location {
constexpr int kNoIndex = 212;
constexpr int kOpenIndex = 226;
constexpr int kReadQueue = 406;
constexpr int kClearLists = 415;
}  // namespace location

// The larger a batch, the fewer times a word's set is written, but the more is done over when it is
// interrupted. So batches grow while nobody disturbs them.
constexpr std::size_t kSmallestBatch = 16;
constexpr std::size_t kLargestBatch = 16384;
constexpr std::size_t kBatchGrowth = 4;

constexpr auto kSuspension = 500ms;
constexpr auto kPollInterval = 20ms;

IndexingOutcome Report(int location)
{
    if (ErrorCode != Error::OutOfMemory)
        ReportFailure(kInternalError, location, Module::Indexing);
    return IndexingOutcome::Failed;
}

template <class T, class... Arguments>
T WithoutWaiting(Arguments&&... arguments)
{
    const TScopedValue impatient(gLockMode, LockMode::FailAtOnce);
    return T(std::forward<Arguments>(arguments)...);
}

class TIndexer {
public:
    TIndexer(TDatabaseSession& session, TIndexingMonitor& monitor) : session_(session), monitor_(monitor) {}

    IndexingOutcome Run()
    {
        if (!MendQueueChain(session_.engine) || !ListQueue())
            return Report(location::kReadQueue);
        for (;;) {
            if (MayGoOn(0))
                if (const auto outcome = TakeTurn())
                    return *outcome;
            if (mustYield_ && !cancelled_)
                Suspend();
            if (cancelled_)
                return IndexingOutcome::Cancelled;
        }
    }

private:
    bool MayGoOn(int doneInBatch)
    {
        cancelled_ = cancelled_ || !monitor_.Proceed(done_ + doneInBatch, total_);
        mustYield_ |= std::exchange(gIndexerShouldYield, false);
        return !cancelled_ && !mustYield_;
    }

    void Suspend()
    {
        if (!std::exchange(suspended_, true))
            monitor_.Suspended();
        for (auto waited = 0ms; waited < kSuspension && !cancelled_; waited += kPollInterval) {
            Delay(kPollInterval);
            MayGoOn(0);
        }
        mustYield_ = false;
        batchSize_ = kSmallestBatch;
    }

    /// One hold of the word index. Nothing while the run is to go on.
    std::optional<IndexingOutcome> TakeTurn()
    {
        // No other workstation is to wait for a box to be closed.
        gMessageQueue.Defer();
        const TScopeGuard showMessages([] { gMessageQueue.Flush(); });

        auto index = WithoutWaiting<TWordIndex>(session_, WordIndexMode::Indexer);
        if (!index && ErrorCode != Error::LockFailed)
            return Report(ErrorCode == Error::RecordNotFound ? location::kNoIndex : location::kOpenIndex);
        if (!index) {
            ErrorCode = Error::None;
            mustYield_ = true;
            return std::nullopt;
        }
        if (std::exchange(suspended_, false))
            monitor_.Resumed();
        return waiting_.empty() ? EndSweep() : RunBatch(index);
    }

    std::optional<IndexingOutcome> RunBatch(TWordIndex& index)
    {
        TIndexBatch batch(session_, index, [this](int done) { return MayGoOn(done); });
        const BatchOutcome outcome =
            batch.Run(std::span(waiting_).first(std::min(batchSize_, waiting_.size())));
        done_ += batch.Completed();
        if (outcome == BatchOutcome::Failed)
            return IndexingOutcome::Failed;
        if (outcome == BatchOutcome::Done) {
            waiting_.erase(waiting_.begin(), waiting_.begin() + batch.Taken());
            waiting_.insert(waiting_.begin(), batch.HalfDone().begin(), batch.HalfDone().end());
            batchSize_ = std::min(batchSize_ * kBatchGrowth, kLargestBatch);
        }
        return std::nullopt;
    }

    /// What is queued now was in use when its turn came, or has been saved since.
    std::optional<IndexingOutcome> EndSweep()
    {
        const bool gotNowhere = total_ > doneBeforeSweep_ && done_ == doneBeforeSweep_;
        if (!ListQueue())
            return Report(location::kReadQueue);
        if (waiting_.empty())
            return ClearLists() ? IndexingOutcome::Completed : Report(location::kClearLists);
        return gotNowhere ? std::optional(IndexingOutcome::EntriesInUse) : std::nullopt;
    }

    bool ListQueue()
    {
        auto queued = ListQueuedEntries(session_.engine);
        if (!queued)
            return false;
        waiting_ = std::move(*queued);
        doneBeforeSweep_ = done_;
        total_ = done_ + static_cast<int>(waiting_.size());
        return true;
    }

    /// Left to a later run when a save has come between. Savers wait for this lock, so we never do.
    bool ClearLists()
    {
        TDatabase& database = session_.engine;
        const auto noSavers =
            WithoutWaiting<TRecordLock>(database, Mapper::Misc, misc::kIndexerLock, LockType::Write);
        if (!noSavers) {
            ErrorCode = Error::None;
            return true;
        }
        const auto queued = CountQueuedEntries(database);
        return queued && (*queued > 0 || ClearWordListFiles(database));
    }

    TDatabaseSession& session_;
    TIndexingMonitor& monitor_;
    std::vector<RecordId> waiting_;  ///< the rest of this sweep through the queue
    std::size_t batchSize_ = kSmallestBatch;
    int done_ = 0;
    int doneBeforeSweep_ = 0;
    int total_ = 0;
    bool cancelled_ = false;
    bool mustYield_ = false;
    bool suspended_ = false;
};

}  // namespace

IndexingOutcome RunIndexer(TDatabaseSession& session, TIndexingMonitor& monitor)
{
    const TErrorScope scope;
    gIndexerShouldYield = false;
    return TIndexer(session, monitor).Run();
}

}  // namespace qv
