#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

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

/// Constructing one makes the benchmark known to the program.
class TBenchmark {
public:
    /// The target is the highest ratio of our time to the reference's that we accept.
    template <std::derived_from<TComparison> Comparison>
    static TBenchmark Of(std::string name, double target)
    {
        return {std::move(name), target, [] { return std::make_unique<Comparison>(); }};
    }

private:
    TBenchmark(std::string name, double target, std::function<std::unique_ptr<TComparison>()> setUp);
};

/// A new empty directory on the build's disk that is removed when the benchmark ends. Ends in '/'.
std::string MakeScratchDirectory();

/// A directory that is kept between runs, for data that is slow to make; `fill` is called unless an earlier
/// run completed it. Change the name whenever the contents would change. Ends in '/'.
std::string CachedDirectory(std::string_view name, const std::function<void(const std::string&)>& fill);

/// A scratch directory with a copy of another's files, for a benchmark that changes cached data.
std::string MakeScratchCopy(const std::string& directory);

[[noreturn]] void AbandonBenchmark(std::source_location where);

/// Ends the program when a step has failed, since the time of failed work means nothing. Checking results
/// with it also keeps the compiler from dropping the work.
void Require(const auto& succeeded, std::source_location where = std::source_location::current())
{
    if (!succeeded)
        AbandonBenchmark(where);
}

}  // namespace qv
