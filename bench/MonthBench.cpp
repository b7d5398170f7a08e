#include "ViewTurn.h"
#include "views/monthly/MonthlyView.h"

namespace qv {
namespace {

constexpr int kTurnsPerRound = 4;

/// The slice holds the grids of its two months, February and March 2038.
const PackedDateTime kFirstMonth = AddDays(kSliceFirstDay, 1);

bool GridInSlice(const TMonthGrid& grid)
{
    return InSlice(grid.GridStart(), grid.CellDate(grid.CellCount() - 1));
}

/// The Monthly Planner pages to the next month and paints it, and back again, on the team sample against
/// its slice.
class TTurnMonthBench : public TViewTurnBench {
private:
    TViewWindow* MakeView() override { return MakeMonthlyView(QStringLiteral("Monthly Planner")); }

    void Prepare() override
    {
        auto& view = ViewAs<TMonthlyView>();
        view.GoToDate(kFirstMonth);
        TMonthGrid next = view.Grid();
        next.SetMonth(MonthMove::MonthsOn);
        Require(GridInSlice(view.Grid()) && GridInSlice(next));
    }

    void Turn() override
    {
        auto& view = ViewAs<TMonthlyView>();
        for (int turn = 0; turn < kTurnsPerRound; ++turn) {
            view.PageMonth(turn % 2 == 0);
            Paint();
        }
    }
};

const TBenchmark kTurnMonth = TBenchmark::Of<TTurnMonthBench>("turn-month", 1.5);

}  // namespace
}  // namespace qv
