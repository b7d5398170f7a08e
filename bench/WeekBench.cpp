#include "ViewTurn.h"
#include "views/weekly/WeeklyView.h"

namespace qv {
namespace {

constexpr int kWeeksPerRound = 6;

/// The slice's first Monday.
const PackedDateTime kFirstWeek = WeekStartOf(AddDays(kSliceFirstDay, 1));

/// The Weekly Planner goes to the next week and paints it, on the team sample against its slice.
class TTurnWeekBench : public TViewTurnBench {
public:
    TTurnWeekBench() { Require(InSlice(kFirstWeek, AddDays(kFirstWeek, 7 * (kWeeksPerRound + 1) - 1))); }

private:
    TViewWindow* MakeView() override { return MakeWeeklyView(QStringLiteral("Weekly Planner")); }
    void Prepare() override { ViewAs<TWeeklyView>().GoToDate(kFirstWeek); }

    void Turn() override
    {
        auto& view = ViewAs<TWeeklyView>();
        for (int week = 1; week <= kWeeksPerRound; ++week) {
            view.GoToDate(AddDays(kFirstWeek, 7 * week));
            Paint();
        }
    }
};

const TBenchmark kTurnWeek = TBenchmark::Of<TTurnWeekBench>("turn-week", 1.5);

}  // namespace
}  // namespace qv
