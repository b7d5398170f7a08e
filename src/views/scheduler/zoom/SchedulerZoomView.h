#pragma once

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "views/scheduler/opentime/OpenTimeHost.h"
#include "views/scheduler/zoom/ZoomMaps.h"
#include "views/scheduler/zoom/ZoomSlots.h"
#include "views/timeslots/TimeSlotPane.h"
#include "views/zoom/ZoomView.h"
#endif

#include <memory>
#include <optional>

namespace qv {

/// The Scheduler's zoom window: the entries of one date in half-hour rows, for every person the Scheduler
/// shows (opened from the Used Time pane) or for one (opened from the attendee pane). A half-hour that no
/// entry starts in is an empty row, marked busy when the Scheduler's maps say that time is taken, so the user
/// sees the time of entries he may not list (TSchedulerZoomPane draws a bar there). A double click on a free
/// empty row makes a half-hour meeting there.
///
/// The Scheduler makes it, gives it its person, date and first hour, and alone destroys it.
///
/// An entry dropped on a half-hour moves there and becomes the entry of the zoom's people (a Schedule entry
/// the user may modify), or gives a half-hour meeting of them; the Scheduler's drop rules decide.
class TSchedulerZoomView : public TZoomView, public TTimeSlots {
    Q_OBJECT

public:
    TSchedulerZoomView(TViewWindow& owner, TOpenTimeHost& scheduler, std::optional<ZoomPerson> person,
                       int startMinute);
    ~TSchedulerZoomView() override;

    const std::optional<ZoomPerson>& Person() const { return person_; }
    int StartMinute() const { return startMinute_; }
    /// Shows the date; for one person the caption adds " - " and the person's name.
    void ShowZoomDay(PackedDateTime day);

    IndexKey InitStartKey(const TViewPane& pane) const override;
    IndexKey InitEndKey(const TViewPane& pane) const override;
    IndexKey GetPositionKey(const TViewPane& pane) const override;
    TViewPane* CreatePane(int n) override;
    void PlacePane(PaneSlot& slot) override;

    /// Only entries the user may view, by the owner's test (which alone counts the others as busy time); for
    /// one person the entry must also concern that person, as the person's busy time
    /// counts it (a personal name only in the current member's own entries).
    bool IncludesEntry(TEntry& entry) override;
    void NewEntry(TViewPane& pane, std::optional<int> minutes) override;
    /// Passes what is outside the window, refuses what is outside its pane.
    DropAnswer QueryDrop(const DraggedEntry& entry) override;
    /// False when refused, failed or not over a row of the pane; then nothing changed.
    bool DropEntry(DragInfo& drag) override;

    std::optional<RecordId> SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                        TypeMask types) override;
    std::optional<RecordId> SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key, bool occurrence,
                                         TypeMask types) override;
    std::optional<RecordId> NextEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;
    std::optional<RecordId> PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types) override;

    // TTimeSlots
    int SlotMinutes() const override { return kZoomSlotMinutes; }
    PackedDateTime SlotDay() const override { return Day(); }
    int HourColumnWidth() const override;
    bool IsSlotFree(int minute) const override;

private:
    std::optional<RecordId> Interleave(TEntry& entry, std::optional<RecordId> found, bool forward);
    std::optional<RecordId> Step(TViewPane& pane, TEntry& entry, TypeMask types, bool forward);

    TOpenTimeHost& scheduler_;
    std::optional<ZoomPerson> person_;
    int startMinute_ = 0;
    TZoomSlotCounter counter_;
    /// The entry that waits behind an empty row: the index has already passed it.
    std::unique_ptr<TEntry> held_;
};

}  // namespace qv
