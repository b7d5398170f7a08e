/*
 * Checks the word index against a plain map and against the exact bytes of its files. Add puts a
 * change into both the index and model_, and ExpectModel reads the model's words back through a
 * search. The fault tests make a chosen write fail or end the process, raise its number until the
 * change finishes unharmed, and then check what is left; for splits, ExpectToCarryOn forces
 * further ones on top. A session has one index open at a time, so writers are closed before
 * ExpectModel opens its own.
 */
#include "search/words/WordIndex.h"

#include "platform/Faults.h"
#include "storage/Scoped.h"
#include "storage/Text.h"
#include "storage/storfmgr/Records.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <filesystem>
#include <map>
#include <numeric>
#include <random>

namespace qv {
namespace {

using testing::ElementsAre;
using Model = std::map<std::string, TEntryBitmap>;

/// 27 of these fill a page, and all share one key.
std::string LongWord(int number)
{
    // Gives 70 characters. On a page a word takes 4 bytes in front, its text and a closing zero,
    // here 75 in all. With the 4 bytes of the page head, 27 words need 4 + 27 * 75 = 2029 of 2048
    // bytes, and 28 would need 2104.
    return std::string(66, 'w') + Printf("%04d", number);
}

class WordIndex : public TSandbox {
protected:
    void SetUp() override { Create(); }

    void Create()
    {
        CloseDatabaseFiles(session_.engine);
        // A new name for each call, so that nothing of an earlier database, such as one a killed
        // process left behind, is used again.
        path_ = Path(Printf("DB%d", ++databases_));
        ASSERT_TRUE(CreateDatabaseFiles(session_.engine, path_) && OpenDatabaseFiles(session_.engine, path_));
        ASSERT_TRUE(WordIndexCreate(session_.engine));
        model_.clear();
    }

    void Add(TWordIndex& index, const std::string& word, RecordId entry)
    {
        ASSERT_TRUE(index.ChangeEntries(word, {.added = {entry}})) << word;
        model_[word].Add(entry);
    }

    /// With the words numbered first, first + step and so on, each in the entry of its number.
    void AddLongWords(int first, int count, int step)
    {
        TWordIndex index(session_, WordIndexMode::Indexer);
        for (int i = 0; i < count; ++i)
            Add(index, LongWord(first + i * step), first + i * step);
    }

    void ExpectModel(std::initializer_list<std::string> beginnings = {})
    {
        TWordIndex index(session_, WordIndexMode::Search);
        ASSERT_TRUE(index);
        // A word whose last entry was removed stays in the model with an empty set, and must then
        // be looked up as empty.
        for (const auto& [word, entries] : model_)
            ASSERT_TRUE(index.Lookup(word, WordMatch::WholeWord) == entries) << word;
        for (const std::string& beginning : beginnings) {
            TEntryBitmap expected;
            for (const auto& [word, entries] : model_) {
                if (word.starts_with(beginning))
                    expected |= entries;
            }
            EXPECT_TRUE(index.Lookup(beginning, WordMatch::Beginning) == expected) << beginning;
        }
    }

    Bytes Directory()
    {
        return *ReadRecord(session_.engine, Mapper::Word, kWordDirectoryRecord, LockType::Read);
    }
    std::string PagesPath() const { return path_ + ".BKT"; }

    std::vector<int> WordsOnEachPage() const
    {
        const Bytes pages = ReadFile(PagesPath());
        std::vector<int> counts;
        for (std::size_t page = 0; page < pages.size(); page += 2048)
            counts.push_back(pages[page + 3]);
        return counts;
    }

    /// Has another workstation make a change and be killed before the n-th write. False when there were
    /// fewer.
    bool IsKilledAt(int write, const std::function<bool(TWordIndex&)>& change) const
    {
        TChildProcess indexer([&] {
            TDatabaseSession other;
            if (!OpenDatabaseFiles(other.engine, path_))
                return false;
            // Opened before the fault is armed, so that the count starts with the change itself.
            TWordIndex index(other, WordIndexMode::Indexer);
            InjectWriteFault(write, WriteFault::EndProcess);
            return change(index);
        });
        const auto outcome = indexer.Wait();
        EXPECT_THAT(outcome,
                    testing::AnyOf(TChildProcess::Outcome::Killed, TChildProcess::Outcome::Succeeded));
        return outcome == TChildProcess::Outcome::Killed;
    }

    /// The leftovers of a split that was cut short must mislead no later lookup, change or split.
    void ExpectToCarryOn()
    {
        ExpectModel();
        {
            TWordIndex index(session_, WordIndexMode::Indexer);
            ASSERT_TRUE(index.ChangeEntries(LongWord(150), {.added = {999}}) &&
                        index.ChangeEntries(LongWord(150), {.removed = {999}}));
        }
        // This beginning ends in "01" and covers words 100 to 190. A wider one such as "w" would
        // also meet word 15, which the interrupted change may or may not have stored.
        ExpectModel({LongWord(150).substr(0, 68)});
        // Settles word 15, then puts 272, 262 and so on down to 2, and 3, 13 and so on up to 273,
        // between the words already there. These 57 words make the pages split again, filled from
        // either end.
        AddLongWords(15, 1, 0);
        AddLongWords(272, 28, -10);
        AddLongWords(3, 28, 10);
        ExpectModel({"w", LongWord(130).substr(0, 69), LongWord(200).substr(0, 68)});
        const auto counts = WordsOnEachPage();
        // A word stored twice, or still counted on a page it has left, would make the sum too
        // high.
        EXPECT_EQ(std::reduce(counts.begin(), counts.end()), std::ssize(model_));
    }

    TDatabaseSession session_;
    std::string path_;
    int databases_ = 0;
    Model model_;
};

TEST_F(WordIndex, StoresItsWordsInOrder)
{
    EXPECT_THAT(Directory(), ElementsAre(0xFF, 0xFF, 0, 0));
    TWordIndex index(session_, WordIndexMode::Indexer);
    EXPECT_TRUE(index.Lookup("te", WordMatch::WholeWord) == TEntryBitmap{});
    EXPECT_TRUE(index.Lookup("te", WordMatch::Beginning) == TEntryBitmap{});
    Add(index, "text", 1);
    Add(index, "a", kMaxEntryId);

    // After a head of four bytes, which includes the number of pages, each page has five: two for
    // its number and three for its key, padded with zeros.
    EXPECT_THAT(Directory(), ElementsAre(0xFF, 0xFF, 1, 0, 0, 0, 'a', 0, 0));
    // The head says that the last word starts at 10 and takes 9 bytes, and that there are 2 words.
    // "a" comes before "text" although it was added later.
    Bytes page{10, 0, 9, 2, 3, 0, 0, 0, 'a', 0, 2, 0, 0, 0, 't', 'e', 'x', 't', 0};
    page.resize(2048);
    EXPECT_EQ(ReadFile(PagesPath()), page);
}

TEST_F(WordIndex, SplitsAPageThatRunsOutOfBytesOrOfItsCount)
{
    AddLongWords(1, 28, 1);
    EXPECT_THAT(WordsOnEachPage(), ElementsAre(13, 15));
    EXPECT_THAT(Directory(), ElementsAre(0xFF, 0xFF, 2, 0, 0, 0x40, 'w', 'w', 'w', 1, 0x80, 'w', 'w', 'w'));

    Create();
    {
        TWordIndex index(session_, WordIndexMode::Indexer);
        // Bytes are not the limit here, as 256 words of two letters take 4 + 256 * 7 = 1796. The
        // count is: it has one byte, which ends at 255.
        for (int i = 0; i < 256; ++i)
            Add(index, Printf("%02x", i), i + 1);
    }
    EXPECT_THAT(WordsOnEachPage(), ElementsAre(127, 129));
    ExpectModel();
}

TEST_F(WordIndex, AgreesWithAModel)
{
    std::mt19937 random(7);
    for (int round = 0; round < 10; ++round) {
        TWordIndex index(session_, WordIndexMode::Indexer);
        for (int i = 0; i < 500; ++i) {
            std::string word(1 + random() % 7, ' ');
            // "a" is drawn twice as often as the others, which gives many shared beginnings, and
            // 0xFF shows whether bytes are compared as unsigned.
            for (char& c : word)
                c = "aab\xFF"[random() % 4];
            if (word.size() > 4)
                word.append(40, 'z');
            const auto entry = static_cast<RecordId>(1 + random() % 20 * 3000);
            if (random() % 4 != 0) {
                Add(index, word, entry);
            } else {
                ASSERT_TRUE(index.ChangeEntries(word, {.removed = {entry}}));
                model_[word].Remove(entry);
            }
        }
    }
    EXPECT_GT(WordsOnEachPage().size(), 20U);

    // With one entry for each word, a beginning that misses a single word shows.
    {
        TWordIndex index(session_, WordIndexMode::Indexer);
        RecordId entry = 60'000;
        for (const auto& [word, entries] : model_)
            Add(index, word, ++entry);
    }
    ExpectModel(
        {"0", "a", "aa", "aaa", "aaaa", "aaab", "ab", "abba", "b", "ba\xFF", "c", "\xFF", "\xFF\xFF\xFF"});
}

TEST_F(WordIndex, LosesNoWordWhenKilledAtAnyWriteOfASplit)
{
    int write = 0;
    for (bool killed = true; killed;) {
        SCOPED_TRACE(++write);
        Create();
        // Words 10 to 270 fill one page, so adding 15 has to split it. The loop ends with the
        // first child that gets through.
        AddLongWords(10, 27, 10);
        killed = IsKilledAt(
            write, [](TWordIndex& index) { return index.ChangeEntries(LongWord(15), {.added = {15}}); });
        ExpectToCarryOn();
    }
    EXPECT_GT(write, 5);
}

TEST_F(WordIndex, LosesNoEntryWhenKilledAtAnyWriteOfASetThatShrinksAndGrows)
{
    int write = 0;
    for (bool killed = true; killed;) {
        SCOPED_TRACE(++write);
        Create();
        {
            // One entry fewer and this set fits a smaller block, for which the only space is its own.
            TWordIndex index(session_, WordIndexMode::Indexer);
            for (RecordId entry = 100; entry <= 1100; entry += 100)
                Add(index, "word", entry);
            for (const char* filler : {"a", "b", "c", "d", "e"})
                Add(index, filler, 1);
        }
        killed = IsKilledAt(write, [](TWordIndex& index) {
            return index.ChangeEntries("word", {.removed = {1100}}) &&
                   index.ChangeEntries("word", {.added = {1100}});
        });
        // The child may have died with entry 1100 in the set or out of it, so it is added again.
        // The other ten must be there without help.
        ASSERT_TRUE(TWordIndex(session_, WordIndexMode::Indexer).ChangeEntries("word", {.added = {1100}}));
        ExpectModel();
    }
    EXPECT_GT(write, 5);
}

TEST_F(WordIndex, LosesNoWordWhenAnyWriteOfASplitFails)
{
    for (const WriteFault fault : {WriteFault::FailOnce, WriteFault::TearOnce, WriteFault::DiskFull}) {
        for (int write = 1;; ++write) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(fault) << " at " << write);
            Create();
            AddLongWords(10, 27, 10);
            TWordIndex index(session_, WordIndexMode::Indexer);
            InjectWriteFault(write, fault);
            const bool added = index.ChangeEntries(LongWord(15), {.added = {15}});
            const bool struck = ClearWriteFault();
            EXPECT_NE(added, struck);
            // The same object goes on after the failure, so what it keeps in memory must still fit
            // the files. Word 15 stays out of the model, as its change may have failed.
            Add(index, LongWord(16), 16);
            index.Close();
            ExpectToCarryOn();
            if (!struck)
                break;
        }
    }
    EXPECT_THAT(user_.TakeTexts(),
                testing::IsSupersetOf(
                    {testing::HasSubstr("Disk Full.  Unable to complete"), testing::HasSubstr("841-5-102")}));
}

TEST_F(WordIndex, RefusesAPageMoreThanTheDirectoryHolds)
{
    AddLongWords(1, 27, 1);
    // The full page comes last, behind pages that are never read.
    WordDirectory directory;
    // The directory has to be sorted by key, so the filler pages take "a" and page 0 follows with
    // "www". Together they reach the limit of 6511 pages, or 4 + 5 * 6511 bytes.
    for (std::size_t page = 1; page < kMaxWordPages; ++page)
        directory.emplace_back(page, 0, "a");
    directory.emplace_back(0, 0, "www");
    ASSERT_TRUE(WriteWordDirectory(session_.engine, directory));

    EXPECT_FALSE(TWordIndex(session_, WordIndexMode::Indexer).ChangeEntries(LongWord(28), {.added = {28}}));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    EXPECT_EQ(Directory().size(), 4 + 5 * 6511U);
    ExpectModel();
}

TEST_F(WordIndex, TakesABadPageAsDamage)
{
    // The page holds "a" at 4 and "b" at 10.
    const std::pair<std::size_t, Bytes> damages[] = {
        {0, {0xFF, 0x7F}}, {2, {200}}, {3, {1}}, {3, {255}}, {4, {1}}, {14, {'a'}}, {9, Bytes(2039, 'x')},
    };
    for (const auto& [offset, bytes] : damages) {
        Create();
        {
            TWordIndex index(session_, WordIndexMode::Indexer);
            Add(index, "a", 1);
            Add(index, "b", 2);
        }
        PatchFile(PagesPath(), offset, bytes);
        EXPECT_FALSE(TWordIndex(session_, WordIndexMode::Indexer).ChangeEntries("a", {.added = {3}}))
            << offset;
        EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::FileCorrupted) << offset;
    }
}

TEST_F(WordIndex, DoesNotOpenOnABadDirectory)
{
    // In turn: no page count, a count of 2 with one page listed, page 1 listed where the count is
    // 1, page 0 listed twice, and keys out of order. A wrong length gives ReadFailed, wrong
    // contents give FileCorrupted.
    const std::pair<Bytes, Error> cases[] = {
        {{0xFF, 0xFF}, Error::ReadFailed},
        {{0xFF, 0xFF, 2, 0, 0, 0, 'a', 0, 0}, Error::ReadFailed},
        {{0xFF, 0xFF, 1, 0, 1, 0, 'a', 0, 0}, Error::FileCorrupted},
        {{0xFF, 0xFF, 2, 0, 0, 0, 'a', 0, 0, 0, 0, 'b', 0, 0}, Error::FileCorrupted},
        {{0xFF, 0xFF, 2, 0, 0, 0, 'b', 0, 0, 1, 0, 'a', 0, 0}, Error::FileCorrupted},
    };
    for (const auto& [bytes, error] : cases) {
        ASSERT_TRUE(WriteRecord(session_.engine, kWordDirectoryRecord, RecordTypeCode::WordDirectory, bytes));
        const TWordIndex index(session_, WordIndexMode::Search);
        EXPECT_FALSE(index);
        EXPECT_EQ(ErrorCode, error);
        // A failed open must let go of the directory even while the object still exists.
        EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Word, kWordDirectoryRecord), LockType::None);
    }
}

TEST_F(WordIndex, OnlyTheIndexerCreatesOrChangesIt)
{
    std::filesystem::remove(PagesPath());
    EXPECT_FALSE(TWordIndex(session_, WordIndexMode::Search));
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    AddLongWords(1, 1, 0);

    TWordIndex search(session_, WordIndexMode::Search);
    EXPECT_FALSE(search.ChangeEntries("word", {.added = {1}}));
    EXPECT_FALSE(TWordIndex(session_, WordIndexMode::Search));
    EXPECT_EQ(ErrorCode, Error::InternalCorruption);
    // The refused second open must leave the lock of the first one in place.
    EXPECT_EQ(GetRecordLockState(session_.engine, Mapper::Word, kWordDirectoryRecord), LockType::Read);
}

TEST_F(WordIndex, ASearchAsksAnIndexerToStopAndThenKeepsItOut)
{
    TChildProcess indexer([&](const TProcessLink& parent) {
        TDatabaseSession other;
        // Makes the child's last attempt to open fail straight away on the search's lock instead
        // of waiting for it.
        const TScopedValue impatient(gLockMode, LockMode::FailAtOnce);
        if (!OpenDatabaseFiles(other.engine, path_))
            return false;
        TWordIndex index(other, WordIndexMode::Indexer);
        parent.Signal();
        // Each notice arrives as a signal. The first search sends one and gives up; the second
        // sends one, is answered with Retry and sends the third, at which the child closes its
        // index.
        const bool ignoredTwoNotices = parent.AwaitSignal() && parent.AwaitSignal();
        const bool stopped = ignoredTwoNotices && parent.AwaitSignal() && index.Close();
        return stopped && parent.AwaitSignal() && !TWordIndex(other, WordIndexMode::Indexer) &&
               ErrorCode == Error::LockFailed;
    });
    struct TRelay : TNetwork {
        void SendQVNetMessage(const EntryNotice& notice) override
        {
            last = notice;
            receiver->Signal();
        }
        const TProcessLink* receiver = nullptr;
        EntryNotice last;
    } network;
    network.receiver = &indexer;
    session_.services.network = &network;
    session_.header.databaseId = 77;
    session_.header.systemId = 88;
    ASSERT_TRUE(indexer.AwaitSignal());

    EXPECT_FALSE(TWordIndex(session_, WordIndexMode::Search));
    EXPECT_EQ(std::exchange(ErrorCode, Error::None), Error::LockFailed);
    EXPECT_EQ(network.last, (EntryNotice{NoticeKind::StopIndexing, ~UserSet{}, {}, 0, {}, 77, 88}));

    user_.answers = {Answer::Retry};
    const TWordIndex search(session_, WordIndexMode::Search);
    EXPECT_TRUE(search);
    EXPECT_EQ(ErrorCode, Error::None);
    EXPECT_EQ(user_.TakeTexts(), std::vector<std::string>(
                                     2, "Cannot search now because another user is indexing this database."));
    // Sent while `search` is still open, so that the child finds itself kept out.
    indexer.Signal();
    EXPECT_TRUE(indexer.Succeeds());
}

}  // namespace
}  // namespace qv
