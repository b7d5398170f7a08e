// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "session/DatabaseMenus.h"
#include "views/daily/DailyColumns.h"
#include "views/daily/DailyLayout.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/navigation/Navigation.h"
#include "views/timeslots/ScheduleTimes.h"
#include "views/weekly/WeekPane.h"
#include "views/weekly/WeeklyView.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

/// The longest date a caption shows.
constexpr std::size_t kCaptionLength = 40;

static_assert(weekly::kWeekPane == TPlannerView::kCalendarPane);

constexpr ZoomButton kZoomButtons[] = {
    {"zoomMonday", StringId::WeeklyZoomDay},    {"zoomTuesday", StringId::WeeklyZoomDay},
    {"zoomWednesday", StringId::WeeklyZoomDay}, {"zoomThursday", StringId::WeeklyZoomDay},
    {"zoomFriday", StringId::WeeklyZoomDay},    {"zoomSaturday", StringId::WeeklyZoomDay},
    {"zoomSunday", StringId::WeeklyZoomDay},    {"showWholeWeek", StringId::WeeklyShowWeek},
};
static_assert(std::size(kZoomButtons) == weekly::kWholeWeek + 1);

const PlannerKind kWeeklyPlanner{
    .type = ViewType::WeeklyPlanner,
    .objectName = "QV2VIEW_WEEKLY",
    .section = "Weekly Planner",
    .help = HelpContext{665},
    .filter = FilterKind::AllButMessages,
    .zoomButtons = kZoomButtons,
};

}  // namespace

TWeeklyView::TWeeklyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TPlannerView(kWeeklyPlanner, session, title, parent), weekStart_(WeekStartOf(CurrentDate()))
{
    Open(new TWeekPane(*this, session, CurrentDate(), Client()));
}

TWeekPane& TWeeklyView::WeekPane() const
{
    return static_cast<TWeekPane&>(DatePane());
}

// --- The week and its days
// ------------------------------------------------------------------------------------

void TWeeklyView::ShowWeekOf(PackedDateTime date)
{
    if (calendarEcho_.Swallow(date))
        return;
    SetCurrentDate(date.WithMinute(kNoTime));
    weekStart_ = WeekStartOf(date);
    (void)Search()->Apply(ApplyKind::Recompute);
    occurrenceDate_.reset();
    SyncCurrentDay(date);
    for (const PaneSlot& slot : Panes())
        slot.pane->ResetSelection();
    DatePane().InvalidateHeader();
    Client()->update();
    Repaint(false, false, true);
}

bool TWeeklyView::CanFind() const
{
    return HasFindDatePrompt();
}

void TWeeklyView::SyncCurrentDay(PackedDateTime date)
{
    if (CurrentPane() == nullptr)
        return;
    const int day = WeekDayIndex(date);
    const auto* keyboard = qobject_cast<TViewPane*>(QApplication::focusWidget());
    SetCurrentPane(Pane(day));
    // The keys go to the current list: one of this view's lists that had them hands them on.
    if (keyboard != nullptr && keyboard != CurrentPane() && isAncestorOf(keyboard))
        CurrentPane()->setFocus(Qt::OtherFocusReason);
    RedrawFrames();
    if (ZoomMode() != weekly::kWholeWeek && ZoomMode() != day)
        SetZoomMode(day);
    calendarEcho_.Clear();
}

void TWeeklyView::SyncWeekPane()
{
    const TViewPane* current = CurrentPane();
    if (current == nullptr)
        return;
    const PackedDateTime day = DayOf(current->Number());
    SetCurrentDate(day.WithMinute(kNoTime));
    if (CompareDates(DatePane().Date(), day) == 0)
        return;
    calendarEcho_.Expect(day);
    DatePane().SetDate(day);
}

bool TWeeklyView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TPlannerView::RunSearch(kind, prompts);
    // The table's keys follow only the entries of the search: another result needs them afresh.
    occurrenceDate_.reset();
    return done;
}

bool TWeeklyView::LoadOccurrences(TViewPane& pane)
{
    if (TPlannerView::LoadOccurrences(pane))
        occurrenceDate_ = CurrentDate().DateOnly();
    const PackedDateTime day = DayOf(pane.Number());
    if (occurrenceDate_ == day)
        return false;
    // Painting the lists in day order steps the table a day at a time; any other move computes it anew.
    {
        const TWaitCursor wait;
        if (occurrenceDate_ && AddDays(*occurrenceDate_, 1) == day)
            (void)PlannerSession().repeatTable.RefreshRepeatKeysOnDate(*occurrenceDate_);
        else
            (void)PlannerSession().repeatTable.RefreshRepeatTable(day);
    }
    occurrenceDate_ = day;
    return true;
}

// A day's list runs from the day's first key to its last, untimed entries included.
IndexKey TWeeklyView::InitStartKey(const TViewPane& pane) const
{
    return *DayKey(IndexKind::MainDate, DayOf(pane.Number()), false);
}

IndexKey TWeeklyView::InitEndKey(const TViewPane& pane) const
{
    return *DayKey(IndexKind::MainDate, DayOf(pane.Number()), true);
}

bool TWeeklyView::KeyInView(const TViewPane& pane, const IndexKey& key, RecordId /*record*/) const
{
    return KeyOnDay(key, DayOf(pane.Number()));
}

std::optional<std::string> TWeeklyView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    if (auto time = ScheduleTimeCellText(entry, field))
        return time;
    return TPlannerView::OwnCellText(entry, field);
}

// --- Zoom and keyboard
// ---------------------------------------------------------------------------------------------

std::vector<QRect> TWeeklyView::ZoomButtonPlaces() const
{
    const auto places = WeekZoomButtons(ZoomMode(), Frame());
    return {places.begin(), places.end()};
}

int TWeeklyView::TabTarget(int from, bool backward) const
{
    return WeekTabTarget(from, backward, ZoomMode(), IsCalendarShown());
}

PlannerZoom TWeeklyView::StoredZoom() const
{
    return {weekly::kWholeWeek, WeekDayIndex(CurrentDate())};
}

// --- Settings and changes
// -------------------------------------------------------------------------------------

void TWeeklyView::RefreshIfDirty(bool force)
{
    if (IsDirty() || force) {
        // A list that still shows the start of its day opens there again, so that new entries at the top
        // appear.
        TViewPane* earlier = CurrentPane();
        for (const PaneSlot& slot : Panes()) {
            SetCurrentPane(slot.pane);
            if (CheckCurrentEntry())
                slot.pane->ResetSelection();
        }
        SetCurrentPane(earlier);
    }
    TPlannerView::RefreshIfDirty(force);
}

// --- Layout and painting
// --------------------------------------------------------------------------------------

WeeklyFrame TWeeklyView::Frame() const
{
    return {.client = ClientRect(),
            .weekPaneWidth = CalendarWidth(),
            .headerHeight = QFontMetrics(HeaderFont()).height()};
}

void TWeeklyView::PlacePane(PaneSlot& slot)
{
    TViewPane& pane = *slot.pane;
    const int n = pane.Number();
    slot.rect = WeekDayListRect(n, ZoomMode(), Frame());
    // The left half's bars face the right half.
    PreparePane(pane, n <= 2);

    // A day list has the columns of the Daily Planner's schedule: begin, end, perhaps Who, then the text.
    const DailyColumnMetrics metrics{.charWidth = QFontMetrics(ViewFont()).averageCharWidth(),
                                     .showWho = ShowsWho(),
                                     .paneBackground = GetBackColor()};
    AddDailyColumns(pane, daily::kSchedule, metrics);
}

void TWeeklyView::PaintViewArea(QPainter& painter, const QRect& update)
{
    const WeeklyFrame frame = Frame();
    const QRect area = frame.Area();
    FrameBox(painter, area);
    DrawDivider(painter, WeekDividerX(ZoomMode(), frame), area.top(), false);

    painter.save();
    painter.setFont(ViewFont());
    for (int n = 0; n < weekly::kDayCount; ++n) {
        const QRect box = WeekCaptionRect(n, ZoomMode(), frame);
        if (box.isEmpty() || !box.intersects(update))
            continue;
        painter.setPen(Qt::black);
        painter.setBrush(GetBackColor());
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        const std::string date = FormatDate(DayOf(n), DateStyle::Weekday, kCaptionLength);
        painter.setClipRect(box);
        painter.drawText(box.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, FromAnsi(date));
        painter.setClipping(false);
    }
    painter.restore();
}

// --- New entries and drops
// ------------------------------------------------------------------------------------

void TWeeklyView::NewEntry(TViewPane& pane, std::optional<int> /*minutes*/)
{
    EditNewDayEntry(DayOf(pane.Number()));
}

bool TWeeklyView::DropOnPane(DragInfo& drag, int day)
{
    return DropEntryOn(PlannerSession(), DroppedOf(drag.box), {.place = DropPlace::Day, .day = DayOf(day)});
}

TViewWindow* MakeWeeklyView(const QString& title)
{
    return MakeViewWindow<TWeeklyView>(gDatabase, title);
}

}  // namespace qv
