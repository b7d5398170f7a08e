// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "ViewTurn.h"
#include "entries/people/WhoCatLists.h"
#include "views/scheduler/SchedulerView.h"

namespace qv {
namespace {

constexpr int kPagesPerRound = 3;

/// The Scheduler, its attendees every person of the sample, shows the next page of days and paints it, on
/// the team sample against its slice: each page gathers the people's busy time afresh.
class TTurnSchedulerBench : public TViewTurnBench {
private:
    TViewWindow* MakeView() override { return MakeSchedulerView(QStringLiteral("Scheduler")); }

    /// What a search for the people does.
    void Prepare() override
    {
        auto& view = ViewAs<TSchedulerView>();
        TViewSearch& search = *view.Search();
        auto& who = search.criteria.whoCat.assignees;
        who.isExplicit = true;
        who.combine = SetOperator::AnyOf;
        who.selection = {};
        for (const char* name : kSamplePeople) {
            const std::optional<int> item = gDatabase.lists[WhoCatKind::SharedAssigneeNames].Find(name);
            Require(item.has_value());
            who.selection.sharedNames.Add(*item);
        }
        Require(search.Apply(ApplyKind::UnstoredAssignees));
        view.LayoutPanes();
        view.SetFirstDay(AddDays(kSliceFirstDay, 1));

        const TBusyMaps& maps = view.Maps();
        const int pages = kPagesPerRound * view.PageRows();
        Require(maps.PersonCount() == static_cast<int>(std::size(kSamplePeople)) &&
                !maps.Union(0).IsEmpty() &&
                InSlice(view.FirstDay(), AddDays(view.FirstDay(), pages + maps.DayRows() - 1)));
    }

    void Turn() override
    {
        auto& view = ViewAs<TSchedulerView>();
        for (int page = 0; page < kPagesPerRound; ++page) {
            view.Scroll(RefreshMode::NextPage);
            Paint();
        }
    }
};

const TBenchmark kTurnScheduler = TBenchmark::Of<TTurnSchedulerBench>("turn-scheduler", 1.5);

}  // namespace
}  // namespace qv
