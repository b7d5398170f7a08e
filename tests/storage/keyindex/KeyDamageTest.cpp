/*
 * Damages one stored record at a time and checks that the index code reports it, releases its lock
 * and does not spread the damage. ForEach does the work: it writes the damaged bytes, makes keys_
 * forget what it has cached, runs the check and restores the record, so each case starts from a
 * sound index. The record numbers and offsets depend on the index that SetUp builds.
 */
#include "IndexFixture.h"

namespace qv {

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// A root over three leaves, with slots of eleven bytes.
class KeyDamage : public TKeyIndexTest {
protected:
    static constexpr RecordId kHeader = HeaderRecordOf(kSerialIndex);
    static constexpr RecordId kFirstLeaf = 58;
    static constexpr RecordId kMap = 59;
    static constexpr RecordId kRoot = 61;

    struct Damage {
        const char* name;
        RecordId record;
        std::size_t offset;
        Bytes bytes;  ///< with none, the record ends at the offset
    };

    void SetUp() override
    {
        TKeyIndexTest::SetUp();
        // 764 entries make three leaves of 254 with 255 and 510 between them in the root, so the
        // root is 3 + 2 * 11 = 25 bytes long.
        Fill(kSerialIndex, 1, 764);
    }

    void ForEach(std::initializer_list<Damage> cases, const std::function<void()>& check)
    {
        for (const auto& [name, record, offset, bytes] : cases) {
            SCOPED_TRACE(name);
            const Bytes sound = Stored(record);
            Bytes damaged = sound;
            // Without bytes the record gets exactly the length of the offset; otherwise it grows
            // only if the bytes reach past its end.
            damaged.resize(bytes.empty() ? offset : std::max(sound.size(), offset + bytes.size()));
            std::ranges::copy(bytes, damaged.begin() + offset);
            ASSERT_TRUE(WriteRecord(database_, record, RecordTypeCode::Scratch, damaged));

            // Otherwise the check could be answered from the sound copy in the cache.
            keys_.Reset();
            check();
            EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, kHeader), LockType::None);
            ASSERT_TRUE(WriteRecord(database_, record, RecordTypeCode::Scratch, sound));
        }
    }
};

}  // namespace

TEST_F(KeyDamage, ABadHeaderLeavesNoIndexCurrentAndNoLock)
{
    const auto check = [&] {
        // With another index current first, the failed lock has to clear it and not just leave it
        // in place.
        ASSERT_TRUE(keys_.Select(kUniqueIndex));
        EXPECT_EQ(FailureOf(keys_.Lock(kSerialIndex, LockType::Write)), Error::FileCorrupted);
        EXPECT_EQ(keys_.CurrentIndex(), std::nullopt);
    };
    // The map size becomes 0x2001 = 8193, one more than a part can cover. The header is 566 bytes
    // long, so its table ends at page 253 and 254 lies beyond it.
    ForEach({{"too short", kHeader, 57, {}},
             {"too long", kHeader, 566, {0}},
             {"another index", kHeader, 8, {5}},
             {"page count", kHeader, 10, {0}},
             {"root beyond the table", kHeader, 14, {254}},
             {"root without a record", kHeader, 14, {9}},
             {"serial flag", kHeader, 15, {0}},
             {"stored length", kHeader, 20, {200}},
             {"compared length", kHeader, 22, {8}},
             {"map size", kHeader, 26, {1, 0x20}},
             {"map in a fixed record", kHeader, 28, {23}}},
            check);
}

TEST_F(KeyDamage, AnUnreadableCounterLeavesNoIndexCurrentAndNoLock)
{
    ASSERT_TRUE(WriteRecord(database_, kHeader, RecordTypeCode::KeyIndexHeader, Bytes{1, 2}));

    // There was no Reset, so nothing kept from Fill may cover up the two-byte header.
    EXPECT_EQ(FailureOf(keys_.Lock(kSerialIndex, LockType::Read)), Error::FileCorrupted);
    EXPECT_EQ(keys_.CurrentIndex(), std::nullopt);
    EXPECT_EQ(GetRecordLockState(database_, Mapper::Misc, kHeader), LockType::None);
}

TEST_F(KeyDamage, ABadPageFailsEveryOperationThatReadsIt)
{
    // Keys 10 and 15 lead through the root to the first leaf, so every operation meets the damaged
    // page.
    const auto check = [&] {
        Show({1});
        EXPECT_EQ(FailureOf(keys_.Insert(kSerialIndex, Key(15), 900)), Error::FileCorrupted);
        EXPECT_EQ(FailureOf(keys_.Delete(Key(10), 1)), Error::FileCorrupted);
        EXPECT_EQ(FailureOf(keys_.Find(Key(10), Skip::Nothing)), Error::FileCorrupted);
        EXPECT_EQ(FailureOf(keys_.Position(Key(10))), Error::FileCorrupted);
        EXPECT_EQ(FailureOf(keys_.GetNth(1)), Error::FileCorrupted);
    };
    // The 514 slots filled with 2 give a count of 0x0202 = 514, which agrees with the length, so
    // only the limit on keys can refuse the page. Offsets 22 and 23 are the child and the entry of
    // slot 1; that entry becomes 0xFFD0 = 65488.
    ForEach({{"one byte", kRoot, 1, {}},
             {"no keys", kRoot, 0, {0}},
             {"more keys than bytes", kRoot, 0, {3}},
             {"root as its own child", kRoot, 2, {3}},
             {"child beyond the table", kRoot, 2, {255}},
             {"child without a record", kRoot, 11, {9}},
             {"child twice", kRoot, 11, {1}},
             {"child missing", kRoot, 2, {0}},
             {"too many keys", kFirstLeaf, 0, Bytes(3 + 514 * 11, 2)},
             {"leaf with a first child", kFirstLeaf, 2, {1}},
             {"leaf with a later child", kFirstLeaf, 22, {2}},
             {"entry number too high", kFirstLeaf, 23, {0xD0, 0xFF}}},
            check);
}

TEST_F(KeyDamage, ABadMapIsReportedOnceAndHidesNoEntry)
{
    const auto check = [&] {
        Show({1, 400, 700});
        ASSERT_TRUE(keys_.SwitchIndex(std::nullopt, kSerialIndex));
        // Selecting the same index again must not repeat the message.
        ASSERT_TRUE(keys_.SwitchIndex(kSerialIndex, kSerialIndex));
        EXPECT_THAT(user_.TakeTexts(), ElementsAre(HasSubstr("Data integrity error - file corrupted")));
        // Entries 400 and 700 lie in the part that is cut off, and must be shown all the same.
        EXPECT_THAT(Walk(Skip::Hidden), ElementsAre(1, 400, 700));
        ASSERT_TRUE(keys_.SwitchIndex(kSerialIndex, std::nullopt));
    };
    ForEach({{"too short", kMap, 100, {}}, {"impossible page", kMap, 400, {254}}}, check);
}

TEST_F(KeyDamage, AChangeDoesNotWriteIntoAMapOfTheWrongLength)
{
    ForEach({{"a page for a map", kHeader, 28, {kRoot}}}, [&] {
        const Bytes root = Stored(kRoot);
        // Entry 3 would be byte 3 of the map, which in the root is the start of its first key.
        EXPECT_EQ(FailureOf(keys_.Insert(kSerialIndex, Key(15), 3)), Error::FileCorrupted);
        EXPECT_EQ(Stored(kRoot), root);
    });
}

TEST_F(KeyDamage, AMapThatGrewJustBeforeACrashIsUsed)
{
    // The header still says 768, while entry 800 needs a map of 896. The record already has that
    // length, and the insertion has to accept it and bring the header up to date.
    ForEach({{"one step longer", kMap, 768 + 128, {}}}, [&] {
        ASSERT_TRUE(keys_.Insert(kSerialIndex, Key(15), 800));
        EXPECT_EQ(ReadKeyIndexHeader(database_, kSerialIndex).value().leafMaps.front().size, 768 + 128);
    });
}

TEST_F(KeyDamage, CountingStopsAtTheLastEntryNumber)
{
    ASSERT_TRUE(keys_.Insert(Key(1), kMaxEntryId));
    const RecordId lastMap = ReadKeyIndexHeader(database_, kSerialIndex).value().leafMaps.back().record;
    // The last part starts at 7 * 8192 = 57344, so these 48 bytes stand for the numbers 65488 to
    // 65535, above the highest entry. Counting them too would give 813 and not 765.
    ASSERT_TRUE(WriteRecordPart(database_, lastMap, RecordTypeCode::LeafMap, 8144, Bytes(48, 1)));

    keys_.BuildVisibleMask();
    EXPECT_EQ(keys_.VisibleCount(), 765);
}

}  // namespace qv
