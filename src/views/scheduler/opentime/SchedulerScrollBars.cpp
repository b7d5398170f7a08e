#include "views/scheduler/opentime/SchedulerScrollBars.h"

#include "entries/format/DateText.h"
#include "views/scheduler/opentime/OpenTimeGeometry.h"
#include "widgets/QtText.h"

#include <QLabel>
#include <QSignalBlocker>

namespace qv {

namespace {

/// A date tip and a name tip are both this many of the widest characters wide.
constexpr int kTipCharacters = 8;

}  // namespace

TDayScrollBar::TDayScrollBar(TViewPane& pane) : TIndexScrollBar(pane)
{
    setRange(kFirstPosition, kLastPosition);
    setValue(kFirstPosition);
    // A year of days is always worth scrolling.
    SetWorthScrolling(true);
}

void TDayScrollBar::Track(int position)
{
    QLabel* tip = EnsureTip();
    {
        const QSignalBlocker quiet(this);
        setSliderPosition(position);
    }
    if (tip == nullptr)
        return;
    tip->setText(FromAnsi(FormatDate(ThumbDate())));
    PlaceTipFor(kTipCharacters);
}

PackedDateTime TDayScrollBar::ThumbDate() const
{
    return DayAtPosition(GetPackedNow(), sliderPosition());
}

void TDayScrollBar::SetDate(PackedDateTime date)
{
    const int position = PositionOfDay(GetPackedNow(), date);
    if (position == value())
        return;
    const QSignalBlocker quiet(this);
    setValue(position);
    // The pane sets it while it paints: the bar follows in the same pass of the event loop.
    update();
}

TAttendeeScrollBar::TAttendeeScrollBar(TViewPane& pane, NameAt nameAt)
    : TIndexScrollBar(pane), nameAt_(std::move(nameAt))
{
    // Its range is the people, not keys: the pane enables it while they do not all fit.
    SetWorthScrolling(true);
}

void TAttendeeScrollBar::Track(int position)
{
    QLabel* tip = EnsureTip();
    {
        const QSignalBlocker quiet(this);
        setSliderPosition(position);
    }
    if (tip == nullptr || !nameAt_)
        return;
    tip->setText(FromAnsi(nameAt_(position)));
    PlaceTipFor(kTipCharacters);
}

}  // namespace qv
