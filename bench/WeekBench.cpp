#include "Bench.h"
#include "BenchWidgets.h"
#include "LargeDatabase.h"
#include "views/weekly/WeeklyView.h"

#include <QApplication>
#include <QMdiArea>

#include <memory>

namespace qv {
namespace {

constexpr int kSmallEntryCount = 1000;
constexpr int kWeeksPerRound = 6;

/// The weeks shown lie within the days of the small sample, whose entries are as dense as the large one's:
/// both show full lists of the same kind.
const PackedDateTime kFirstWeek = WeekStartOf(AddDays(kTestNow, 7));
const PackedDateTime kToday = AddDays(kTestNow, DenseSampleDays(kSmallEntryCount) / 2);
static_assert(7 + 7 * (kWeeksPerRound + 1) <= DenseSampleDays(kSmallEntryCount));

/// The Weekly Planner goes to the next week and paints it, on the large database against a small one.
class TTurnWeekBench : public TComparison {
public:
    TTurnWeekBench()
    {
        desktop_.resize(1024, 768);
        desktop_.show();
    }

    ~TTurnWeekBench() override { view_.reset(); }

    void BeforeOurs() override { ShowPlanner(large_); }
    void Ours() override { Turn(); }
    void BeforeReference() override { ShowPlanner(small_); }
    void Reference() override { Turn(); }

private:
    void ShowPlanner(TSampleDatabase& database)
    {
        view_.reset();
        database.Open();
        SetNow(kToday);
        view_.reset(static_cast<TWeeklyView*>(MakeWeeklyView(QStringLiteral("Weekly Planner"))));
        Require(view_ != nullptr);
        desktop_.addSubWindow(view_.get());
        view_->showMaximized();
        view_->GoToDate(kFirstWeek);
        Paint();
    }

    void Turn()
    {
        view_->GoToDate(kFirstWeek);
        Paint();
        for (int week = 1; week <= kWeeksPerRound; ++week) {
            view_->GoToDate(AddDays(kFirstWeek, 7 * week));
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
    TSampleDatabase small_{DenseSampleDirectory(kSmallEntryCount)};
    QMdiArea desktop_;
    std::unique_ptr<TWeeklyView> view_;
};

const TBenchmark kTurnWeek = TBenchmark::Of<TTurnWeekBench>("turn-week", 1.5);

}  // namespace
}  // namespace qv
