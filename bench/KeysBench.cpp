/*
 * Measures how the cost of an insertion grows with the index, by adding 200 random keys per round
 * to an index of 60,000 and to one of 1,000. Before each round the keys that the previous one
 * added are deleted, so both sizes hold and the same entry numbers can be used again.
 */
#include "Bench.h"
#include "storage/FileTable.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyIndex.h"

#include <random>
#include <vector>

namespace qv {

namespace {

constexpr IndexKind kIndex = IndexKind::MainDate;
constexpr int kKeysPerRound = 200;

/// An index of random keys, to which each round adds a few more.
class TFilledIndex {
public:
    explicit TFilledIndex(int size) : size_(size)
    {
        const std::string path = MakeScratchDirectory() + "KEYS";
        Require(CreateDatabaseFiles(database_, path) && OpenDatabaseFiles(database_, path));
        Require(CreateKeyIndexHeaders(database_));
        for (RecordId entry = 1; entry <= size; ++entry)
            Require(keys_.Insert(kIndex, RandomKey(), entry));
    }

    /// As in a save, another index has been current before each insertion, so nothing is cached.
    void AddKeys()
    {
        for (RecordId entry = size_ + 1; entry <= size_ + kKeysPerRound; ++entry) {
            // The key is kept because its deletion needs it together with the entry number.
            added_.push_back({entry, RandomKey()});
            Require(keys_.Select(IndexKind::Sent));
            Require(keys_.Insert(kIndex, added_.back().key, entry));
        }
    }

    void RemoveAddedKeys()
    {
        // std::exchange empties added_ and hands the loop the old list, so no key is deleted
        // twice; before the first round the list is empty.
        for (const auto& [entry, key] : std::exchange(added_, {}))
            Require(keys_.Delete(kIndex, key, entry));
    }

private:
    IndexKey RandomKey()
    {
        IndexKey key{};
        // Bytes past the key length of this index stay zero.
        for (std::size_t i = 0; i < KeyLengthOf(kIndex); ++i)
            key[i] = static_cast<std::uint8_t>(random_());
        return key;
    }

    int size_;
    TDatabase database_;
    TKeyIndex keys_{database_};
    std::mt19937 random_;
    std::vector<IndexItem> added_;
};

class TKeysBench : public TComparison {
public:
    void Ours() override { large_.AddKeys(); }
    void Reference() override { small_.AddKeys(); }

    void BeforeRound() override
    {
        large_.RemoveAddedKeys();
        small_.RemoveAddedKeys();
    }

private:
    // Declared ahead of the indexes, so that it already holds while their constructors insert the
    // first 61,000 keys.
    TScopedValue<bool> unflushed_{gBatchWrite, true};  ///< flushes would drown the difference
    TFilledIndex large_{60'000};
    TFilledIndex small_{1'000};
};

const TBenchmark kKeys = TBenchmark::Of<TKeysBench>("keys", 2);

}  // namespace

}  // namespace qv
