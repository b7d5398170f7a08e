/*
 * Checks how records are written, read, rewritten and deleted, down to the bytes in the mapper
 * files and stores. A mapper's index entry gives the offset and size of a block, and the block's
 * own header holds length, type, record number and unit. The tests call the engine and then
 * compare these bytes, or damage them and expect the engine to refuse. The limits on sizes are
 * tried from both sides, with the largest value that fits and one that no longer does.
 */
#include "EngineTest.h"
#include "storage/storfmgr/RecordBuffer.h"

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using Records = TEngineTest;

TEST_F(Records, AreStoredBehindTheirHeaderAndRotatedByKind)
{
    const Bytes data{0x01, 0x02, 0x83};
    // An index entry holds the offset in four bytes, the size in two, a flag byte and the unit.
    // The bytes 0x90, 2 make 656, the first block. Header and data take 8 + 3 = 11 bytes, rounded
    // up to 16 for unit 1 and to 48 for unit 3. Word lists are stored with their bytes turned one
    // bit to the right, 0x83 as 0xC1.
    const struct {
        RecordTypeCode type;
        Allocation allocation;
        Mapper mapper;
        const char* mapperFile;
        const char* store;
        Bytes index;
        Bytes block;
    } cases[] = {
        {kScratch,
         {.unit = 3},
         Mapper::Misc,
         ".MMP",
         ".STR",
         {0x90, 2, 0, 0, 48, 0, 0, 3},
         {3, 0, 0xB6, 0x0B, 58, 0, 0, 3, 0x01, 0x02, 0x83}},
        {RecordTypeCode::WordBitmap,
         {.flagged = true},
         Mapper::Word,
         ".WMP",
         ".WST",
         {0x90, 2, 0, 0, 16, 0, 1, 1},
         {3, 0, 0xBA, 0x8B, 2, 0, 0, 1, 0x01, 0x02, 0x83}},
        {RecordTypeCode::NewWordList,
         {},
         Mapper::WordList,
         ".LMP",
         ".LST",
         {0x90, 2, 0, 0, 16, 0, 0, 1},
         {3, 0, 0xA1, 0x0F, 1, 0, 0, 1, 0x80, 0x01, 0xC1}},
    };
    // Calls that succeed must leave an older ErrorCode alone.
    ErrorCode = Error::DatabaseInUse;
    for (const auto& [type, allocation, mapper, mapperFile, store, index, block] : cases) {
        const RecordId record = Add(data, type, allocation);
        EXPECT_EQ(BytesAt(mapperFile, IndexAt(record), 8), index);
        EXPECT_EQ(BytesAt(store, kFirstBlock, block.size()), block);
        EXPECT_EQ(SizeOf(store), kFirstBlock + index[4]);

        // A partial write has to turn its bytes as a full one does, or the word list would read
        // back wrong.
        EXPECT_TRUE(WriteRecordPart(database_, record, type, 1, Bytes{0x05}));
        EXPECT_EQ(ReadRecord(database_, mapper, record, LockType::Read), (Bytes{0x01, 0x05, 0x83}));
    }
    EXPECT_EQ(ErrorCode, Error::DatabaseInUse);
}

TEST_F(Records, HaveNumbersOfThreeBytes)
{
    // The mapper is made to look as if 0x012344 records existed, so the next number needs its
    // third byte, stored low byte first.
    std::filesystem::resize_file(path_ + ".WMP", IndexAt(0x012345));
    Patch(".WMP", 4, Long(0x012344));
    const RecordId record = Add(Pattern(5), RecordTypeCode::WordBitmap);
    EXPECT_THAT(BytesAt(".WST", kFirstBlock + 4, 3), ElementsAre(0x45, 0x23, 0x01));
    EXPECT_EQ(ReadRecord(database_, Mapper::Word, record, LockType::None), Pattern(5));
}

TEST_F(Records, AnEntryIsRotatedBehindItsHeaderAndReadInExtents)
{
    TestEntry entry("Seventeen letters\nand more", Queued::No, 300);
    // These bytes belong to the queue links, which the engine fills itself: the 9 is dropped and 0
    // comes back.
    entry.fixedPart[0] = 9;
    const RecordId record = AddEntry(entry);
    entry.fixedPart[0] = 0;

    // 0x147 is 327: 300 bytes of fixed part and 27 of text, one more than its 26 characters.
    EXPECT_THAT(BytesAt(".STR", kFirstBlock, 10), ElementsAre(0x47, 1, 0xE8, 3, 1, 0, 0, 1, 0, 0));
    // Byte 75 ends the header and is stored plain; byte 76 is the first one turned, from 0x42 to
    // 0x21.
    EXPECT_THAT(BytesAt(".STR", kFirstBlock + 8 + 75, 2), ElementsAre(0x42, 0x21));
    // The low ten bits are the length of the fixed part, the upper six the first line in steps of
    // 16 bytes. Its 17 letters need two.
    EXPECT_EQ(NumberAt(".EMP", IndexAt(record) + 6, 2), 300U + (2 << 10));

    const struct {
        EntryExtent extent;
        std::size_t fixedLength;
        std::string_view text;
    } cases[] = {
        {EntryExtent::Header, 76, ""},
        {EntryExtent::FixedPart, 300, ""},
        {EntryExtent::FirstLine, 300, "Seventeen letters"},
        {EntryExtent::Whole, 300, AsText(entry.text)},
    };
    for (const auto& [extent, fixedLength, text] : cases) {
        const auto stored = ReadEntryRecord(database_, record, extent, LockType::Read).value();
        EXPECT_EQ(AsText(stored.FixedPart()), AsText(entry.fixedPart).substr(0, fixedLength));
        EXPECT_EQ(AsText(stored.Text()), text);
    }
}

TEST_F(Records, TheFirstLineFollowsTheText)
{
    const RecordId record = AddEntry({"", Queued::No});
    // The steps cover the first line without its line break, or with the text's ending byte where
    // there is no break. Sixteen letters before a break take one step; without a break they make
    // 17 bytes and take two. An empty text takes one step for its ending byte, and a long line is
    // cut at 32 steps, which is 512 bytes.
    const struct {
        std::string text;
        std::size_t lineLength;
        unsigned steps;
    } cases[] = {
        {"", 0, 1},
        {"\nsecond", 0, 0},
        {"a\nsecond", 1, 1},
        {"sixteen letters.\nx", 16, 1},
        {"sixteen letters.", 16, 2},
        {std::string(600, 'x') + "\n", 512, 32},
    };
    for (const auto& [text, lineLength, steps] : cases) {
        ASSERT_TRUE(TestEntry(text, Queued::No).WriteAs(database_, record));
        EXPECT_EQ(NumberAt(".EMP", IndexAt(record) + 6, 2) >> 10, steps) << text;
        const auto stored =
            ReadEntryRecord(database_, record, EntryExtent::FirstLine, LockType::None).value();
        EXPECT_EQ(AsText(stored.Text()), text.substr(0, lineLength));
    }
}

TEST_F(Records, APartEndsWithTheRecordOrTheBuffer)
{
    const TestEntry entry(AsText(Pattern(5919)), Queued::No);
    const RecordId record = AddEntry(entry);
    const std::string whole = std::string(AsText(entry.fixedPart)).append(AsText(entry.text));

    // The read at 70 runs across byte 76, where the turned bytes begin. With its header the record
    // takes 6008 bytes of a block of 6016, and offsets from 6000 to 6016 read nothing instead of
    // failing.
    const struct {
        std::size_t offset, room, count;
    } cases[] = {{5000, 4000, 1000}, {70, 20, 20}, {0, 7000, 6000}, {6000, 10, 0}, {6016, 10, 0}};
    for (const auto& [offset, room, count] : cases) {
        Bytes buffer(room);
        ASSERT_EQ(ReadRecordPart(database_, Mapper::Entry, record, offset, buffer, LockType::Read), count);
        EXPECT_EQ(AsText(buffer).substr(0, count), whole.substr(std::min(offset, whole.size()), count));
    }
    EXPECT_EQ(ReadRecordLength(database_, Mapper::Entry, record, LockType::Read), 6000U);
    EXPECT_FALSE(ReadRecordPart(database_, Mapper::Entry, record, 6017, {}, LockType::Read));
    EXPECT_EQ(ErrorCode, Error::InternalCorruption);
}

TEST_F(Records, AReadCostsTwoReadsOfFilesAndNeedsRoom)
{
    const RecordId record = Add(Pattern(5000));
    Bytes buffer(5000);
    const long readsBefore = CountFileActivity().reads;
    EXPECT_EQ(ReadRecord(database_, Mapper::Misc, record, buffer, LockType::Read), 5000U);
    // One read is for the index entry and one for the block.
    EXPECT_EQ(CountFileActivity().reads - readsBefore, 2);
    EXPECT_EQ(buffer, Pattern(5000));

    // A buffer one byte short is refused, and the Modify lock asked for must not remain.
    EXPECT_FALSE(ReadRecord(database_, Mapper::Misc, record, ByteSpan(buffer).first(4999), LockType::Modify));
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, record), LockType::None);
}

TEST_F(Records, ThatWereNeverWrittenAreEmptyUnlessTheyAreEntries)
{
    EXPECT_EQ(ReadMisc(misc::kDatabaseHeader), Bytes{});
    // An allocated entry has a number but no contents yet. Reading it is an error, where a Misc
    // record reads as empty, but deleting it must work.
    const RecordId entry = AllocateRecord(database_, RecordTypeCode::Entry).value();
    EXPECT_FALSE(ReadEntryRecord(database_, entry, EntryExtent::Header, LockType::Read));
    EXPECT_EQ(ErrorCode, Error::FileCorrupted);
    EXPECT_TRUE(DeleteRecord(database_, Mapper::Entry, entry));
    EXPECT_TRUE(IsFileSetSound(path_));
}

TEST_F(Records, AWriteEndsAModifyLockButNotAWriteLock)
{
    const RecordId record = Add(Pattern(10));
    // A read under Read leaves no lock, while Modify and Write stay for the write that follows.
    // That write ends a Modify lock even when it is refused for having no data, but leaves a Write
    // lock in place.
    const struct {
        LockType lock, afterRead;
        std::size_t length;
        LockType afterWrite;
    } cases[] = {
        {LockType::Read, LockType::None, 50, LockType::None},
        {LockType::Modify, LockType::Modify, 90, LockType::None},
        {LockType::Modify, LockType::Modify, 0, LockType::None},
        {LockType::Write, LockType::Write, 20, LockType::Write},
        {LockType::Write, LockType::Write, 0, LockType::Write},
    };
    for (const auto& [lock, afterRead, length, afterWrite] : cases) {
        ASSERT_TRUE(ReadRecord(database_, Mapper::Misc, record, lock));
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, record), afterRead);
        EXPECT_EQ(WriteRecord(database_, record, kScratch, Pattern(length)), length != 0);
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, record), afterWrite);
        UnlockRecordIfHeld(database_, Mapper::Misc, record);
    }
}

TEST_F(Records, WhatCannotBeStoredIsRefusedBeforeAnythingChanges)
{
    const RecordId record = Add(Pattern(10));
    const RecordId coarse = Add(Pattern(10), kScratch, {.unit = 16});
    const RecordId deleted = Add(Pattern(10));
    const RecordId entry = AddEntry({"text", Queued::No});
    const RecordId newEntry = AllocateRecord(database_, RecordTypeCode::Entry).value();
    ASSERT_TRUE(DeleteRecord(database_, Mapper::Misc, deleted));

    const auto write = [&](RecordId id, std::size_t length, RecordTypeCode type = kScratch) {
        // Returns the call instead of making it, so that the table can hold it until its row is
        // tried.
        return [=, this] { return WriteRecord(database_, id, type, Pattern(length)); };
    };
    const auto writeEntry = [&](RecordId id, TestEntry contents) {
        return [=, this] { return contents.WriteAs(database_, id); };
    };
    TestEntry withOldWords("text", Queued::No);
    withOldWords.fixedPart[16] = 1;
    TestEntry wrongTextSize("text", Queued::No);
    wrongTextSize.text.push_back(0);

    // The largest block has 65488 bytes, so unit 1 allows 65480 bytes of data. Unit 16 rounds up
    // to multiples of 256: 65272 and the header make 65280, and one byte more would need 65536. An
    // entry's fixed part ends at 1023 bytes, the most that ten bits of its index word can hold.
    const std::pair<Error, std::function<bool()>> cases[] = {
        {Error::InternalCorruption, write(record, 0)},
        {Error::InternalCorruption, write(0, 1)},
        {Error::InternalCorruption, write(deleted + 1, 1)},
        {Error::InternalCorruption, write(record, 1, RecordTypeCode{5000})},
        {Error::InternalCorruption, write(entry, 100, RecordTypeCode::Entry)},
        {Error::RecordTooBig, write(record, 65481)},
        {Error::RecordTooBig, write(coarse, 65273)},
        {Error::RecordDeleted, write(deleted, 1)},
        {Error::RecordTooBig, [&] { return WriteRecordPart(database_, record, kScratch, 20, Pattern(5)); }},
        {Error::FileCorrupted, writeEntry(entry, {"", Queued::No, 76})},
        {Error::RecordTooBig, writeEntry(entry, {"", Queued::No, 1024})},
        {Error::RecordTooBig, writeEntry(entry, {std::string(65400, 'x'), Queued::No})},
        {Error::InternalCorruption, writeEntry(entry, wrongTextSize)},
        {Error::Internal, writeEntry(newEntry, withOldWords)},
        {Error::InternalCorruption, [&] { return DeleteRecord(database_, Mapper::Misc, 56); }},
        {Error::RecordDeleted, [&] { return DeleteRecord(database_, Mapper::Misc, deleted); }},
    };
    for (int row = 0; const auto& [error, call] : cases) {
        SCOPED_TRACE(row++);
        ExpectRefusal(error, call);
    }
    ExpectRefusal(
        Error::RecordDeleted, [&] { return ReadMisc(deleted).has_value(); }, 0);

    EXPECT_TRUE(write(record, 65480)() && write(coarse, 65272)());
    EXPECT_EQ(ReadMisc(record), Pattern(65480));
    // Contents refused above for a new entry are accepted for one that was written before.
    EXPECT_TRUE(writeEntry(entry, {"", Queued::No, 1023})() && writeEntry(entry, withOldWords)());
    EXPECT_TRUE(IsFileSetSound(path_));
}

TEST_F(Records, AStoreEndsWhereItsOffsetsDo)
{
    const RecordId record = Add(Pattern(8));
    // This leaves 32 bytes below 2^31. With the header, 25 bytes of data round up to 48 and do not
    // fit, while 24 fill the 32 exactly.
    std::filesystem::resize_file(path_ + ".STR", (1ULL << 31) - 32);
    EXPECT_FALSE(WriteRecord(database_, record, kScratch, Pattern(25)));
    EXPECT_EQ(ErrorCode, Error::RecordTooBig);
    EXPECT_EQ(ReadMisc(record), Pattern(8));
    EXPECT_TRUE(WriteRecord(database_, record, kScratch, Pattern(24)));
    EXPECT_EQ(ReadMisc(record), Pattern(24));
}

TEST_F(Records, ADamagedIndexEntryOrBlockHeaderIsNeverFollowed)
{
    const RecordId record = Add(Pattern(20));
    Add(Pattern(20, 2));
    const TFileSetImage intact(path_);
    // Both records have blocks of 32 bytes, side by side. A row points the index entry to a wrong
    // place or puts an unfitting value into the entry or the block header. An offset past the end
    // of the file shows up as a failed read, hence the other error.
    const struct {
        const char* what;
        const char* file;
        std::size_t offset;
        Bytes bytes;
        Error error = Error::FileCorrupted;
    } cases[] = {
        {"another record's block", ".MMP", IndexAt(record), Long(kFirstBlock + 32)},
        {"the store's header", ".MMP", IndexAt(record), Long(16)},
        {"a negative offset", ".MMP", IndexAt(record), Long(0xFFFFFFF0)},
        {"beyond the end", ".MMP", IndexAt(record), Long(1 << 20), Error::ReadFailed},
        {"another size", ".MMP", IndexAt(record) + 4, Word(64)},
        {"less than a block header", ".MMP", IndexAt(record) + 4, Word(3)},
        {"unit 0 in the index", ".MMP", IndexAt(record) + 7, {0}},
        {"unit 0 in the block", ".STR", kFirstBlock + 7, {0}},
        {"another mapper's type", ".STR", kFirstBlock + 2, Word(1000)},
        {"another length", ".STR", kFirstBlock, Word(0xFFFF)},
    };
    for (const auto& [what, file, offset, bytes, error] : cases) {
        SCOPED_TRACE(what);
        Patch(file, offset, bytes);
        EXPECT_FALSE(IsFileSetSound(path_));
        ExpectRefusal(
            error, [&] { return ReadMisc(record).has_value(); }, 0);
        // Writes and deletions would overwrite or free the block that the index names, so they
        // must check it just as a read does.
        ExpectRefusal(error, [&] { return WriteRecord(database_, record, kScratch, Pattern(20, 3)); });
        ExpectRefusal(error, [&] { return WriteRecordPart(database_, record, kScratch, 0, Pattern(2, 3)); });
        ExpectRefusal(error, [&] { return DeleteRecord(database_, Mapper::Misc, record); });
        intact.Restore();
    }
}

TEST_F(Records, ACutFileOrAnImpossibleFixedPartYieldsNoData)
{
    const RecordId entry = AddEntry({"text", Queued::No});
    const RecordId record = Add(Pattern(100));
    const auto read = [&] { return ReadMisc(record).has_value(); };

    // The word now claims a fixed part of 86 bytes, but the entry has only 85 in all, 80 of fixed
    // part and 5 of text.
    Patch(".EMP", IndexAt(entry) + 6, Word(86));
    ExpectRefusal(
        Error::FileCorrupted,
        [&] { return ReadEntryRecord(database_, entry, EntryExtent::Whole, LockType::Read).has_value(); }, 0);
    // The record's 108 bytes lie in the last block, of 112, so losing 16 cuts into the data.
    std::filesystem::resize_file(path_ + ".STR", SizeOf(".STR") - 16);
    ExpectRefusal(Error::ReadFailed, read, 0);
    std::filesystem::resize_file(path_ + ".MMP", SizeOf(".MMP") - 1);
    ExpectRefusal(Error::ReadFailed, read, 0);
}

TEST_F(Records, OfAFixedLengthMustFillTheirImage)
{
    constexpr RecordId record = misc::kUsageCounters;
    const auto compressed = [&](ByteSpan image) {
        return ReadRecordBuffer(database_, Mapper::Misc, record, image, LockType::Modify);
    };
    const auto plain = [&](ByteSpan image) {
        return ReadFixedRecord(database_, Mapper::Misc, record, image, LockType::Modify);
    };
    // The 9s make sure that the zeros for a record not yet written come from the read itself.
    Bytes image(5, 9);
    EXPECT_TRUE(compressed(image) && image == Bytes(5));
    image[0] = 9;
    EXPECT_TRUE(plain(image) && image == Bytes(5));

    ASSERT_TRUE(WriteRecordBuffer(database_, record, kScratch, Bytes{0, 0, 0, 0, 0x80}));
    EXPECT_EQ(ReadMisc(record), (Bytes{0x04, 0x70}));
    EXPECT_TRUE(compressed(image) && image == (Bytes{0, 0, 0, 0, 0x80}));

    Bytes padded{0x05, 0x80};
    for (int i = 0; i < 10; ++i)
        padded.insert(padded.end(), {0x00, 0x80});
    // These forms are 2, 2, 3 and 22 bytes long, so none fills the five bytes of a plain read, and
    // the compressed read refuses them too. A failed read must give its Modify lock back.
    for (const Bytes& stored : {Bytes{0x04, 0x80}, Bytes{0x06, 0x80}, Bytes{0x05, 0xA0, 1}, padded}) {
        ASSERT_TRUE(WriteRecord(database_, record, kScratch, stored));
        ExpectRefusal(
            Error::CompressedCorrupted, [&] { return compressed(image); }, 0);
        ExpectRefusal(
            Error::FileCorrupted, [&] { return plain(image); }, 0);
        EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, record), LockType::None);
    }
}

}  // namespace
}  // namespace qv
