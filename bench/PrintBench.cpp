#include "Bench.h"
#include "BenchWidgets.h"
#include "LargeDatabase.h"
#include "printing/PrintJob.h"
#include "printing/ReportPrinter.h"
#include "printing/settings/ReportSettings.h"
#include "printing/ui/QtPrintDevice.h"

namespace qv {
namespace {

/// Lays the Global List of the open database out in full on the PDF printer, as a print run does before it
/// prints, with the list's own columns and amount of text; the number of pages.
int LayOutGlobalList()
{
    PrintJob job(gDatabase);
    ApplyReportDefaults(job, ReportKind::GlobalList);
    job.kind = ReportKind::GlobalList;
    job.which = WhichEntries::All;
    job.include = include::kEverything;
    job.from = kTestNow.DateOnly();
    job.to = job.from;
    TQtPrintDevice device(PrinterChoice{kPdfDevice, {}, {}});
    const auto printer = MakeMeasuredPrinter(job, device, PrintMode::Print);
    Require(printer != nullptr);
    Require(printer->Run() == kRunDone);
    return printer->PageNumber();
}

/// A page of a list of 10,000 entries against a page of a list of 1,000: the longer list is laid out once,
/// the shorter as often as it takes to make as many pages.
class TPrintGrowthBench : public TComparison {
public:
    TPrintGrowthBench()
    {
        NeedWidgets();
        large_.Open();
        const int largePages = LayOutGlobalList();
        small_.Open();
        const int smallPages = LayOutGlobalList();
        Require(smallPages > 0);
        repeats_ = std::max(1, (largePages + smallPages / 2) / smallPages);
    }

    void BeforeOurs() override { large_.Open(); }
    void Ours() override { Require(LayOutGlobalList() > 0); }
    void BeforeReference() override { small_.Open(); }
    void Reference() override
    {
        for (int i = 0; i < repeats_; ++i)
            Require(LayOutGlobalList() > 0);
    }

    int Rounds() const override { return 5; }

private:
    TSampleDatabase large_{SampleDirectory(10'000)};
    TSampleDatabase small_{SampleDirectory(1'000)};
    int repeats_ = 1;
};

const TBenchmark kPrintGrowth = TBenchmark::Of<TPrintGrowthBench>("print-growth", 1.5);

}  // namespace
}  // namespace qv
