#include "ViewTurn.h"
#include "views/daily/DailyView.h"

namespace qv {
namespace {

constexpr int kDaysPerRound = 10;

/// The Daily Planner goes to the next day and paints it, on the large database against a small one. In the
/// middle of the sample's ten years the days have their entries, and the Overdue pane a long list.
class TTurnBench : public TViewTurnBench {
public:
    TTurnBench()
        : TViewTurnBench(SampleDirectory(kLargeEntryCount), SampleDirectory(1000),
                         AddDays(kTestNow, kSampleDays / 2))
    {
    }

private:
    TViewWindow* MakeView() override { return MakeDailyView(QStringLiteral("Daily Planner")); }

    void Turn() override
    {
        auto& view = ViewAs<TDailyView>();
        for (int day = 0; day < kDaysPerRound; ++day) {
            view.SetViewDate(AddDays(view.CurrentDate(), 1).DateOnly());
            Paint();
        }
    }
};

const TBenchmark kTurn = TBenchmark::Of<TTurnBench>("turn", 1.5);

}  // namespace
}  // namespace qv
