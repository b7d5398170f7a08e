/*
 * Makes the scroll bar of a time-slot pane work on the time of day. Each override first asks
 * InTimeMode and hands over to TIndexScrollBar when there is no slice. Otherwise it converts
 * between thumb positions and index keys with the TimeThumb functions, reading the slice from the
 * view's slots each time, so a changed slice applies at the next call; the range itself changes
 * only in Sync.
 */
#include "views/timeslots/TimeScrollBar.h"

#include "views/timeslots/TimeSlotPane.h"
#include "views/timeslots/TimeThumb.h"

#include <QLabel>

#include <algorithm>

namespace qv {
namespace {

constexpr int kTimeTipLength = 7;  ///< "12:30pm"

}  // namespace

TTimeScrollBar::TTimeScrollBar(TViewPane& pane, TTimeSlots& slots) : TIndexScrollBar(pane), slots_(slots) {}

bool TTimeScrollBar::InTimeMode() const
{
    return slots_.SlotMinutes() > 0;
}

void TTimeScrollBar::Sync()
{
    if (!InTimeMode())
        return TIndexScrollBar::Sync();
    // Setting the range may also move the value to fit. Blocking the signals keeps that from
    // looking like a scroll by the user.
    const QSignalBlocker quiet(this);
    setRange(0, TimeThumbMaximum(slots_.SlotMinutes()));
}

std::optional<IndexPosition> TTimeScrollBar::ThumbToIndex()
{
    if (!InTimeMode())
        return TIndexScrollBar::ThumbToIndex();
    // The slider position is read, not the value, as the two can differ while the thumb is
    // dragged.
    return IndexPosition{TimeThumbKey(slots_.SlotDay(), slots_.SlotMinutes(), sliderPosition()), 0, false};
}

std::optional<int> TTimeScrollBar::IndexToThumb(const IndexKey& key)
{
    if (!InTimeMode())
        return TIndexScrollBar::IndexToThumb(key);
    return TimeThumbPosition(key, slots_.SlotMinutes());
}

void TTimeScrollBar::SetIndexRange(const IndexKey& keyA, const IndexKey& keyB, int pageSize)
{
    if (!InTimeMode())
        return TIndexScrollBar::SetIndexRange(keyA, keyB, pageSize);
    {
        const QSignalBlocker quiet(this);
        // A slot stands for one step, whatever the page holds.
        setPageStep(1);
        // A thumb that the user is holding is left alone, or it would jump away from the mouse.
        if (!isSliderDown())
            setValue(TimeThumbPosition(keyA, slots_.SlotMinutes()));
    }
    SetWorthScrolling(true);
}

void TTimeScrollBar::Track(int position)
{
    if (!InTimeMode())
        return TIndexScrollBar::Track(position);
    {
        const QSignalBlocker quiet(this);
        // This comes before ThumbToIndex, which reads the slider position; in the other order the
        // tip would tell the previous time.
        setSliderPosition(std::clamp(position, minimum(), maximum()));
    }
    const auto at = ThumbToIndex();
    if (at && EnsureTip() != nullptr)
        (void)DrawTip(*at);
}

bool TTimeScrollBar::DrawTip(const IndexPosition& at)
{
    if (!InTimeMode())
        return TIndexScrollBar::DrawTip(at);
    if (QLabel* tip = Tip(); tip != nullptr) {
        const int slice = slots_.SlotMinutes();
        // The key is turned back into a position first, so the tip names the slot's time: with a
        // slice of 30, position 21 is minute 630, or 10:30.
        const std::string text = TimeThumbTip(slice, TimeThumbPosition(at.key, slice));
        tip->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return true;
}

void TTimeScrollBar::PlaceTip()
{
    if (!InTimeMode())
        return TIndexScrollBar::PlaceTip();
    PlaceTipFor(kTimeTipLength);
}

}  // namespace qv
