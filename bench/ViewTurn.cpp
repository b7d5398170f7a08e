/*
 * Opens a view on one of two sample databases and brings it to a painted first page, so that only
 * the turns are left to time.
 */
#include "ViewTurn.h"

#include "BenchWidgets.h"
#include "views/ViewWindow.h"

#include <QApplication>

namespace qv {

TViewTurnBench::TWidgets::TWidgets()
{
    // As the first member, widgets_ runs this before desktop_ is built; a QWidget needs the
    // application object to exist.
    NeedWidgets();
}

TViewTurnBench::TViewTurnBench(const std::string& large, const std::string& small, PackedDateTime today)
    : large_(large), small_(small), today_(today)
{
    desktop_.resize(1024, 768);
    desktop_.show();
}

TViewTurnBench::TViewTurnBench()
    : TViewTurnBench(TeamSampleDirectory(), SampleSliceDirectory(), AddDays(kSliceFirstDay, kSliceDays / 2))
{
}

TViewTurnBench::~TViewTurnBench()
{
    view_.reset();
}

void TViewTurnBench::Show(TSampleDatabase& database)
{
    view_.reset();
    database.Open();
    // The clock is set before MakeView, so the new view already finds today_ as the time.
    SetNow(today_);
    view_.reset(MakeView());
    Require(view_ != nullptr);
    desktop_.addSubWindow(view_.get());
    view_->showMaximized();
    Prepare();
    Paint();
}

void TViewTurnBench::Paint()
{
    Require(!view_->grab().isNull());
    QApplication::processEvents();
}

}  // namespace qv
