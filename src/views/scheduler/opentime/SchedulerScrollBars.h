#pragma once

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif
#include "views/pane/IndexScrollBar.h"

#include <functional>

namespace qv {

/// The Used Time pane's vertical bar. It stands for the days from today (position 1) to a year on
/// (position 365), not for keys: the pane sets its range, and while the thumb is dragged the tip shows the
/// date under it. Today is read afresh from the clock, with its minute.
class TDayScrollBar : public TIndexScrollBar {
    Q_OBJECT

public:
    static constexpr int kFirstPosition = 1;
    static constexpr int kLastPosition = 365;

    explicit TDayScrollBar(TViewPane& pane);

    void Sync() override {}
    void SetIndexRange(const IndexKey&, const IndexKey&, int) override {}
    void Track(int position) override;

    /// The date at the thumb: today + (position - 1) days.
    PackedDateTime ThumbDate() const;
    /// Puts the thumb on a date's day, counted from today.
    void SetDate(PackedDateTime date);

protected:
    bool DrawTip(const IndexPosition&) override { return false; }
    void PlaceTip() override {}
};

/// The attendee pane's vertical bar: one position per chosen person, and a tip with the name of the person
/// at the dragged thumb. The pane tells it the names.
class TAttendeeScrollBar : public TIndexScrollBar {
    Q_OBJECT

public:
    using NameAt = std::function<std::string(int person)>;

    TAttendeeScrollBar(TViewPane& pane, NameAt nameAt);

    void Sync() override {}
    void SetIndexRange(const IndexKey&, const IndexKey&, int) override {}
    void Track(int position) override;

protected:
    bool DrawTip(const IndexPosition&) override { return false; }
    void PlaceTip() override {}

private:
    NameAt nameAt_;
};

}  // namespace qv
