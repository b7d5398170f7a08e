/*
 * Pins down how record numbers are handed out: a deleted number is reused first, otherwise the
 * next one of a batch is taken, and a new batch is appended to the mapper file when none is left.
 * The tests call AllocateRecord and then inspect the mapper by raw offsets, or patch its header to
 * stage a full or damaged file. The header offsets used are 4 for the count of numbers, 8 and 12
 * for the first deleted number and how many there are, and 16 for the limit.
 */
#include "EngineTest.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;

class Allocating : public TEngineTest {
protected:
    std::optional<RecordId> NewEntry() { return AllocateRecord(database_, RecordTypeCode::Entry); }
};

TEST_F(Allocating, NumbersComeInBatchesThatKeepTheirUnit)
{
    const struct {
        RecordTypeCode type;
        Allocation allocation;
        const char* mapper;
        RecordId first;
        RecordId batch;
        // The last two bytes of an index slot. Entries and flagged word bitmaps do not keep the
        // requested 9, while the other two types store their unit as given.
        Bytes flagAndUnit;
    } cases[] = {
        {RecordTypeCode::Entry, {.unit = 9}, ".EMP", 1, 1024, {0, 0}},
        {RecordTypeCode::WordBitmap, {.unit = 9, .flagged = true}, ".WMP", 2, 64, {1, 1}},
        {RecordTypeCode::NewWordList, {.unit = 10}, ".LMP", 1, 6, {0, 10}},
        {kScratch, {.unit = 3}, ".MMP", 58, 1, {0, 3}},
    };
    for (const auto& [type, allocation, mapper, first, batch, flagAndUnit] : cases) {
        SCOPED_TRACE(mapper);
        ASSERT_EQ(AllocateRecord(database_, type, allocation), first);
        // The rest of the batch is asked for without a unit and must not grow the file. For
        // entries the size stays 30 + 8 * 1024 = 8222 bytes.
        for (RecordId next = first + 1; next < first + batch; ++next)
            ASSERT_EQ(AllocateRecord(database_, type), next);
        EXPECT_EQ(SizeOf(mapper), IndexAt(first + batch));
        EXPECT_EQ(BytesAt(mapper, IndexAt(first + batch) - 2, 2), flagAndUnit);

        // The unit influences the batch: with 200 the file grows by a single slot, except for
        // entries, which get 1024 again.
        EXPECT_EQ(AllocateRecord(database_, type, {.unit = 200}), first + batch);
        EXPECT_EQ(SizeOf(mapper), IndexAt(first + batch + (type == RecordTypeCode::Entry ? 1024 : 1)));
    }
}

TEST_F(Allocating, DeletedNumbersComeBackLatestFirst)
{
    for (int i = 0; i < 3; ++i)
        Add(Pattern(10));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, 58));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, 60));
    // Deleted numbers form a chain: the slot of 60 links to 58, and the header names 60 as the
    // first of 2. Allocation follows it from there, and only then takes the new number 61.
    EXPECT_THAT(BytesAt(".MMP", IndexAt(60), 8), ElementsAre(58, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF));
    EXPECT_THAT(BytesAt(".MMP", 8, 8), ElementsAre(60, 0, 0, 0, 2, 0, 0, 0));

    for (const RecordId expected : {60, 58, 61})
        EXPECT_EQ(AllocateRecord(database_, kScratch, {.unit = 5}), expected);
    EXPECT_THAT(BytesAt(".MMP", IndexAt(60), 8), ElementsAre(0, 0, 0, 0, 0, 0, 0, 5));
    EXPECT_TRUE(IsFileSetSound(path_));
}

TEST_F(Allocating, TheLastEntryNumberIsTheLastBitOfABitmap)
{
    std::filesystem::resize_file(path_ + ".EMP", IndexAt(65486));
    Patch(".EMP", 4, Long(65485));
    EXPECT_EQ(NewEntry(), 65486);
    EXPECT_EQ(NewEntry(), 65487);
    // The limit cuts the batch from 1024 numbers to three, 65486 to 65488. The last is counted in
    // the header but is not handed out.
    EXPECT_EQ(NumberAt(".EMP", 4), 65488U);
    EXPECT_FALSE(NewEntry());
    EXPECT_EQ(ErrorCode, Error::RecordNotFound);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Maximum number of entries reached."));
    ExpectRefusal(
        Error::RecordNotFound,
        [&] { return AllocateRecord(database_, RecordTypeCode::Entry, {.report = false}).has_value(); }, 0);

    ASSERT_TRUE(TestEntry("last", Queued::Yes).WriteAs(database_, 65487));
    EXPECT_EQ(GetQueueHead(database_), 65487);
    EXPECT_EQ(CountQueuedEntries(database_), 1);

    ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, 65487));
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Entry, 65488));
    // 65488 was deleted last and would come first in the chain, yet it is passed over.
    EXPECT_EQ(NewEntry(), 65487);
}

TEST_F(Allocating, ABatchIgnoresWhatACrashLeftAtTheEnd)
{
    // Thirteen bytes are more than one slot and no whole number of slots. The batch must start
    // where the header's count puts it, at 30, and overwrite them, not follow them.
    Patch(".EMP", 30, Bytes(13, 0xEE));
    EXPECT_EQ(NewEntry(), 1);
    EXPECT_EQ(BytesAt(".EMP", 30, 8192), Bytes(8192));
    EXPECT_EQ(SizeOf(".EMP"), 30U + 8192);
}

TEST_F(Allocating, ALiveNumberIsNeverHandedOut)
{
    const RecordId live = AddEntry({"live", Queued::No});
    // Offset 20 now points at a live number, which allocation steps over. The same number at the
    // head of the deleted chain is treated as corruption instead.
    Patch(".EMP", 20, Long(1));
    EXPECT_EQ(NewEntry(), live + 1);

    Patch(".EMP", 8, Long(1));
    ExpectRefusal(Error::FileCorrupted, [&] { return NewEntry().has_value(); });
}

TEST_F(Allocating, RefusesWhatCannotBeRight)
{
    const auto allocate = [&](int type, std::uint8_t unit) {
        return
            [=, this] { return AllocateRecord(database_, RecordTypeCode(type), {.unit = unit}).has_value(); };
    };
    ExpectRefusal(Error::InternalCorruption, allocate(999, 1));
    ExpectRefusal(Error::InternalCorruption, allocate(5000, 1));
    ExpectRefusal(Error::InternalCorruption, allocate(2998, 0));
    // The file already holds 57 numbers, so a limit of 57 makes it full.
    Patch(".MMP", 16, Long(57));
    ExpectRefusal(Error::RecordNotFound, allocate(2998, 1));
    Patch(".LMP", 4, Long(0x7FFFFFFF));
    ExpectRefusal(Error::FileCorrupted, allocate(4001, 1));
    // Ten is within the limit, but the file has no slots behind its header, so reading fails. The
    // huge count before it was refused for exceeding the limit.
    Patch(".LMP", 4, Long(10));
    ExpectRefusal(Error::ReadFailed, allocate(4001, 1));
}

}  // namespace
}  // namespace qv
