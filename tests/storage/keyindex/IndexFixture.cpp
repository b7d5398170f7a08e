/*
 * Supplies the helpers of the key index tests: building keys, filling an index, choosing a search
 * and walking the entries. TInspector reads the header, the pages and the leaf map from their
 * records by fixed offsets and checks them against one another, so an error in the index code
 * cannot hide itself.
 */
#include "IndexFixture.h"

#include <algorithm>

namespace qv {

namespace {

int Word(const Bytes& bytes, std::size_t offset)
{
    // Low byte first: 0x10, 0x27 is 10000. at() throws on a record that is too short.
    return bytes.at(offset) | bytes.at(offset + 1) << 8;
}

class TInspector {
public:
    TInspector(TDatabase& database, IndexKind index)
        : database_(database), header_(Read(42 + static_cast<int>(index)))
    {
    }

    StoredIndex Run()
    {
        // Page 0 stands for none, so an empty index has no root to visit.
        if (const int root = header_.at(14); root != 0)
            Visit(root);
        EXPECT_EQ(Word(header_, 10), found_.pageCount);
        EXPECT_EQ(Word(header_, 12), found_.items.size());
        const auto isSound = [](int size) { return size >= 254 && size <= 508; };
        // A page that is the only one may hold fewer keys.
        EXPECT_TRUE(found_.pageCount == 1 || std::ranges::all_of(found_.leafSizes, isSound));
        EXPECT_TRUE(StoredMap() == pageOfEntry_) << "the leaf map is wrong";
        return found_;
    }

private:
    Bytes Read(RecordId record)
    {
        return ReadRecord(database_, Mapper::Misc, record, LockType::None).value();
    }

    // Visits in key order: the first child, then each key followed by the child behind it. A slot
    // is the key, a child byte and a two-byte entry number; with 8-byte keys slot 1 starts at 14,
    // its child is at 22 and its entry at 23.
    void Visit(int id)
    {
        ++found_.pageCount;
        const Bytes page = Read(Word(header_, 58 + 2 * id));
        const int keyLength = Word(header_, 20);
        const bool isLeaf = page.at(2) == 0;
        if (isLeaf)
            found_.leafSizes.push_back(Word(page, 0));
        else
            Visit(page.at(2));

        for (int slot = 0; slot < Word(page, 0); ++slot) {
            const int start = 3 + slot * (keyLength + 3);
            IndexItem item{Word(page, start + keyLength + 1)};
            std::copy_n(page.begin() + start, keyLength, item.key.begin());
            found_.items.push_back(item);
            pageOfEntry_.at(item.entry) = static_cast<std::uint8_t>(id);
            if (!isLeaf) {
                found_.separators.push_back(item.entry);
                Visit(page.at(start + keyLength));
            }
        }
    }

    // Joins eight parts of up to 8192 entries, one byte each. Entry 10000 is byte 1808 of the
    // second part. Short or absent parts are filled with 0, meaning no page.
    Bytes StoredMap()
    {
        Bytes map;
        for (std::size_t number = 0; number < 8; ++number) {
            const int size = Word(header_, 26 + 4 * number);
            const Bytes part = size == 0 ? Bytes{} : Read(Word(header_, 28 + 4 * number));
            EXPECT_EQ(part.size(), size);
            map.insert(map.end(), part.begin(), part.end());
            map.resize(8192 * (number + 1));
        }
        return map;
    }

    TDatabase& database_;
    Bytes header_;
    Bytes pageOfEntry_ = Bytes(65536);
    StoredIndex found_;
};

}  // namespace

void PrintTo(const IndexItem& item, std::ostream* out)
{
    *out << "entry " << item.entry << " with key " << testing::PrintToString(item.key);
}

IndexKey Key(std::uint32_t value, std::uint32_t serial)
{
    IndexKey key{};
    // The value goes in high byte first, so that comparing bytes orders keys as numbers: 255 sorts
    // before 256. The serial is stored low byte first.
    for (int i = 0; i < 4; ++i) {
        key[3 - i] = static_cast<std::uint8_t>(value >> 8 * i);
        key[4 + i] = static_cast<std::uint8_t>(serial >> 8 * i);
    }
    return key;
}

StoredIndex InspectIndex(TDatabase& database, IndexKind index)
{
    return TInspector(database, index).Run();
}

Workstation::Workstation(const std::string& path)
{
    EXPECT_TRUE(OpenDatabaseFiles(database, path));
}

void TKeyIndexTest::SetUp()
{
    TDatabaseFilesTest::SetUp();
    ASSERT_TRUE(CreateKeyIndexHeaders(database_));
}

void TKeyIndexTest::Fill(IndexKind index, RecordId first, RecordId last)
{
    const TIndexLock lock(keys_, index, LockType::Write);
    // Makes the index current for the Insert calls and stays held until all are done.
    for (RecordId entry = first; entry <= last; ++entry)
        ASSERT_EQ(keys_.Insert(Key(10 * entry), entry), entry);
}

void TKeyIndexTest::Show(const std::vector<RecordId>& entries)
{
    search_.result.Clear();
    for (const RecordId entry : entries)
        search_.result.Add(entry);
    gCurrentSearch = &search_;
}

std::vector<RecordId> TKeyIndexTest::Walk(Skip skip)
{
    std::vector<RecordId> entries;
    // The first call sets the position and the later ones go on from it, so nothing else may move
    // keys_ in between.
    for (auto item = keys_.Next(Key(0), skip); item; item = keys_.Next(skip))
        entries.push_back(item->entry);
    return entries;
}

Bytes TKeyIndexTest::Stored(RecordId record)
{
    return ReadRecord(database_, Mapper::Misc, record, LockType::Read).value();
}

}  // namespace qv
