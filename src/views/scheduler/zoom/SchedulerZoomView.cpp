/*
 * Presents one day as a walk in which entries from the index alternate with empty half-hour rows.
 * The seeks and steps fetch an entry through TViewWindow, and Interleave lets counter_ decide
 * whether that entry or an empty row comes next. An entry that must wait is parked in held_, where
 * the next Step finds it. Busy time, new meetings and the people for a drop come from the
 * Scheduler, narrowed to person_ when one is set.
 */
#include "views/scheduler/zoom/SchedulerZoomView.h"

#include "editing/drop/EntryDrop.h"
#include "editing/schedule/Attendees.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/format/DateText.h"
#include "search/ViewSearch.h"
#include "storage/keyindex/KeyEncoders.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Navigation.h"
#include "views/scheduler/zoom/SchedulerZoomColumns.h"
#include "views/scheduler/zoom/SchedulerZoomPane.h"
#include "views/timeslots/TimeThumb.h"
#include "widgets/QtText.h"

#include <QFontMetrics>

namespace qv {

// The start is clamped so that a full hour still fits in the day, then cut to the hour: minute 630
// becomes 600.
TSchedulerZoomView::TSchedulerZoomView(TViewWindow& owner, TOpenTimeHost& scheduler,
                                       std::optional<ZoomPerson> person, int startMinute)
    : TZoomView(owner, ViewType::Scheduler), scheduler_(scheduler), person_(person),
      startMinute_(std::clamp(startMinute, 0, kEndOfDay - 60) / 60 * 60)
{
    // Called from this constructor because a virtual call made in a base constructor would not
    // reach the CreatePane override here.
    CreatePanes();
    ResetPanes(false);
}

TSchedulerZoomView::~TSchedulerZoomView() = default;

void TSchedulerZoomView::ShowZoomDay(PackedDateTime day)
{
    ShowDay(day);
    if (!person_)
        return;
    // The caption takes at most the first 12 characters of the name; a shorter name goes in whole.
    const std::string_view name = Session().lists.Name(WhoCatItem{person_->kind, person_->item});
    setWindowTitle(FromAnsi(FormatDate(day)) + QStringLiteral(" - ") + FromAnsi(name.substr(0, 12)));
}

IndexKey TSchedulerZoomView::InitStartKey(const TViewPane&) const
{
    return *DayKey(IndexKind::MainDate, Day(), false);
}

IndexKey TSchedulerZoomView::InitEndKey(const TViewPane&) const
{
    return *DayKey(IndexKind::MainDate, Day(), true);
}

IndexKey TSchedulerZoomView::GetPositionKey(const TViewPane&) const
{
    // The last argument is a row number, not a minute: a start at 600 is half-hour row 20.
    return TimeThumbKey(Day(), kZoomSlotMinutes, startMinute_ / kZoomSlotMinutes);
}

TViewPane* TSchedulerZoomView::CreatePane(int n)
{
    return new TSchedulerZoomPane(*this, *this, n, Client());
}

void TSchedulerZoomView::PlacePane(PaneSlot& slot)
{
    TZoomView::PlacePane(slot);
    TViewPane& pane = *slot.pane;
    // Placing can happen again for the same pane, so the old columns go first; otherwise each pass
    // would add another set.
    pane.ClearColumns();
    const TViewSearch* search = Owner().Search();
    const bool showWho = !person_ && search != nullptr && search->filtersAssignees;
    for (const ColumnSlot& column :
         SchedulerZoomColumns(QFontMetrics(ViewFont()).averageCharWidth(), showWho))
        pane.AddColumn(column.field, column.align, column.position, column.width, column.fullHeight,
                       column.flowing);
}

int TSchedulerZoomView::HourColumnWidth() const
{
    const QFontMetrics metrics(ViewFont());
    return std::max(metrics.horizontalAdvance(QStringLiteral("am")),
                    metrics.horizontalAdvance(QStringLiteral("pm"))) +
           4;
}

bool TSchedulerZoomView::IsSlotFree(int minute) const
{
    // A person or date that the maps do not hold counts as not busy, so its rows read as free,
    // though NewEntry makes nothing there.
    return !IsZoomSlotBusy(scheduler_.Maps(), scheduler_.DayOffset(), Day(), person_, minute);
}

bool TSchedulerZoomView::IncludesEntry(TEntry& entry)
{
    // The owner accepts entries the user may not read, for their busy time; the zoom lists only the others.
    if (!entry.CanView() || !Owner().IncludesEntry(entry))
        return false;
    if (!person_)
        return true;
    return EntryConcerns({person_->kind, person_->item}, entry, Session().lists);
}

void TSchedulerZoomView::NewEntry(TViewPane&, std::optional<int> minutes)
{
    // Without a minute from the pane, the meeting goes to the window's first hour. No selection
    // comes back when the person or the date has no row in the maps.
    const auto selection =
        ZoomNewEntrySelection(scheduler_.Maps(), Day(), person_, minutes.value_or(startMinute_));
    if (!selection)
        return;
    // The range reaches NewScheduleFromRange through the Scheduler's own selection, so it must be
    // stored before the call. Setting both ends to -1 afterwards leaves no range of this window's
    // behind.
    scheduler_.Selection() = *selection;
    scheduler_.NewScheduleFromRange(0);
    scheduler_.Selection().first = scheduler_.Selection().last = -1;
}

DropAnswer TSchedulerZoomView::QueryDrop(const DraggedEntry& entry)
{
    return AnswerOverPane(entry, DropPlace::SchedulerTime);
}

bool TSchedulerZoomView::DropEntry(DragInfo& drag)
{
    // The test for an empty pane list also protects the front() below.
    if (!rect().contains(mapFromGlobal(drag.globalPoint)) || Panes().empty())
        return false;
    TViewPane& pane = *Panes().front().pane;
    const QPoint point = pane.mapFromGlobal(drag.globalPoint);
    TPaneColumn* column = pane.ColumnAtPoint(point);
    const TEntryBox* box = column != nullptr ? column->BoxAtPoint(point) : nullptr;
    // A box without a time inside the day cannot give the drop a minute, so it is refused like a
    // point outside the rows.
    if (box == nullptr || box->timeOfDay < 0 || box->timeOfDay >= kEndOfDay)
        return false;
    // The minute is rounded down to its row: an entry box at 575 gives 570.
    DropTarget target{.place = DropPlace::SchedulerTime,
                      .day = Day().DateOnly(),
                      .minute = box->timeOfDay / kZoomSlotMinutes * kZoomSlotMinutes,
                      .slotLength = kZoomSlotMinutes};
    // Only the two assignee lists can name people for an entry; a zoom on any other kind refuses
    // the drop.
    if (person_) {
        if (person_->kind != WhoCatKind::SharedAssigneeNames &&
            person_->kind != WhoCatKind::PersonalAssigneeNames)
            return false;
        target.assignees = AssigneesOf({person_->kind, person_->item});
    } else {
        target.assignees = scheduler_.ChosenAssignees();
    }
    // The drop rules refuse a change to an entry that the user may not modify.
    return DropEntryOn(Session(), DroppedOf(drag.box), target);
}

// --- The walk of the day, half-hour by half-hour --------------------------------------------------------

std::optional<RecordId> TSchedulerZoomView::Interleave(TEntry& entry, std::optional<RecordId> found,
                                                       bool forward)
{
    // Stays empty when the index has nothing more, yet the counter is still asked, since empty
    // rows may remain before the end of the day.
    std::optional<ZoomCandidate> candidate;
    if (found)
        candidate = ZoomCandidate{entry.Header().mainDate, entry.IsMultiDay()};
    const ZoomSlot slot = forward ? counter_.Forward(Day(), candidate) : counter_.Backward(Day(), candidate);
    if (slot.kind == ZoomSlot::Kind::Entry) {
        // A multi-day entry is handed out with its minute replaced by kNoTime, in this object's
        // header only; nothing is stored here.
        if (candidate && candidate->multiDay)
            entry.Header().mainDate = entry.Header().mainDate.WithMinute(kNoTime);
        return found;
    }
    // The entry has to be moved away before InitNewEntry below reuses the same object for the
    // empty row.
    if (slot.pushBack)
        held_ = std::make_unique<TEntry>(std::move(entry));
    if (slot.kind == ZoomSlot::Kind::End || !InitNewEntry(entry, slot.minute))
        return std::nullopt;
    // An empty row is reported like a found entry, by the id that the object now carries.
    return entry.recordId;
}

std::optional<RecordId> TSchedulerZoomView::SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                        bool occurrence, TypeMask types)
{
    // A seek starts a new walk; an entry still held from the old one would otherwise come out at
    // the next Step.
    held_.reset();
    const auto found = TViewWindow::SeekForward(pane, entry, key, occurrence, types);
    // The counter must be started from the key's minute before Interleave asks it for the first
    // row.
    counter_.StartForward(GetKeyDate(key).Minute(), pane.ScrollPending());
    return Interleave(entry, found, true);
}

std::optional<RecordId> TSchedulerZoomView::SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                         bool occurrence, TypeMask types)
{
    held_.reset();
    const auto found = TViewWindow::SeekBackward(pane, entry, key, occurrence, types);
    // Walking backward, the counter is also told whether the pane is in its LineUp state.
    counter_.StartBackward(GetKeyDate(key).Minute(), pane.ScrollPending(),
                           pane.State() == PaintState::LineUp);
    return Interleave(entry, found, false);
}

std::optional<RecordId> TSchedulerZoomView::Step(TViewPane& pane, TEntry& entry, TypeMask types, bool forward)
{
    std::optional<RecordId> found;
    // The index already stands past the held entry, so reading on would lose it. It is offered to
    // Interleave again instead, and may be held again while more empty rows come before it.
    if (held_) {
        entry = std::move(*held_);
        held_.reset();
        found = entry.recordId;
    } else {
        found =
            forward ? TViewWindow::NextEntry(pane, entry, types) : TViewWindow::PrevEntry(pane, entry, types);
    }
    return Interleave(entry, found, forward);
}

std::optional<RecordId> TSchedulerZoomView::NextEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return Step(pane, entry, types, true);
}

std::optional<RecordId> TSchedulerZoomView::PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return Step(pane, entry, types, false);
}

}  // namespace qv
