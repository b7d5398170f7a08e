#include "ViewTurn.h"
#include "views/global/GlobalView.h"
#include "views/pane/ViewPane.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qv {
namespace {

constexpr int kPagesPerRound = 10;

/// The Global List, which holds entries of every type, newest first, pages down and paints each page, on the
/// team sample against its entries saved last: the pages show the same entries.
class TTurnListBench : public TViewTurnBench {
public:
    TTurnListBench()
        : TViewTurnBench(TeamSampleDirectory(), LatestSampleDirectory(),
                         AddDays(kSliceFirstDay, kSliceDays / 2))
    {
    }

private:
    TViewWindow* MakeView() override
    {
        TViewWindow* view = MakeGlobalView(QStringLiteral("Global List"));
        Require(view == nullptr || !view->Panes().empty());
        return view;
    }

    void Turn() override
    {
        TViewPane& pane = *ViewAs<TGlobalView>().Panes().front().pane;
        for (int page = 0; page < kPagesPerRound; ++page) {
            pane.VerticalScroll(TViewPane::ScrollAction::PageDown);
            Paint();
        }
        // Both sides end on a full page that starts at the same entry.
        const TEntryBox* top = pane.TopBox();
        Require(top != nullptr && !top->IsEmpty() && pane.BottomBox() != nullptr &&
                !pane.BottomBox()->IsEmpty());
        const auto shown = std::span(top->key).first(TraitsOf(IndexKind::Modified).comparedLength);
        if (lastTop_.empty())
            lastTop_.assign(shown.begin(), shown.end());
        Require(std::ranges::equal(shown, lastTop_));
    }

    std::vector<std::uint8_t> lastTop_;
};

const TBenchmark kTurnList = TBenchmark::Of<TTurnListBench>("turn-list", 1.5);

}  // namespace
}  // namespace qv
