/*
 * Builds the sample databases that benchmarks run on, and opens scratch copies of them. Fill makes
 * entries with TSampleEntries, saves them through SaveEntry and copies them to a SQLite twin; the
 * directory functions call it with different SampleShapes, each under its own cache name.
 * Everything goes through the single workstation, so filling or opening one database closes
 * whichever was open before.
 */
#include "LargeDatabase.h"

#include "Bench.h"
#include "entries/save/SaveEntry.h"
#include "search/whocat/FindOrAdd.h"
#include "storage/FileTable.h"

#include <cmath>

namespace qv {
namespace {

constexpr char kTwinName[] = "twin.sqlite";
constexpr int kRecurringOneIn = 120;

/// There is one gDatabase, and so one workstation at a time.
std::optional<TWorkstation> workstation;

TWorkstation& MoveTo(const std::string& directory)
{
    workstation.reset();
    return workstation.emplace(directory);
}

/// What a cached sample holds, of the entries that TSampleEntries makes.
struct SampleShape {
    int entryCount = kLargeEntryCount;
    int days = kSampleDays;
    bool team = false;  ///< with kSamplePeople in the shared assignee names, and their Schedule entries
    /// Only the entries that a day of the slice shows.
    bool sliced = false;
    /// Only that many of the entries saved last; 0 keeps every one.
    int latest = 0;
};

/// Adds kSamplePeople to the shared assignee names of the open database; their numbers.
std::vector<int> AddPeople()
{
    std::vector<int> people;
    for (const char* name : kSamplePeople) {
        const WhoCatResult added = WhoCatFindOrAdd(gDatabase, {WhoCatKind::SharedAssigneeNames, name});
        Require(added.outcome == AddOutcome::Added);
        people.push_back(added.item.number);
    }
    return people;
}

bool ShownInSlice(const TEntry& entry)
{
    const PackedDateTime last = AddDays(kSliceFirstDay, kSliceDays - 1);
    const RecurrenceInfo& series = entry.buffers.recurrence;
    // Two ranges overlap when each begins no later than the other ends. A series from June 2037 to
    // 3 February 2038 is kept, although it starts before the slice.
    if (series.IsSeries())
        return CompareDates(series.first, last) <= 0 && CompareDates(series.last, kSliceFirstDay) >= 0;
    return InSlice(entry.Header().mainDate, entry.Header().mainDate);
}

void Fill(const std::string& directory, const SampleShape& shape)
{
    Require(MoveTo(directory).CreateSingleUser());
    TSqlite twin(directory + kTwinName);
    // BEGIN puts all inserts into one transaction that lasts until COMMIT; without it SQLite would
    // commit each one by itself.
    twin.Execute("CREATE TABLE entries(id INTEGER PRIMARY KEY, type, date, created, modified, text);"
                 "CREATE INDEX by_date ON entries(date);"
                 "CREATE INDEX by_created ON entries(created);"
                 "CREATE INDEX by_modified ON entries(modified);"
                 "BEGIN");
    TTwinInsert addToTwin(twin);

    TSampleEntries samples(1, shape.days, shape.team ? AddPeople() : std::vector<int>{});
    TBatchWrite batch;
    TEntry entry(gDatabase);
    for (int i = 0; i < shape.entryCount; ++i) {
        // Spreads the saves evenly over the days before kTestNow: of 60,000 entries, number 0 is
        // saved 3650 days before it, number 30,000 1825 days and the last one day.
        const auto day = std::int64_t{i} * shape.days / shape.entryCount;
        SetNow(AddDays(kTestNow, day - shape.days).WithMinute(i % kMinutesPerDay));
        // Runs for dropped entries too, since it advances the random generators and the count that
        // decides which entries recur. A kept entry thus has the content that it has in the full
        // team sample.
        samples.Next(entry);
        const bool dropped = (shape.sliced && !ShownInSlice(entry)) ||
                             (shape.latest > 0 && i < shape.entryCount - shape.latest);
        if (dropped)
            continue;
        Require(SaveEntry(entry));
        addToTwin(entry);
    }
    Require(batch.Commit());
    twin.Execute("COMMIT");
    workstation.reset();
}

}  // namespace

std::string SampleWord(int rank)
{
    constexpr std::string_view kConsonants = "bcdfghklmnprstvw";
    constexpr std::string_view kVowels = "aeiou";
    constexpr int kSyllables = kConsonants.size() * kVowels.size();

    std::string word;
    // Writes the rank in base 80, lowest digit first, with a consonant and a vowel per digit. The
    // added 80 gives even rank 0 two syllables: 80 yields "ba", the remaining 1 yields "be", and
    // the word is "babe". Ranks from 6320 have three.
    for (int rest = rank + kSyllables; rest > 0; rest /= kSyllables) {
        word += kConsonants[rest % kSyllables / kVowels.size()];
        word += kVowels[rest % kVowels.size()];
    }
    return word;
}

std::string TSampleEntries::Word()
{
    constexpr int kSteps = 1'000'000;
    // A uniform exponent from 0 to just under 1 favours low ranks: 0 gives 1 - 1 = rank 0, and 0.5
    // gives 141 - 1 = rank 140. About half of the words thus come from the first 141 ranks.
    return SampleWord(static_cast<int>(std::pow(kVocabularySize, Below(kSteps) / double{kSteps})) - 1);
}

void TSampleEntries::Next(TEntry& entry)
{
    using enum EntryType;
    constexpr EntryType kMix[] = {Schedule, Schedule, Schedule, Schedule, Schedule,
                                  Task,     Task,     Task,     Note,     EntryType::Address};
    entry.InitNew(kMix[Below(std::size(kMix))]);

    EntryBuffers& content = entry.buffers;
    const int words = 20 + Below(21);
    for (int i = 0; i < words; ++i)
        content.text += Word() + (i == 5 ? '\n' : ' ');

    EntryHeader& header = content.header;
    header.mainDate = AddDays(kTestNow, Below(days_)).DateOnly();
    if (header.Type() == Schedule) {
        // Starts fall on half hours, from 16 * 30 = 480 minutes (8:00) to 35 * 30 = 1050 (17:30).
        header.mainDate = header.mainDate.WithMinute((16 + Below(20)) * 30);
        header.schedule.end = ScheduleFields::EndAfter(60);
    } else if (header.Type() == Task) {
        header.task.priority = static_cast<std::uint8_t>(Below(10));
    } else if (header.Type() == EntryType::Address) {
        content.address.last = SampleWord(Below(kVocabularySize));
        content.address.first = Word();
        content.address.zip = std::to_string(10'000 + Below(90'000));
    }

    if (header.Type() == Schedule && !people_.empty())
        AddPeople(entry);

    if (++count_ % kRecurringOneIn == 0) {
        // Both patterns are built before one is chosen, so the number of random draws does not
        // depend on the choice. Monthly days stop at 28, which every month has.
        const RecurrencePattern weekly(RecurrenceKind::Weekly, 0, 1 << Below(7));
        const RecurrencePattern monthly(RecurrenceKind::Monthly, 0, 1 + Below(28));
        const PackedDateTime first = header.mainDate.DateOnly();
        content.recurrence = {Below(2) == 0 ? weekly : monthly, first, AddDays(first, 100 + Below(900))};
    }
    entry.ComputeChanges();
}

// Needs at least one person, as the draws take a remainder by the size of the list; Next checks
// that. The same person can be drawn more than once.
void TSampleEntries::AddPeople(TEntry& entry)
{
    const auto below = [&](std::size_t limit) { return peopleRandom_() % limit; };
    auto& names = entry.buffers.whoCat.items.assignees.sharedNames;
    for (std::size_t count = 1 + below(3); count > 0; --count)
        names.Add(people_[below(people_.size())]);
}

std::string SampleDirectory(int entryCount)
{
    return CachedDirectory("sample" + std::to_string(entryCount), [&](const std::string& directory) {
        Fill(directory, {.entryCount = entryCount});
    });
}

std::string TeamSampleDirectory()
{
    return CachedDirectory("team" + std::to_string(kLargeEntryCount),
                           [](const std::string& directory) { Fill(directory, {.team = true}); });
}

std::string SampleSliceDirectory()
{
    return CachedDirectory("slice" + std::to_string(kLargeEntryCount), [](const std::string& directory) {
        Fill(directory, {.team = true, .sliced = true});
    });
}

std::string LatestSampleDirectory()
{
    return CachedDirectory("latest" + std::to_string(kLatestEntryCount), [](const std::string& directory) {
        Fill(directory, {.team = true, .latest = kLatestEntryCount});
    });
}

bool InSlice(PackedDateTime first, PackedDateTime last)
{
    return CompareDates(first, kSliceFirstDay) >= 0 &&
           CompareDates(last, AddDays(kSliceFirstDay, kSliceDays - 1)) <= 0;
}

TSampleDatabase::TSampleDatabase(const std::string& cached)
    : directory_(MakeScratchCopy(cached)), twin_(directory_ + kTwinName)
{
    Open();
}

// Ends whichever workstation is open, even one that another TSampleDatabase opened; that one then
// needs Open() before further use.
TSampleDatabase::~TSampleDatabase()
{
    workstation.reset();
}

void TSampleDatabase::Open()
{
    Require(MoveTo(directory_).OpenAs("Public"));
}

// The id is left out, so SQLite assigns it. Outside a transaction, each insert commits by itself.
TTwinInsert::TTwinInsert(TSqlite& twin)
    : insert_(twin, "INSERT INTO entries(type, date, created, modified, text) VALUES (?, ?, ?, ?, ?)")
{
}

void TTwinInsert::operator()(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    insert_
        .With(static_cast<int>(entry.Type()), header.mainDate.Bits(), header.created.Bits(),
              header.modified.Bits(), entry.buffers.text)
        .Step();
}

}  // namespace qv
