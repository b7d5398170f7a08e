#include "Bench.h"
#include "LargeDatabase.h"
#include "entries/save/SaveEntry.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>

namespace qv {
namespace {

// A workgroup at work: 16 workstations, each a process of its own, save new entries into one network database
// at the same time. Their locks keep them from each other's way; the reference is one workstation saving them
// all alone. Either way every entry must be there afterwards, each once.

constexpr int kWorkstations = 16;
constexpr int kEntriesEach = 500;
constexpr int kEntries = kWorkstations * kEntriesEach;
constexpr char kWorker[] = "crowd-saver";

std::string MemberName(int workstation)
{
    char name[8];
    std::snprintf(name, sizeof name, "USER%02d", workstation + 1);
    return name;
}

std::string SavedListOf(const std::string& directory, const std::string& user)
{
    return directory + user + ".saved";
}

/// The worker: opens the database as the user, saves that many new entries and lists their record numbers.
/// Arguments: the directory, the user, the entries' seed, their number.
bool SaveAsMember(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 4)
        return false;
    const std::string& directory = arguments[0];
    const std::string& user = arguments[1];
    std::optional<TWorkstation> workstation(std::in_place, directory);
    if (!workstation->OpenAs(user))
        return false;
    TSampleEntries samples(static_cast<unsigned>(std::stoi(arguments[2])), 365);
    const int count = std::stoi(arguments[3]);
    std::ofstream saved(SavedListOf(directory, user));
    TEntry entry(gDatabase);
    for (int i = 0; i < count; ++i) {
        samples.Next(entry);
        const auto record = SaveEntry(entry);
        if (!record)
            return false;
        saved << *record << '\n';
    }
    saved.close();
    workstation.reset();
    return saved.good();
}

const bool kWorkerKnown = (TBenchmark::Worker(kWorker, SaveAsMember), true);

class TCrowdBench : public TComparison {
public:
    TCrowdBench()
    {
        std::vector<std::string> members;
        for (int i = 0; i < kWorkstations; ++i)
            members.push_back(MemberName(i));
        std::optional<TWorkstation> workstation(std::in_place, empty_);
        Require(workstation->CreateNetwork(members));
    }

    int Rounds() const override { return 3; }

    void BeforeOurs() override { directory_ = MakeScratchCopy(empty_); }
    void Ours() override
    {
        std::vector<pid_t> workers;
        for (int i = 0; i < kWorkstations; ++i)
            workers.push_back(RunWorker(
                kWorker, {directory_, MemberName(i), std::to_string(i + 1), std::to_string(kEntriesEach)}));
        for (const pid_t worker : workers)
            RequireWorker(worker);
        RequireAllSaved(kWorkstations);
    }

    void BeforeReference() override { directory_ = MakeScratchCopy(empty_); }
    void Reference() override
    {
        RequireWorker(
            RunWorker(kWorker, {directory_, MemberName(0), std::to_string(1), std::to_string(kEntries)}));
        RequireAllSaved(1);
    }

private:
    /// Every record that a worker listed is an entry of its user's, and none is listed twice.
    void RequireAllSaved(int workstations)
    {
        TWorkstation workstation(directory_);
        Require(workstation.OpenAs("Supervisor"));
        std::set<RecordId> records;
        TEntry entry(gDatabase);
        for (int i = 0; i < workstations; ++i) {
            const std::string user = MemberName(i);
            std::ifstream saved(SavedListOf(directory_, user));
            for (RecordId record = 0; saved >> record;) {
                Require(records.insert(record).second);
                Require(entry.Read(record, ReadMode::Header, LockType::None));
                Require(entry.Header().Owner() == static_cast<MemberNumber>(i + 2));
            }
        }
        Require(records.size() == kEntries);
    }

    std::string empty_ = MakeScratchDirectory();
    std::string directory_;
};

const TBenchmark kCrowd = TBenchmark::Of<TCrowdBench>("crowd", 2);

}  // namespace
}  // namespace qv
