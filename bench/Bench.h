#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Each benchmark compares our code with a reference that does the same work in the same run, so that its
// ratio means the same on any machine:
//
//     class TRecordBench : public TComparison { ... };
//     const TBenchmark kRecord = TBenchmark::Of<TRecordBench>("record", 1.5);

namespace qv {

/// The constructor sets up, and is not timed. Ours and Reference then take turns, once to warm up and once in
/// each round; each should work for some milliseconds.
class TComparison {
public:
    virtual ~TComparison() = default;

    virtual void Ours() = 0;
    virtual void Reference() = 0;

    // Not timed: for undoing what the last round changed, and for getting one side ready.
    virtual void BeforeRound() {}
    virtual void BeforeOurs() {}
    virtual void BeforeReference() {}

    virtual int Rounds() const { return 15; }
};

/// Compares an amount other than time, such as a program's peak memory, which each side measures itself. The
/// constructor sets up; Ours and Reference each give one round's amount, and the medians are compared.
class TAmountComparison {
public:
    virtual ~TAmountComparison() = default;

    virtual double Ours() = 0;
    virtual double Reference() = 0;

    /// What the amounts count, for the printed line: "KiB".
    virtual std::string_view Unit() const = 0;
    virtual int Rounds() const { return 5; }
};

/// Constructing one makes the benchmark known to the program.
class TBenchmark {
public:
    /// The target is the highest ratio of our time (or amount) to the reference's that we accept.
    template <std::derived_from<TComparison> Comparison>
    static TBenchmark Of(std::string name, double target)
    {
        return {std::move(name), target, [] { return std::make_unique<Comparison>(); }};
    }

    template <std::derived_from<TAmountComparison> Comparison>
    static TBenchmark Of(std::string name, double target)
    {
        return {std::move(name), target, [] { return std::make_unique<Comparison>(); }};
    }

    /// A part of a benchmark that runs in processes of its own: `qvbench --worker NAME ARGUMENTS...` calls
    /// `work` with the arguments, and ends with its result. RunWorker starts one.
    static void Worker(std::string name, std::function<bool(const std::vector<std::string>&)> work);

private:
    TBenchmark(std::string name, double target, std::function<std::unique_ptr<TComparison>()> setUp);
    TBenchmark(std::string name, double target, std::function<std::unique_ptr<TAmountComparison>()> setUp);
};

/// A new empty directory on the build's disk that is removed when the benchmark ends. Ends in '/'.
std::string MakeScratchDirectory();

/// A directory that is kept between runs, for data that is slow to make; `fill` is called unless an earlier
/// run completed it. Change the name whenever the contents would change. Ends in '/'.
std::string CachedDirectory(std::string_view name, const std::function<void(const std::string&)>& fill);

/// A scratch directory with a copy of another's files, for a benchmark that changes cached data.
std::string MakeScratchCopy(const std::string& directory);

/// Starts this program as the named worker, in this directory and environment; its process id.
pid_t RunWorker(const std::string& name, const std::vector<std::string>& arguments);

/// Waits for a worker, and abandons the benchmark unless it succeeded.
void RequireWorker(pid_t worker, std::source_location where = std::source_location::current());

[[noreturn]] void AbandonBenchmark(std::source_location where);

/// Ends the program when a step has failed, since the time of failed work means nothing. Checking results
/// with it also keeps the compiler from dropping the work.
void Require(const auto& succeeded, std::source_location where = std::source_location::current())
{
    if (!succeeded)
        AbandonBenchmark(where);
}

}  // namespace qv
