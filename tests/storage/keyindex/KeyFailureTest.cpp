/*
 * Lets the file writes of an index change fail one after the other and checks that the index is
 * then either fully changed or just as before. SetUp fills an index, uses up the free room and
 * saves the bytes of the files. The test makes the change once without a fault to count its
 * writes, then repeats it from the saved bytes for each kind of fault at each of these writes. A
 * change that failed must succeed when it is tried again.
 */
#include "IndexFixture.h"
#include "platform/Faults.h"

#include <map>

namespace qv {

namespace {

// One change to an index that holds the entries 1 to filled, where entry n has the key 10 * n. The
// value 15 thus falls between the first two entries.
struct Change {
    const char* name;
    RecordId filled;
    bool inserts;
    std::uint32_t value;
    RecordId entry;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class KeyFailure : public TKeyIndexTest, public testing::WithParamInterface<Change> {
protected:
    void SetUp() override
    {
        TKeyIndexTest::SetUp();
        Fill(kSerialIndex, 1, GetParam().filled);
        UseUpFreeSpace();
        for (const char* extension : {".MMP", ".STR"})
            files_[path_ + extension] = ReadFile(path_ + extension);
    }

    /// So that a full disk refuses every record that has to move, also on the way back.
    void UseUpFreeSpace()
    {
        // The sizes halve from 2040 down to 127. Records of one size are written until the file
        // grows, so the gaps too small for them are left to the next size.
        for (std::size_t size = 2040; size >= 120; size /= 2) {
            const auto length = [&] { return ReadFile(path_ + ".STR").size(); };
            for (const std::size_t before = length(); length() == before;) {
                const RecordId record = AllocateRecord(database_, RecordTypeCode::Scratch).value();
                ASSERT_TRUE(WriteRecord(database_, record, RecordTypeCode::Scratch, Bytes(size)));
            }
        }
    }

    void StartAfresh()
    {
        // The files are closed before their bytes are replaced. Reset must follow, as keys_ may
        // still hold pages of the index that the last round changed.
        ASSERT_TRUE(CloseDatabaseFiles(database_));
        for (const auto& [path, bytes] : files_)
            WriteFile(path, bytes);
        ASSERT_TRUE(OpenDatabaseFiles(database_, path_));
        keys_.Reset();
        user_.boxes.clear();
    }

    std::optional<RecordId> Apply(TKeyIndex& keys)
    {
        const auto& [name, filled, inserts, value, entry] = GetParam();
        return inserts ? keys.Insert(kSerialIndex, Key(value), entry)
                       : keys.Delete(kSerialIndex, Key(value), entry);
    }

    int LiveRecords()
    {
        // Reads the header from the file again, so that records which a failed change took and did
        // not give back are counted.
        EXPECT_TRUE(ReadMapperHeader(database_, Mapper::Misc));
        const MapperHeader& header = database_.Descriptor(Mapper::Misc).header;
        return header.entryCount - header.freeCount;
    }

    std::map<std::string, Bytes> files_;
};

}  // namespace

TEST_P(KeyFailure, LeavesTheIndexAsItWasWhicheverWriteFails)
{
    const StoredIndex before = InspectIndex(database_, kSerialIndex);
    const int liveRecords = LiveRecords();
    const long firstWrite = CountFileActivity().writes;
    ASSERT_TRUE(Apply(keys_));
    const long writes = CountFileActivity().writes - firstWrite;
    const StoredIndex after = InspectIndex(database_, kSerialIndex);
    ASSERT_NE(after, before);

    for (const WriteFault fault : {WriteFault::FailOnce, WriteFault::TearOnce, WriteFault::DiskFull}) {
        for (int nth = 1; nth <= writes && !HasFailure(); ++nth) {
            SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << " at write " << nth);
            StartAfresh();
            Workstation other(path_);
            // Puts the unchanged index into the other cache. The result is ignored because
            // FirstKey starts with an empty index, where Find fails.
            std::ignore = other.keys.Select(kSerialIndex) && other.keys.Find(Key(0), Skip::Nothing);

            InjectWriteFault(nth, fault);
            const Error error = FailureOf(Apply(keys_));
            // The change must report an error exactly when the fault has struck, so a write error
            // that is swallowed ends the test here.
            ASSERT_EQ(error != Error::None, ClearWriteFault());
            if (error != Error::None) {
                EXPECT_FALSE(user_.boxes.empty());
                EXPECT_TRUE(InspectIndex(database_, kSerialIndex) == before);
                EXPECT_EQ(LiveRecords(), liveRecords);

                // Neither this workstation nor one with the index in its cache is misled afterwards.
                EXPECT_TRUE(Apply(nth % 2 == 0 ? keys_ : other.keys));
            }
            EXPECT_TRUE(InspectIndex(database_, kSerialIndex) == after);
        }
    }
}

// A page holds 508 keys, and rising keys leave 254 in a leaf and one in the root at each split. So
// 1528 keys fill five leaves (4 * 255 + 508), the next key makes a sixth, and deleting entry 1529
// merges it back. Entry 40000 belongs to the fifth map, since a map covers 8192 entries.
const Change kChanges[] = {
    {"FirstKey", 0, true, 10, 1},
    {"InsertOfAnEqualKey", 10, true, 50, 11},
    {"InsertThatGrowsPageAndMap", 275, true, 15, 5000},
    {"InsertThatMakesAMap", 275, true, 15, 40000},
    {"SplitOfTheRoot", 508, true, 15, 5000},
    {"SplitThatGrowsTheHeader", 1528, true, 99999, 5000},
    {"DeleteThatShrinksAPage", 276, false, 10, 1},
    {"Loan", 600, false, 10, 1},
    {"MergeThatShrinksTheHeader", 1529, false, 15290, 1529},
    {"MergeIntoOnePage", 509, false, 2550, 255},
    {"LastKey", 1, false, 10, 1},
};
INSTANTIATE_TEST_SUITE_P(, KeyFailure, testing::ValuesIn(kChanges), testing::PrintToStringParamName());

}  // namespace qv
