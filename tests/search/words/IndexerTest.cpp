/*
 * Runs the indexer over a queue of changed entries and checks that no interruption loses a change.
 * QueueEveryKindOfChange builds the starting state, ForEachAttempt replays it with the
 * interruption one write or step later each time, and ExpectToConverge demands right answers at
 * once and a complete index after one more run. texts_ is the model of what each entry should
 * hold, so it has to change together with the database.
 */
#include "WordsFixture.h"
#include "entries/EntryRecord.h"
#include "platform/Faults.h"
#include "search/words/IndexerYield.h"
#include "storage/Text.h"
#include "storage/storfmgr/IndexingQueue.h"
#include "support/ChildProcess.h"
#include "support/FileSetCheck.h"

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Indexer : public TWordsTest {
protected:
    /// Queues an entry of each kind: one that loses and gains words, one that only gains, one that loses all,
    /// a deleted one and a new one.
    void QueueEveryKindOfChange()
    {
        for (const char* text : {"cat dog", "cat", "cat tea", "cat dog memo", "dog"})
            Add(text);
        ASSERT_EQ(Index(), IndexingOutcome::Completed);
        // From here on entry 1 loses "cat" and gains "team", 3 loses both its words, 4 goes, the
        // new entry becomes 6 and 2 gains "may". Entry 5 is left alone, so five entries are
        // queued.
        Edit(3, "");
        Edit(1, "dog team");
        Remove(4);
        Add("tea text");
        Edit(2, "cat may");
    }

    /// Calls `attempt` with 1, 2 and so on, each time on the database as it is now, until it returns false.
    int ForEachAttempt(const std::function<bool(int nth)>& attempt)
    {
        const TFileSetImage files(Path("TEST"));
        const Bytes pages = ReadFile(Path("TEST.BKT"));
        const auto texts = texts_;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            // The last attempt is not undone. A failed expectation ends the loop too, as an
            // attempt that kept returning true would never stop it.
            if (!attempt(nth) || HasFailure())
                return nth;
            files.Restore();
            WriteFile(Path("TEST.BKT"), pages);
            texts_ = texts;
            EXPECT_TRUE(station_.OpenAs("ANN"));
        }
    }

    /// Whatever a run had got to with their words must not outlive them.
    void ChangeTheQueuedEntriesAgain()
    {
        Edit(1, "7");
        Edit(2, "steam");
        Edit(6, "text www");
        Edit(5, "dog 747");
    }

    void ExpectToConverge()
    {
        // Searches come first, while entries may still be queued: answers must not depend on a
        // finished index. A caller that expects messages has to take them beforehand, since the
        // last check wants none.
        EXPECT_TRUE(AnswersLikeThePlainTexts(8));
        EXPECT_EQ(Index(), IndexingOutcome::Completed);
        EXPECT_TRUE(IsCompletelyIndexed());
        EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    }

    EntryHeader HeaderOf(RecordId record)
    {
        return ReadStoredEntry(session_.engine, record, EntryExtent::Header, LockType::Read).value().header;
    }
};

TEST_F(Indexer, LosesNothingWhenKilledAtAnyWrite)
{
    QueueEveryKindOfChange();
    const int writes = ForEachAttempt([&](int write) {
        TChildProcess indexer([&] {
            const bool opened = station_.OpenAs("BOB");
            // Armed after the database is open, so that opening it uses up none of the count.
            InjectWriteFault(write, WriteFault::EndProcess);
            return opened && Index() == IndexingOutcome::Completed;
        });
        const auto outcome = indexer.Wait();
        EXPECT_THAT(outcome,
                    testing::AnyOf(TChildProcess::Outcome::Killed, TChildProcess::Outcome::Succeeded));
        for (const auto& [record, text] : texts_)
            EXPECT_EQ(ReadEntry(record).buffers.text, text);
        // Odd attempts resume with the queue as the killed run left it. Even ones first edit the
        // entries again, along with entry 5, which was not queued.
        if (write % 2 == 0)
            ChangeTheQueuedEntriesAgain();
        ExpectToConverge();
        EXPECT_TRUE(IsFileSetSound(Path("TEST"), Leaks::Allowed));
        return outcome == TChildProcess::Outcome::Killed;
    });
    // The result is the number of the first run that was not killed, so this demands at least 100
    // kills.
    EXPECT_GT(writes, 100);
}

TEST_F(Indexer, ReportsAnyFailedWriteAndEnds)
{
    QueueEveryKindOfChange();
    int marked = 0;
    ForEachAttempt([&](int write) {
        InjectWriteFault(write, WriteFault::FailOnce);
        const IndexingOutcome outcome = Index();
        const bool struck = ClearWriteFault();
        EXPECT_EQ(outcome, struck ? IndexingOutcome::Failed : IndexingOutcome::Completed);
        EXPECT_EQ(user_.TakeTexts().empty(), !struck);
        for (const auto& [record, text] : texts_)
            marked += HeaderOf(record).flagByte.Has(EntryFlag::IndexerFailed) ? 1 : 0;
        ExpectToConverge();
        return struck;
    });
    EXPECT_GT(marked, 0);
}

TEST_F(Indexer, LosesNoChangeThatIsMadeBetweenTwoOfItsSteps)
{
    QueueEveryKindOfChange();
    ForEachAttempt([&](int changeAt) {
        const auto change = [&](int step, int) {
            if (step == changeAt) {
                Remove(1);
                Edit(2, "steam");
                Edit(3, "tea");
                Remove(6);
                Add("747");
            }
            return true;
        };
        TScriptedMonitor monitor(change);
        EXPECT_NE(RunIndexer(session_, monitor), IndexingOutcome::Failed);
        ExpectToConverge();
        // A run that ends before step changeAt never made the change, which means that each step
        // has had its turn.
        return monitor.step >= changeAt;
    });
}

TEST_F(Indexer, LeavesAloneWhatIsBeingEdited)
{
    for (const char* text : {"cat", "dog", "tea"})
        Add(text);
    TChildProcess editor([&](const TProcessLink& parent) {
        const auto slowly = [&](EntryBuffers& entry) {
            parent.Signal();
            entry.text = parent.AwaitSignal() ? "memo" : "";
        };
        return station_.OpenAs("ANN") && ChangeEntry(1, slowly, ChangedText);
    });
    ASSERT_TRUE(editor.AwaitSignal());
    TRecordLock ownEditor(session_.engine, Mapper::Entry, 2, LockType::Modify);

    EXPECT_EQ(Index(), IndexingOutcome::EntriesInUse);
    EXPECT_THAT(ListQueuedEntries(session_.engine).value(), ElementsAre(1, 2));
    // The indexer runs in the very session that holds this lock, and must neither take entry 2 for
    // free nor drop the lock.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Entry, 2), LockType::Modify);
    // Both lists of the third entry are given back, although the files cannot be cleared.
    EXPECT_EQ(session_.engine.Descriptor(Mapper::WordList).header.freeCount, 2);
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));

    ownEditor.Release();
    editor.Signal();
    ASSERT_TRUE(editor.Succeeds());
    // The child made this edit in its own process, so the parent's model has to be told.
    texts_[1] = "memo";
    ExpectToConverge();
}

TEST_F(Indexer, StepsAsideForASearchAndResumes)
{
    QueueEveryKindOfChange();
    TChildProcess searcher([&](const TProcessLink& parent) {
        if (!station_.OpenAs("BOB") || !parent.AwaitSignal())
            return false;
        const TWordIndex index(session_, WordIndexMode::Search);
        parent.Signal();
        return index && parent.AwaitSignal();
    });

    // The search lasts for more than one pause.
    TScriptedMonitor monitor([&](int step, int) {
        // True at step 8 alone. The searcher opens the index at step 9, once the indexer has
        // stepped aside, and holds it until step 40, when all five entries must still be queued.
        gIndexerShouldYield = step == 8;
        if (step == 9) {
            searcher.Signal();
            EXPECT_TRUE(searcher.AwaitSignal());
        } else if (step == 40) {
            EXPECT_EQ(CountQueuedEntries(session_.engine), 5);
            searcher.Signal();
            EXPECT_TRUE(searcher.Succeeds());
        }
        return true;
    });
    EXPECT_EQ(RunIndexer(session_, monitor), IndexingOutcome::Completed);
    EXPECT_EQ(monitor.events, "suspended resumed ");
    EXPECT_TRUE(IsCompletelyIndexed());
}

TEST_F(Indexer, WritesNoWordOfAnUnchangedText)
{
    Add("cat dog");
    ASSERT_EQ(Index(), IndexingOutcome::Completed);
    const Bytes sets = ReadFile(Path("TEST.WST"));
    // The same words in another order, case and punctuation, so the file of word sets must stay
    // the same byte for byte.
    Edit(1, "Dog, cat");
    ExpectToConverge();
    EXPECT_EQ(ReadFile(Path("TEST.WST")), sets);
}

TEST_F(Indexer, ReplacesAllWordsOfTheLongestText)
{
    std::string before;
    std::string after;
    for (int i = 0; i < 1000; ++i) {
        // Each word has 63 characters and a space, so a text is 1000 * 64 = 64,000 long, and the
        // two texts share no word.
        before += Printf("a%062d ", i);
        after += Printf("b%062d ", i);
    }
    Add(before);
    ASSERT_EQ(Index(), IndexingOutcome::Completed);
    Edit(1, after);
    ExpectToConverge();
    EXPECT_THAT(Find("b0 not a0"), ElementsAre(1));
}

TEST_F(Indexer, DeletesAnEntryWithoutListsOnlyIfItHasNoKeys)
{
    constexpr RecordId kNoLists = 130'977;
    EntryBuffers entry = ReadEntry(Add("cat")).buffers;
    entry.header.newWordList = kNoLists;
    ASSERT_TRUE(WriteStoredEntry(session_.engine, 1, entry));
    // Written with the header of entry 1 and differing in its empty text. Entry 1 must survive the
    // run, this one must not.
    const RecordId keyless = AllocateRecord(session_.engine, RecordTypeCode::Entry).value();
    entry.text = "";
    ASSERT_TRUE(WriteStoredEntry(session_.engine, keyless, entry));

    ExpectToConverge();
    EXPECT_FALSE(ReadStoredEntry(session_.engine, keyless, EntryExtent::Header, LockType::Read));
    EXPECT_EQ(ErrorCode, Error::RecordDeleted);
}

TEST_F(Indexer, TakesAnUnterminatedListAsDamage)
{
    QueueEveryKindOfChange();
    ASSERT_TRUE(
        WriteRecord(session_.engine, HeaderOf(1).oldWordList, RecordTypeCode::OldWordList, AsBytes("ca")));
    EXPECT_EQ(Index(), IndexingOutcome::Failed);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("743-117-112")));
    EXPECT_TRUE(AnswersLikeThePlainTexts(20));
}

}  // namespace
}  // namespace qv
