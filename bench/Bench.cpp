/*
 * Runs the registered benchmarks and prints a line of medians for each. Constants in other files
 * fill the two maps before main starts; RunBenchmarks then either acts as a named worker or checks
 * the wanted names, enters the bench directory and hands the benchmarks to Run. Run provides an
 * empty scratch tree and a home of its own, and reaches Measure or MeasureAmount through the
 * stored function. A failed Require goes to AbandonBenchmark, which ends the process without
 * unwinding.
 */
#include "Bench.h"

#include "storage/Error.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {

namespace {

namespace fs = std::filesystem;

// A database stores its directory in 75 characters, and the build may lie anywhere, so we reach it by a short
// name.
constexpr const char* kScratchRoot = "/proc/self/cwd/scratch/";
constexpr const char* kCacheRoot = "/proc/self/cwd/cache/";

struct Benchmark {
    double target;
    std::function<void(const std::string& name, double target)> measure;
};

// A static inside a function exists from the first call on, so constants of other files can
// register whatever the order in which files are initialised. Being a map, it also makes the
// benchmarks run in order of name.
std::map<std::string, Benchmark>& Benchmarks()
{
    static std::map<std::string, Benchmark> benchmarks;
    return benchmarks;
}

using Work = std::function<bool(const std::vector<std::string>&)>;

std::map<std::string, Work>& Workers()
{
    static std::map<std::string, Work> workers;
    return workers;
}

constexpr std::string_view kWorkerSwitch = "--worker";

/// The times that one side of a comparison took.
class TSide {
public:
    using Step = void (TComparison::*)();

    TSide(TComparison& comparison, Step prepare, Step work)
        : comparison_(comparison), prepare_(prepare), work_(work)
    {
    }

    void WarmUp()
    {
        Time();
        milliseconds_.clear();
    }

    void Time()
    {
        (comparison_.*prepare_)();
        const auto start = std::chrono::steady_clock::now();
        (comparison_.*work_)();
        const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
        milliseconds_.push_back(time.count());
    }

    double Median()
    {
        std::ranges::sort(milliseconds_);
        // With 15 times this is index 7, the middle one; with an even number, say 4, it is index
        // 2, the upper of the middle two. With no times at all it throws.
        return milliseconds_.at(milliseconds_.size() / 2);
    }

private:
    TComparison& comparison_;
    Step prepare_;
    Step work_;
    std::vector<double> milliseconds_;
};

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

void Measure(const std::string& name, double target, std::unique_ptr<TComparison> comparison)
{
    TSide ours(*comparison, &TComparison::BeforeOurs, &TComparison::Ours);
    TSide reference(*comparison, &TComparison::BeforeReference, &TComparison::Reference);
    comparison->BeforeRound();
    ours.WarmUp();
    reference.WarmUp();

    for (int round = 0; round < comparison->Rounds(); ++round) {
        // Neither side always finds the caches as the other left them.
        const bool oursFirst = round % 2 == 0;
        comparison->BeforeRound();
        (oursFirst ? ours : reference).Time();
        (oursFirst ? reference : ours).Time();
    }
    // The ratio is that of the two medians: 30 ms against 20 ms prints 1.50. The target is printed
    // beside it and not enforced.
    std::printf("%s ours=%.3f reference=%.3f ratio=%.2f target=%g\n", name.c_str(), ours.Median(),
                reference.Median(), ours.Median() / reference.Median(), target);
    // AbandonBenchmark leaves by _Exit, which need not flush stdout, so a finished line is pushed
    // out now.
    std::fflush(stdout);
}

// Has no warm-up: the first round's amounts count too. With five rounds, ours is taken before the
// reference in rounds 0, 2 and 4 and after it in 1 and 3.
void MeasureAmount(const std::string& name, double target, std::unique_ptr<TAmountComparison> comparison)
{
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < comparison->Rounds(); ++round) {
        const bool oursFirst = round % 2 == 0;
        if (oursFirst)
            ours.push_back(comparison->Ours());
        reference.push_back(comparison->Reference());
        if (!oursFirst)
            ours.push_back(comparison->Ours());
    }
    const std::string unit(comparison->Unit());
    std::printf("%s ours=%.0f%s reference=%.0f%s ratio=%.2f target=%g\n", name.c_str(), Median(ours),
                unit.c_str(), Median(reference), unit.c_str(), Median(ours) / Median(reference), target);
    std::fflush(stdout);
}

void Run(const std::string& name, const Benchmark& benchmark)
{
    // A run that was abandoned leaves its scratch files behind.
    fs::remove_all(kScratchRoot);
    // The user's own settings must neither be read nor changed.
    const std::string home = MakeScratchDirectory();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        setenv(variable, home.c_str(), 1);

    // The comparison is built and destroyed inside this call, so its constructor sees the new home
    // and its destructor runs before the files are removed.
    benchmark.measure(name, benchmark.target);
    fs::remove_all(kScratchRoot);
}

int RunBenchmarks(const std::vector<std::string>& wanted)
{
    // A worker is served before the directory changes below, since it has to stay where its parent
    // started it. The words "--worker crowd-saver a b" call the work with a and b.
    if (wanted.size() >= 2 && wanted[0] == kWorkerSwitch) {
        const auto found = Workers().find(wanted[1]);
        return found != Workers().end() && found->second({wanted.begin() + 2, wanted.end()}) ? EXIT_SUCCESS
                                                                                             : EXIT_FAILURE;
    }
    for (const std::string& name : wanted) {
        if (Benchmarks().contains(name))
            continue;
        std::cerr << "There is no benchmark \"" << name << "\". Choose from:";
        for (const auto& known : Benchmarks())
            std::cerr << ' ' << known.first;
        std::cerr << '\n';
        return EXIT_FAILURE;
    }
    fs::create_directories(QV_BENCH_DIRECTORY);
    // The scratch and cache roots go through the current directory, so this must come before the
    // first benchmark.
    fs::current_path(QV_BENCH_DIRECTORY);
    for (const auto& [name, benchmark] : Benchmarks()) {
        if (wanted.empty() || std::ranges::count(wanted, name) > 0)
            Run(name, benchmark);
    }
    return EXIT_SUCCESS;
}

}  // namespace

TBenchmark::TBenchmark(std::string name, double target, std::function<std::unique_ptr<TComparison>()> setUp)
{
    // The comparison is not constructed until its benchmark is run, so registering does none of
    // its set-up.
    const auto measure = [setUp = std::move(setUp)](const std::string& named, double wanted) {
        Measure(named, wanted, setUp());
    };
    // try_emplace leaves an existing entry alone and returns false, so a second benchmark of the
    // same name ends the program.
    Require(Benchmarks().try_emplace(std::move(name), target, measure).second);
}

TBenchmark::TBenchmark(std::string name, double target,
                       std::function<std::unique_ptr<TAmountComparison>()> setUp)
{
    const auto measure = [setUp = std::move(setUp)](const std::string& named, double wanted) {
        MeasureAmount(named, wanted, setUp());
    };
    Require(Benchmarks().try_emplace(std::move(name), target, measure).second);
}

void TBenchmark::Worker(std::string name, std::function<bool(const std::vector<std::string>&)> work)
{
    Require(Workers().try_emplace(std::move(name), std::move(work)).second);
}

pid_t RunWorker(const std::string& name, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{"qvbench", std::string(kWorkerSwitch), name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into words, which must not change from here until the worker is started.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t worker = 0;
    Require(posix_spawn(&worker, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) == 0);
    return worker;
}

void RequireWorker(pid_t worker, std::source_location where)
{
    int status = 0;
    if (waitpid(worker, &status, 0) != worker || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        AbandonBenchmark(where);
}

std::string MakeScratchDirectory()
{
    static int made = 0;
    std::string directory = kScratchRoot + std::to_string(++made) + '/';
    fs::create_directories(directory);
    return directory;
}

std::string CachedDirectory(std::string_view name, const std::function<void(const std::string&)>& fill)
{
    const std::string stem = kCacheRoot + std::string(name);
    const std::string mark = stem + ".complete";
    std::string directory = stem + '/';
    // The mark lies beside the directory and is written after fill returns. A fill cut short
    // therefore leaves no mark, and the next call empties the directory and starts again.
    if (!fs::exists(mark) || !fs::exists(directory)) {
        // The mark goes first, or an interruption here could leave it vouching for a half-filled
        // directory.
        fs::remove(mark);
        fs::remove_all(directory);
        fs::create_directories(directory);
        fill(directory);
        Require(std::ofstream(mark));
    }
    return directory;
}

std::string MakeScratchCopy(const std::string& directory)
{
    std::string copy = MakeScratchDirectory();
    fs::copy(directory, copy, fs::copy_options::recursive);
    sync();  // or the first flushes would write the whole copy
    return copy;
}

void AbandonBenchmark(std::source_location where)
{
    std::cerr << where.file_name() << ':' << where.line() << ": this step failed; ErrorCode is "
              << static_cast<int>(ErrorCode) << '\n';
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qv

int main(int argc, char** argv)
{
    return qv::RunBenchmarks({argv + 1, argv + argc});
}
