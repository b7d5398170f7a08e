#pragma once

#include "Sqlite.h"
#include "entries/Entry.h"
#include "support/Workstation.h"

#include <random>

// A working life: entries of about thirty words over ten years from kTestNow, one in 120 of them recurring.
// They are saved through SaveEntry, none is word-indexed yet, and a SQLite file holds the same in its table
// entries(id, type, date, created, modified, text).

namespace qv {

inline constexpr int kLargeEntryCount = 60'000;
inline constexpr int kSampleDays = 3650;
inline constexpr int kVocabularySize = 20'000;

/// The word of that rank, from 0. As in real text, its frequency falls with its rank.
std::string SampleWord(int rank);

/// Makes the same entries in every run.
class TSampleEntries {
public:
    /// The entries' dates fall within `days` days from kTestNow.
    explicit TSampleEntries(unsigned seed, int days = kSampleDays) : random_(seed), days_(days) {}

    /// Makes the object the next new entry.
    void Next(TEntry& entry);

private:
    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    std::string Word();

    std::mt19937 random_;
    int days_;
    int count_ = 0;
};

/// The directory of the cached files with that many entries. They must not be changed.
std::string SampleDirectory(int entryCount);
/// As dense as the large sample: that many entries within as many days as that density gives them, from
/// kTestNow. A page of such a sample shows the entries that the large sample's pages show.
std::string DenseSampleDirectory(int entryCount);
/// The days that the dense sample of that many entries spans.
constexpr int DenseSampleDays(int entryCount)
{
    return static_cast<int>(std::int64_t{entryCount} * kSampleDays / kLargeEntryCount);
}

/// Opens a scratch copy of such a directory as gDatabase, together with its SQLite twin.
class TSampleDatabase {
public:
    explicit TSampleDatabase(const std::string& cached = SampleDirectory(kLargeEntryCount));

    ~TSampleDatabase();

    /// Makes this one gDatabase again, after another was opened.
    void Open();

    TSqlite& Twin() { return twin_; }
    const std::string& Directory() const { return directory_; }

private:
    std::string directory_;
    TSqlite twin_;
};

/// Adds an entry to a twin.
class TTwinInsert {
public:
    explicit TTwinInsert(TSqlite& twin);
    void operator()(const TEntry& entry);

private:
    TStatement insert_;
};

}  // namespace qv
