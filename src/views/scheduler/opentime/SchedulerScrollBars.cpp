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
    const QSignalBlocker quiet(this);
    setValue(PositionOfDay(GetPackedNow(), date));
    repaint();
}

TAttendeeScrollBar::TAttendeeScrollBar(TViewPane& pane, NameAt nameAt)
    : TIndexScrollBar(pane), nameAt_(std::move(nameAt))
{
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
