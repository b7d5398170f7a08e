#include "Bench.h"
#include "BenchWidgets.h"
#include "LargeDatabase.h"
#include "views/global/GlobalView.h"
#include "views/pane/ViewPane.h"

#include <QApplication>
#include <QMdiArea>

#include <memory>

namespace qv {
namespace {

constexpr int kPagesPerRound = 10;

/// The middle of the sample's ten years.
const PackedDateTime kSampleToday = AddDays(kTestNow, kSampleDays / 2);

/// The Global List, which holds entries of every type, pages down and paints each page, on the large
/// database against a small one. Every page is full in both.
class TTurnListBench : public TComparison {
public:
    TTurnListBench()
    {
        desktop_.resize(1024, 768);
        desktop_.show();
    }

    ~TTurnListBench() override { view_.reset(); }

    void BeforeOurs() override { ShowList(large_); }
    void Ours() override { Turn(); }
    void BeforeReference() override { ShowList(small_); }
    void Reference() override { Turn(); }

private:
    void ShowList(TSampleDatabase& database)
    {
        view_.reset();
        database.Open();
        SetNow(kSampleToday);
        view_.reset(static_cast<TGlobalView*>(MakeGlobalView(QStringLiteral("Global List"))));
        Require(view_ != nullptr && !view_->Panes().empty());
        desktop_.addSubWindow(view_.get());
        view_->showMaximized();
        Paint();
    }

    void Turn()
    {
        TViewPane& pane = *view_->Panes().front().pane;
        for (int page = 0; page < kPagesPerRound; ++page) {
            pane.VerticalScroll(TViewPane::ScrollAction::PageDown);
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
    std::unique_ptr<TGlobalView> view_;
};

const TBenchmark kTurnList = TBenchmark::Of<TTurnListBench>("turn-list", 1.5);

}  // namespace
}  // namespace qv
