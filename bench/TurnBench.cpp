#include "Bench.h"
#include "BenchWidgets.h"
#include "LargeDatabase.h"
#include "views/daily/DailyView.h"

#include <QApplication>
#include <QMdiArea>

#include <memory>

namespace qv {
namespace {

constexpr int kDaysPerRound = 10;

/// The middle of the sample's ten years: the days have their entries, and the Overdue pane a long list.
const PackedDateTime kSampleToday = AddDays(kTestNow, kSampleDays / 2);

/// The Daily Planner goes to the next day and paints it, on the large database against a small one.
class TTurnBench : public TComparison {
public:
    TTurnBench()
    {
        desktop_.resize(1024, 768);
        desktop_.show();
    }

    ~TTurnBench() override { view_.reset(); }

    void BeforeOurs() override { ShowPlanner(large_); }
    void Ours() override { Turn(); }
    void BeforeReference() override { ShowPlanner(small_); }
    void Reference() override { Turn(); }

private:
    void ShowPlanner(TSampleDatabase& database)
    {
        view_.reset();
        database.Open();
        SetNow(kSampleToday);
        view_.reset(static_cast<TDailyView*>(MakeDailyView(QStringLiteral("Daily Planner"))));
        Require(view_ != nullptr);
        desktop_.addSubWindow(view_.get());
        view_->showMaximized();
        Paint();
    }

    void Turn()
    {
        for (int day = 0; day < kDaysPerRound; ++day) {
            view_->SetViewDate(AddDays(view_->CurrentDate(), 1).DateOnly());
            Paint();
        }
    }

    /// Draws the whole view at once, and lets whatever the paint queued run.
    void Paint()
    {
        Require(!view_->grab().isNull());
        QApplication::processEvents();
    }

    struct TWidgets {
        TWidgets() { NeedWidgets(); }
    } widgets_;
    TSampleDatabase large_;
    TSampleDatabase small_{SampleDirectory(1000)};
    QMdiArea desktop_;
    std::unique_ptr<TDailyView> view_;
};

const TBenchmark kTurn = TBenchmark::Of<TTurnBench>("turn", 1.5);

}  // namespace
}  // namespace qv
