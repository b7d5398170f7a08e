#include "LargeDatabase.h"

#include "Bench.h"
#include "entries/save/SaveEntry.h"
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

void Fill(const std::string& directory, int entryCount, int days = kSampleDays)
{
    Require(MoveTo(directory).CreateSingleUser());
    TSqlite twin(directory + kTwinName);
    twin.Execute("CREATE TABLE entries(id INTEGER PRIMARY KEY, type, date, created, modified, text);"
                 "CREATE INDEX by_date ON entries(date);"
                 "CREATE INDEX by_created ON entries(created);"
                 "CREATE INDEX by_modified ON entries(modified);"
                 "BEGIN");
    TTwinInsert addToTwin(twin);

    TBatchWrite batch;
    TSampleEntries samples(1, days);
    TEntry entry(gDatabase);
    for (int i = 0; i < entryCount; ++i) {
        const auto day = std::int64_t{i} * days / entryCount;
        SetNow(AddDays(kTestNow, day - days).WithMinute(i % kMinutesPerDay));
        samples.Next(entry);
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
    for (int rest = rank + kSyllables; rest > 0; rest /= kSyllables) {
        word += kConsonants[rest % kSyllables / kVowels.size()];
        word += kVowels[rest % kVowels.size()];
    }
    return word;
}

std::string TSampleEntries::Word()
{
    constexpr int kSteps = 1'000'000;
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
        header.mainDate = header.mainDate.WithMinute((16 + Below(20)) * 30);
        header.schedule.end = ScheduleFields::EndAfter(60);
    } else if (header.Type() == Task) {
        header.task.priority = static_cast<std::uint8_t>(Below(10));
    } else if (header.Type() == EntryType::Address) {
        content.address.last = SampleWord(Below(kVocabularySize));
        content.address.first = Word();
        content.address.zip = std::to_string(10'000 + Below(90'000));
    }

    if (++count_ % kRecurringOneIn == 0) {
        const RecurrencePattern weekly(RecurrenceKind::Weekly, 0, 1 << Below(7));
        const RecurrencePattern monthly(RecurrenceKind::Monthly, 0, 1 + Below(28));
        const PackedDateTime first = header.mainDate.DateOnly();
        content.recurrence = {Below(2) == 0 ? weekly : monthly, first, AddDays(first, 100 + Below(900))};
    }
    entry.ComputeChanges();
}

std::string SampleDirectory(int entryCount)
{
    return CachedDirectory("sample" + std::to_string(entryCount),
                           [&](const std::string& directory) { Fill(directory, entryCount); });
}

std::string DenseSampleDirectory(int entryCount)
{
    return CachedDirectory("dense" + std::to_string(entryCount), [&](const std::string& directory) {
        Fill(directory, entryCount, DenseSampleDays(entryCount));
    });
}

TSampleDatabase::TSampleDatabase(const std::string& cached)
    : directory_(MakeScratchCopy(cached)), twin_(directory_ + kTwinName)
{
    Open();
}

TSampleDatabase::~TSampleDatabase()
{
    workstation.reset();
}

void TSampleDatabase::Open()
{
    Require(MoveTo(directory_).OpenAs("Public"));
}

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
