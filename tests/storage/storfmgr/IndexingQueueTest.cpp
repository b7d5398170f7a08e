/*
 * Checks the chain of entries waiting in the .UST store: how entries join and leave it, how
 * damaged links are refused or mended, and when the store may be cleared. The fixture queues four
 * entries, and Chain walks their links from the head. The damage tests patch link words at
 * computed offsets, so they rely on entries 1 to 4 still lying in their first blocks.
 */
#include "EngineTest.h"

namespace qv {
namespace {

using testing::ElementsAre;

/// Entries 1 to 4 wait in the queue, in blocks of 96 bytes.
class IndexingQueue : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        for (int i = 0; i < 4; ++i)
            AddEntry({"text", Queued::Yes});
    }

    // The limit of ten ends a walk that runs in a circle, and the comparison with
    // CountQueuedEntries then exposes it. Byte 0 is the low byte of the next link, enough for
    // numbers below 256.
    std::vector<RecordId> Chain()
    {
        EXPECT_TRUE(IsFileSetSound(path_));
        std::vector<RecordId> chain;
        for (RecordId record = GetQueueHead(database_).value(); record != 0 && chain.size() < 10;) {
            chain.push_back(record);
            record = ReadEntryRecord(database_, record, EntryExtent::Header, LockType::Read).value().bytes[0];
        }
        EXPECT_EQ(CountQueuedEntries(database_), std::ssize(chain));
        return chain;
    }

    // Behind the 8 bytes of block header come the next and the previous link, two bytes each. For
    // record 2 that is kFirstBlock + 96 + 8.
    static std::size_t LinksOf(RecordId record)
    {
        return kFirstBlock + 96 * static_cast<std::size_t>(record - 1) + 8;
    }
};

TEST_F(IndexingQueue, EntriesJoinAtTheEndAndLeaveFromAnywhere)
{
    EXPECT_THAT(BytesAt(".UST", 646, 4), ElementsAre(1, 0, 4, 0));
    EXPECT_THAT(BytesAt(".UST", LinksOf(2), 4), ElementsAre(3, 0, 1, 0));
    // Blocks start at multiples of 16, so the low bit of the offset is free to mark an entry that
    // lies in the queue's store.
    EXPECT_EQ(NumberAt(".EMP", IndexAt(1)), kFirstBlock + 1);

    ASSERT_TRUE(TestEntry("text", Queued::No).WriteAs(database_, 2));
    EXPECT_EQ(NumberAt(".EMP", IndexAt(2)), kFirstBlock);
    EXPECT_THAT(Chain(), ElementsAre(1, 3, 4));
    ASSERT_TRUE(TestEntry("text", Queued::Yes).WriteAs(database_, 2));
    EXPECT_THAT(Chain(), ElementsAre(1, 3, 4, 2));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, 1));
    EXPECT_THAT(Chain(), ElementsAre(3, 4, 2));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, 2));
    EXPECT_THAT(Chain(), ElementsAre(3, 4));
}

TEST_F(IndexingQueue, ARewrittenEntryKeepsItsPlace)
{
    // With 400 letters the entry outgrows its 96 bytes and needs another block, yet its place in
    // the chain must not change.
    for (const std::size_t length : {4, 400, 40}) {
        ASSERT_TRUE(TestEntry(std::string(length, 'x'), Queued::Yes).WriteAs(database_, 2));
        EXPECT_THAT(Chain(), ElementsAre(1, 2, 3, 4));
    }

    Bytes header = TestEntry("text", Queued::Yes, 76).fixedPart;
    header[75] = 0x77;
    ASSERT_TRUE(WriteEntryHeader(database_, 3, header));
    EXPECT_THAT(Chain(), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(BytesAt(".UST", LinksOf(3) + 75, 2), ElementsAre(0x77, 0x21));
}

TEST_F(IndexingQueue, BrokenLinksAreNotWrittenThrough)
{
    const auto notQueued = static_cast<std::size_t>(AddEntry({"text", Queued::No}));
    const TFileSetImage intact(path_);
    // Entry 2 starts with next 3 and previous 1. Deleting it and rewriting it as not queued both
    // have to relink these neighbours, so both must check the links first.
    const struct {
        const char* what;
        std::size_t offset;
        std::size_t link;
    } cases[] = {
        {"next lies in the main store", LinksOf(2), notQueued},
        {"next was never written", LinksOf(2), 900},
        {"next is no number", LinksOf(2), 60000},
        {"next is the entry itself", LinksOf(2), 2},
        {"next does not link back", LinksOf(2), 4},
        {"previous does not link back", LinksOf(1), 3},
        {"it takes itself for the first", LinksOf(2) + 2, 0},
        {"it takes itself for the last", LinksOf(2), 0},
    };
    for (const auto& [what, offset, link] : cases) {
        SCOPED_TRACE(what);
        Patch(".UST", offset, Word(link));
        EXPECT_FALSE(IsFileSetSound(path_));
        ExpectRefusal(Error::FileCorrupted, [&] { return DeleteRecord(database_, Mapper::Entry, 2); });
        ExpectRefusal(Error::FileCorrupted, [&] { return TestEntry("", Queued::No).WriteAs(database_, 2); });
        intact.Restore();
    }

    // The last entry must be a queued one without a next link: 0 contradicts the filled queue, 3
    // still links to 4, and notQueued lies in the main store. A patch overwrites the one before,
    // so no restoring is needed.
    for (const std::size_t last : {std::size_t{0}, std::size_t{3}, notQueued}) {
        Patch(".UST", 648, Word(last));
        ExpectRefusal(Error::FileCorrupted, [&] { return TestEntry("", Queued::Yes).WriteAs(database_, 5); });
    }
}

TEST_F(IndexingQueue, ABrokenChainIsMended)
{
    const TFileSetImage intact(path_);
    // Mending keeps the order found from the head and puts entries it did not reach at the end.
    // With 1 linked to 3 the walk gives 1, 3, 4, and 2 follows. With 3 linked to 1 it stops at the
    // repeated entry, and 4 follows.
    const struct {
        std::size_t offset;
        std::size_t link;
        std::vector<RecordId> chain;
    } cases[] = {
        {LinksOf(2) + 2, 0, {1, 2, 3, 4}}, {LinksOf(1), 3, {1, 3, 4, 2}}, {LinksOf(3), 1, {1, 2, 3, 4}},
        {LinksOf(4), 5, {1, 2, 3, 4}},     {646, 2, {2, 3, 4, 1}},        {648, 0, {1, 2, 3, 4}},
    };
    for (const auto& [offset, link, chain] : cases) {
        Patch(".UST", offset, Word(link));
        EXPECT_TRUE(MendQueueChain(database_));
        EXPECT_EQ(Chain(), chain) << offset;
        intact.Restore();
    }

    const long writes = CountFileActivity().writes;
    EXPECT_TRUE(MendQueueChain(database_));
    EXPECT_EQ(CountFileActivity().writes, writes);
}

TEST_F(IndexingQueue, ItsFilesAreClearedOnlyWhenNoEntryLiesInThem)
{
    Add(Pattern(50), RecordTypeCode::NewWordList);
    for (RecordId record = 1; record <= 3; ++record)
        ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, record));

    // With the head at 0 the queue looks empty although entry 4 is still stored there, and
    // clearing would lose it.
    Patch(".UST", 646, Word(0));
    ExpectRefusal(
        Error::FileCorrupted, [&] { return ClearWordListFiles(database_); }, 0);
    Patch(".UST", 646, Word(4));

    // Entry 4 moves to the main store, but the queue's store does not count as empty until it is
    // cleared.
    ASSERT_TRUE(TestEntry("text", Queued::No).WriteAs(database_, 4));
    EXPECT_FALSE(IsQueueStoreEmpty(database_));
    ASSERT_TRUE(ClearWordListFiles(database_));
    EXPECT_TRUE(IsQueueStoreEmpty(database_));

    TDatabase fresh;
    ASSERT_TRUE(CreateDatabaseFiles(fresh, Path("FRESH")));
    for (const char* store : {".UST", ".LST"})
        PatchFile(Path("FRESH") + store, 652, Word(2080));  // the mark of a rewritten header
    for (const char* extension : {".UST", ".LST", ".LMP"})
        EXPECT_EQ(ReadFile(path_ + extension), ReadFile(Path("FRESH") + extension)) << extension;
    EXPECT_EQ(Add(Pattern(5), RecordTypeCode::NewWordList), 1);
}

}  // namespace
}  // namespace qv
