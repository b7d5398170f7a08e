/*
 * Maps the thumb of a scroll bar to a month and back, counting from the year given at
 * construction. Sync, SetDate and Track block the bar's signals, so that a thumb moved by code
 * does not report itself as a scroll.
 */
#include "views/monthly/MonthScrollBar.h"

#include "views/monthly/MonthGrid.h"
#include "widgets/QtText.h"

#include <QLabel>

#include <algorithm>

namespace qv {

namespace {
constexpr int kMonthTipLength = 8;
}  // namespace

TMonthScrollBar::TMonthScrollBar(TViewPane& pane, int thisYear) : TIndexScrollBar(pane), thisYear_(thisYear)
{
    Sync();
    SetWorthScrolling(true);
}

void TMonthScrollBar::SetDate(PackedDateTime date)
{
    const QSignalBlocker quiet(this);
    setValue(std::clamp(MonthPosition(date, thisYear_), monthly::kFirstPosition, monthly::kLastPosition));
    update();
}

PackedDateTime TMonthScrollBar::PositionToDate() const
{
    // Not value(), which can lag behind the thumb while it is dragged.
    return PositionMonth(sliderPosition(), thisYear_);
}

void TMonthScrollBar::Sync()
{
    const QSignalBlocker quiet(this);
    setRange(monthly::kFirstPosition, monthly::kLastPosition);
    setSingleStep(1);
    setPageStep(1);
}

void TMonthScrollBar::SetIndexRange(const IndexKey&, const IndexKey&, int)
{
    SetWorthScrolling(true);
}

void TMonthScrollBar::Track(int position)
{
    {
        const QSignalBlocker quiet(this);
        // The thumb moves first, because the tip's month is read back from its position.
        setSliderPosition(std::clamp(position, minimum(), maximum()));
    }
    if (QLabel* tip = EnsureTip(); tip != nullptr)
        tip->setText(FromAnsi(MonthTipText(PositionToDate())));
}

void TMonthScrollBar::PlaceTip()
{
    PlaceTipFor(kMonthTipLength);
}

}  // namespace qv
