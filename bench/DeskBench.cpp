#include "Bench.h"
#include "DeskHome.h"
#include "LargeDatabase.h"

namespace qv {
namespace {

/// From starting the installed program on the large database to its painted Daily Planner, against a bare
/// Qt program with one view on its desktop.
class TStartBench : public TComparison {
public:
    void Ours() override { desk_.emplace(home_.DeskCommand(), home_.Environment()); }
    void Reference() override { bare_.emplace(home_.BareCommand(), home_.Environment()); }
    // Neither runs while the other starts.
    void BeforeOurs() override { EndBoth(); }
    void BeforeReference() override { EndBoth(); }
    int Rounds() const override { return 9; }

private:
    void EndBoth()
    {
        desk_.reset();
        bare_.reset();
    }

    TDeskHome home_{kLargeEntryCount};
    std::optional<TStartedProgram> desk_;
    std::optional<TStartedProgram> bare_;
};

/// The peak resident size of the same two programs once they have painted.
class TMemoryBench : public TAmountComparison {
public:
    double Ours() override { return PeakOf(home_.DeskCommand()); }
    double Reference() override { return PeakOf(home_.BareCommand()); }
    std::string_view Unit() const override { return "KiB"; }

private:
    double PeakOf(const std::vector<std::string>& command)
    {
        const TStartedProgram program(command, home_.Environment());
        return static_cast<double>(program.PeakKiB());
    }

    TDeskHome home_{kLargeEntryCount};
};

const TBenchmark kStart = TBenchmark::Of<TStartBench>("start", 2);
const TBenchmark kMemory = TBenchmark::Of<TMemoryBench>("memory", 2);

}  // namespace
}  // namespace qv
