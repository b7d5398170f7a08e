#pragma once

#include "Sqlite.h"
#include "entries/Entry.h"
#include "support/Workstation.h"

#include <random>
#include <vector>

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
    /// The entries' dates fall within `days` days from kTestNow. With people (numbers of shared assignee
    /// names), each Schedule entry is for one to three of them, and every other field is as it would be
    /// without them.
    explicit TSampleEntries(unsigned seed, int days = kSampleDays, std::vector<int> people = {})
        : random_(seed), people_(std::move(people)), peopleRandom_(seed), days_(days)
    {
    }

    /// Makes the object the next new entry.
    void Next(TEntry& entry);

private:
    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    std::string Word();
    void AddPeople(TEntry& entry);

    std::mt19937 random_;
    std::vector<int> people_;
    std::mt19937 peopleRandom_;  ///< apart, so that the people leave the other fields alone
    int days_;
    int count_ = 0;
};

/// The directory of the cached files with that many entries. They must not be changed.
std::string SampleDirectory(int entryCount);

/// The team sample: the large sample, with each Schedule entry for some of these shared assignee names.
inline constexpr const char* kSamplePeople[] = {"Ada", "Bruno", "Carla", "Dev", "Elif", "Femi"};
std::string TeamSampleDirectory();

/// The days of the slice: the Monthly Planner's February and March 2038, whose first days are Mondays, with
/// a day before them for weeks from Sunday. They lie where the large sample's series are as dense as
/// anywhere.
inline constexpr PackedDateTime kSliceFirstDay{2038, 1, 31};
inline constexpr int kSliceDays = 71;
/// The slice of the team sample: only the entries that a day of the slice shows, those dated in it and the
/// series that reach into it, some 1,200. A page within the slice shows the same entries in both.
std::string SampleSliceDirectory();
/// The team sample's entries saved last, which head the Global List.
inline constexpr int kLatestEntryCount = 1000;
std::string LatestSampleDirectory();
/// Whether a page from `first` through `last` lies within the slice.
bool InSlice(PackedDateTime first, PackedDateTime last);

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
