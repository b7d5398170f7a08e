// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "resources/Strings.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/userdef/Preferences.h"
#include "views/daily/DailyCalPane.h"
#include "views/daily/DailyColumns.h"
#include "views/daily/DailyView.h"
#include "views/navigation/DropRouting.h"
#include "views/pane/EntryBox.h"
#include "views/planner/TimeSlice.h"
#include "views/tasks/TaskColumns.h"
#include "views/timeslots/ScheduleTimes.h"
#include "views/timeslots/TimeThumb.h"
#include "widgets/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

// Counted in bytes of the ANSI text, before it is converted for the window.
constexpr std::size_t kTitleLength = 100;

constexpr std::uint8_t kAllDirty = 0xFF;
// The bit of a pane in dirtyPanes_: pane 2 has the value 4.
constexpr std::uint8_t PaneBit(int pane)
{
    return static_cast<std::uint8_t>(1U << pane);
}
// Bits 0 to 2, the value 7: a changed Schedule entry does not refresh the Overdue pane.
constexpr std::uint8_t kScheduleChanges =
    PaneBit(daily::kSchedule) | PaneBit(daily::kToDo) | PaneBit(daily::kUpcoming);
constexpr std::uint8_t kDatedChanges =
    PaneBit(daily::kToDo) | PaneBit(daily::kUpcoming) | PaneBit(daily::kOverdue);

// Indexed by pane number, so the order must stay that of the daily constants.
constexpr StringId kCaptions[] = {StringId::DailySchedule, StringId::DailyToDo, StringId::DailyUpcoming,
                                  StringId::DailyOverdue};

// TabTarget passes the answers of DailyTabTarget to the base unchanged, so both must use the same
// number for the calendar.
static_assert(daily::kCalendar == TPlannerView::kCalendarPane);

// The position in the list is the zoom mode the button sets, and matches the order of the
// rectangles from DailyZoomButtons.
constexpr ZoomButton kZoomButtons[] = {
    {"zoomSchedule", StringId::DailyZoomSchedule}, {"zoomToDo", StringId::DailyZoomToDo},
    {"zoomUpcoming", StringId::DailyZoomUpcoming}, {"zoomOverdue", StringId::DailyZoomOverdue},
    {"showAllPanes", StringId::DailyShowAllPanes},
};
static_assert(std::size(kZoomButtons) == daily::kAllPanes + 1);

const PlannerKind kDailyPlanner{
    .type = ViewType::DailyPlanner,
    .objectName = "QV2VIEW_DAILY",
    .section = "Daily Planner",
    .help = HelpContext{660},
    .filter = FilterKind::General,
    .zoomButtons = kZoomButtons,
    .eraseOnEveryZoom = true,
};

bool IsSameDay(PackedDateTime a, PackedDateTime b)
{
    return CompareDates(a, b) == 0;
}

}  // namespace

/// The Schedule pane's walk: the slot cursor, and an entry that the index gave but that waits behind the
/// row of an earlier slot.
struct TDailyView::Walk {
    TSlotWalk slots{kDefaultSlice};
    // Filled by Interleave and given out again by StepSlotWalk before the index moves on.
    std::optional<TEntry> held;
};

TDailyView::TDailyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TPlannerView(kDailyPlanner, session, title, parent), busySlots_(kDefaultSlice),
      walk_(std::make_unique<Walk>())
{
    // Gives the base the slice that busySlots_ and the walk were built with. Open comes after it,
    // when the members that the panes use exist.
    SetTimeSlice(kDefaultSlice);
    Open(new TDailyCalPane(*this, session, CurrentDate(), Client()));
}

// Defined here, where Walk is a complete type, since the unique_ptr has to delete it.
TDailyView::~TDailyView() = default;

TDailyCalPane& TDailyView::CalendarPane() const
{
    // The cast holds because the constructor opens the view with a TDailyCalPane.
    return static_cast<TDailyCalPane&>(DatePane());
}

// --- The day
// --------------------------------------------------------------------------------------------------

void TDailyView::SetViewDate(PackedDateTime date)
{
    // The date is set first, because the series, the title and the ranges of the panes are all
    // worked out from CurrentDate.
    SetCurrentDate(date.WithMinute(kNoTime));
    (void)Search()->Apply(ApplyKind::Recompute);
    BringSeriesToDay();
    // The selected boxes belong to the day just left, so they are dropped before the panes are
    // painted again.
    for (const PaneSlot& slot : Panes())
        slot.pane->ResetSelection();
    UpdateTitle();
    Repaint(false, false, true);
}

// Brings the series and the title in line with the current date, without the new search, the reset
// of selections or the repaint that SetViewDate does.
void TDailyView::DateShown()
{
    BringSeriesToDay();
    UpdateTitle();
}

void TDailyView::BringSeriesToDay()
{
    // The occurrences are loaded through a pane, so before the panes exist there is nothing to do.
    TViewPane* first = Panes().empty() ? nullptr : Panes().front().pane;
    if (first == nullptr)
        return;
    // True for today as well: overdue occurrences are listed for today and earlier days and
    // skipped from tomorrow on.
    const bool past = CompareDates(CurrentDate(), gNow) <= 0;
    SearchResult* earlier = gCurrentSearch;
    // The repeat table work runs with this view's search as the global one. The earlier search is
    // put back at the end, so a return added between the two must restore it too.
    gCurrentSearch = Search();
    LoadOccurrences(*first);
    TDatabaseSession& session = PlannerSession();
    (void)session.repeatTable.RefreshRepeatTable(CurrentDate().DateOnly(), Placement::OnOrAfter,
                                                 past ? Overdue::Listed : Overdue::Skipped);
    // Saved after the refresh, so that the view's kept state is that of the day now shown.
    session.repeatTable.SaveRepeatTableState(TableState());
    gCurrentSearch = earlier;
}

void TDailyView::UpdateTitle()
{
    const std::string date = FormatDate(CurrentDate());
    std::string title = std::string(LoadString(StringId::ButtonDailyPlanner)) + " - " + date;
    if (title.size() > kTitleLength)
        title.resize(kTitleLength);
    setWindowTitle(FromAnsi(title));
}

bool TDailyView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    // The series are brought to the day again whatever the base returns, and its result is passed
    // on afterwards.
    const bool done = TPlannerView::RunSearch(kind, prompts);
    BringSeriesToDay();
    return done;
}

// --- Modes, slices, lines
// -------------------------------------------------------------------------------------

void TDailyView::StepTimeSlice(bool finer)
{
    const int before = TimeSlice();
    const int after = finer ? FinerSlice(before) : CoarserSlice(before);
    // At the finest or coarsest slice the step gives the same value back, and the pane is left
    // alone.
    if (after == before)
        return;
    SetSlice(after);
    TViewPane* schedule = Pane(daily::kSchedule);
    if (schedule == nullptr)
        return;
    // Between none and an hour the time column comes or goes.
    if ((before == 0) != (after == 0))
        LayoutPanes();
    // While this is set, GetPositionKey passes over the current box, so the pane opens again at
    // the time of day or at the start of the business day.
    keepSlotPosition_ = true;
    schedule->ResetSelection();
    schedule->Refresh(false, true);
}

// The base, the busy slots and the walk each hold the slice and must change together: IsSlotFree
// divides by TimeSlice and looks the result up in busySlots_. The new set is empty until
// BuildBusySlots fills it at the next access to the Schedule pane.
void TDailyView::SetSlice(int minutes)
{
    SetTimeSlice(minutes);
    busySlots_ = TBusySlots(minutes);
    walk_->slots = TSlotWalk(minutes);
}

// --- Menus and selecting
// --------------------------------------------------------------------------------------

void TDailyView::SelectAll()
{
    // The base selects by walking the pane, and with slot rows off that walk meets entries only.
    // The earlier value returns when the scope ends.
    const TScopedValue entriesOnly(slotRows_, false);
    TPlannerView::SelectAll();
}

void TDailyView::SelectRange(TViewPane& pane, const TEntryBox& box)
{
    const TScopedValue entriesOnly(slotRows_, false);
    TPlannerView::SelectRange(pane, box);
}

// --- Settings
// -------------------------------------------------------------------------------------------------

PlannerSettings TDailyView::CurrentSettings() const
{
    PlannerSettings settings = TPlannerView::CurrentSettings();
    settings.timeSlice = TimeSlice();
    return settings;
}

void TDailyView::ApplySettings(const PlannerSettings& settings)
{
    // Settings without a slice keep the present one, and an equal slice is skipped because
    // SetSlice would throw away the busy marks and the walk.
    if (settings.timeSlice && *settings.timeSlice != TimeSlice())
        SetSlice(*settings.timeSlice);
}

// --- Changes
// --------------------------------------------------------------------------------------------------

bool TDailyView::EntryChanged(TEntry* entry)
{
    // Without an entry the change could concern any pane, so all are marked. Otherwise the bits
    // add up until RefreshIfDirty: a Schedule entry (7) and then a Task (14) leave 15, all four
    // panes. A Message marks none.
    if (entry == nullptr) {
        dirtyPanes_ = kAllDirty;
    } else {
        switch (entry->Type()) {
        case EntryType::Schedule:
            dirtyPanes_ |= kScheduleChanges;
            break;
        case EntryType::Message:
            break;
        default:
            dirtyPanes_ |= kDatedChanges;
            break;
        }
    }
    return TPlannerView::EntryChanged(entry);
}

void TDailyView::RefreshIfDirty(bool force)
{
    if (IsDirty() || force) {
        // The Schedule pane opens again where its current box is, not at the time of day.
        keepSlotPosition_ = false;
        // The loop makes one pane after another the current one, so the pane the user was in is
        // remembered and set again below.
        TViewPane* earlier = CurrentPane();
        for (const PaneSlot& slot : Panes()) {
            TViewPane& pane = *slot.pane;
            if ((dirtyPanes_ & PaneBit(pane.Number())) == 0)
                continue;
            // CheckCurrentEntry and GetPositionKey both work on the current pane, so it must be
            // this one before the refresh.
            SetCurrentPane(&pane);
            if (CheckCurrentEntry())
                pane.ResetSelection();
            pane.Refresh(false, true);
        }
        SetCurrentPane(earlier);
        // Later openings go by the time of day again; only this refresh keeps to the current box.
        keepSlotPosition_ = true;
    }
    dirtyPanes_ = 0;
    ClearDirty();
}

// --- The panes
// ------------------------------------------------------------------------------------------------

IndexKind TDailyView::GetPaneIndex(int n) const
{
    // To Do and Overdue read the same index and differ in their key ranges and in the test of
    // KeyInView.
    switch (n) {
    case daily::kSchedule:
        return IndexKind::ScheduleDate;
    case daily::kUpcoming:
        return IndexKind::AdvanceNotice;
    default:
        return IndexKind::DateAndKind;
    }
}

TViewPane* TDailyView::CreatePane(int n)
{
    // The Schedule pane alone needs a pane type with time slots; the base makes the others.
    switch (n) {
    case daily::kSchedule:
        return new TTimeSlotPane(*this, *this, n, Client());
    default:
        return TPlannerView::CreatePane(n);
    }
}

// Wide enough for two of the font's widest digits and for each of the three words, plus 4 pixels:
// with digits of 7 and a widest word of 17 the result is 21.
int TDailyView::GetTimeColumnWidth() const
{
    const QFontMetrics metrics(ViewFont());
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    int widest = 2 * digit;
    for (const char* text : {"am", "pm", "No"})
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1String(text)));
    return widest + 4;
}

DailyFrame TDailyView::Frame() const
{
    return {.client = ClientRect(),
            .calendarWidth = CalendarWidth(),
            .headerHeight = QFontMetrics(HeaderFont()).height(),
            .leftSplit = leftSplit_,
            .rightSplit = rightSplit_};
}

void TDailyView::MeasurePanes()
{
    // Must run before Frame is used to place panes. The height is divided before it is multiplied,
    // so 600 and 601 both split at 400.
    leftSplit_ = rightSplit_ = DailyFrame::SplitOf(ClientRect().height());
}

void TDailyView::PlacePane(PaneSlot& slot)
{
    TViewPane& pane = *slot.pane;
    const int n = pane.Number();
    slot.rect = DailyPaneRect(n, ZoomMode(), Frame());
    PreparePane(pane, DailyBarOnLeft(n));

    // Measured anew at each placement, so a changed font, colour or search shows in the columns
    // after the next layout.
    const DailyColumnMetrics metrics{.charWidth = QFontMetrics(ViewFont()).averageCharWidth(),
                                     .timeColumnWidth = GetTimeColumnWidth(),
                                     .showWho = ShowsWho(),
                                     .paneBackground = GetBackColor()};
    AddDailyColumns(pane, n, metrics);
}

std::vector<QRect> TDailyView::ZoomButtonPlaces() const
{
    // One place for each entry of kZoomButtons, in the same order; a hidden button keeps its empty
    // rectangle so that the positions still match.
    const auto places = DailyZoomButtons(ZoomMode(), Frame());
    return {places.begin(), places.end()};
}

int TDailyView::TabTarget(int from, bool backward) const
{
    return DailyTabTarget(from, backward, ZoomMode(), IsCalendarShown());
}

// --- Ranges and keys
// ------------------------------------------------------------------------------------------

IndexKey TDailyView::StartKeyOf(int n) const
{
    const PackedDateTime day = CurrentDate().DateOnly();
    IndexKey key{};
    switch (n) {
    case daily::kSchedule:
        return MakeDateKey(day, EntryType::Schedule);
    case daily::kToDo:
        return MakeDayKey(day);
    case daily::kUpcoming:
        return MakeDayKey(AddDays(day, 1));
    case daily::kOverdue:
        return MakeLastDateKindKey(AddDays(day, -1));
    default:
        return key;
    }
}

IndexKey TDailyView::EndKeyOf(int n) const
{
    const PackedDateTime day = CurrentDate().DateOnly();
    IndexKey key{};
    switch (n) {
    case daily::kSchedule:
        // Minute 1440 rather than 1439, so that the row of midnight at the day's end lies within
        // the range.
        return MakeDateKey(day.WithMinute(kEndOfDay), EntryType::Schedule);
    case daily::kToDo:
        return MakeLastDateKindKey(day);
    case daily::kUpcoming:
        // No key sorts after one filled with 0xFF, so Upcoming has no last day.
        key.fill(0xFF);
        return key;
    default:
        return key;
    }
}

IndexKey TDailyView::GetPositionKey(const TViewPane& pane) const
{
    const int slice = TimeSlice();
    // Lists without time slots open at the start of their range.
    if (!IsSchedulePane(pane) || slice == 0)
        return StartKeyOf(pane.Number());
    // After a change the pane opens again at its current box; else at the time of day when it shows today,
    // or at the start of the business day.
    std::optional<int> minute;
    if (!keepSlotPosition_ && CurrentPane() != nullptr && CurrentPane()->CurrentBox() != nullptr) {
        const int boxMinute = CurrentPane()->CurrentBox()->timeOfDay;
        // A box without a time of day lies outside this range, and the choice then falls to the
        // time below.
        if (boxMinute >= 0 && boxMinute <= kEndOfDay)
            minute = boxMinute;
    }
    if (!minute)
        minute = IsSameDay(CurrentDate(), gNow) ? gNow.Minute() : gPreferences.businessDayStart;
    // The division gives the slot that holds the minute: 9:50 is 590, and with a slice of 30 that
    // is slot 19, the row of 9:30.
    return TimeThumbKey(CurrentDate(), slice, *minute / slice);
}

// The key ranges only bound a walk; this test decides for each key whether the pane lists it.
bool TDailyView::KeyInView(const TViewPane& pane, const IndexKey& key, RecordId /*record*/) const
{
    const PackedDateTime day = CurrentDate();
    const PackedDateTime keyDate = GetKeyDate(key);
    switch (pane.Number()) {
    case daily::kSchedule:
        // The index keeps untimed entries at minute 0: they are never the Schedule pane's.
        return IsSameDay(keyDate, day) && keyDate.Minute() != 0;
    case daily::kToDo:
        return IsSameDay(keyDate, day);
    case daily::kUpcoming: {
        // The AdvanceNotice key holds the first day of the notice as a 32-bit number at offset 4.
        // An entry of 20 May with notice from the 15th is listed from the 15th to the 19th, and on
        // the 20th no longer.
        const PackedDateTime noticeStarts = PackedDateTime::FromBits(GetKeyNumber<std::uint32_t>(key, 4));
        return CompareDates(keyDate, day) > 0 && CompareDates(noticeStarts, day) <= 0;
    }
    case daily::kOverdue:
        // Nothing is overdue on a day after today: the pane stays empty, though its bar follows the index.
        return CompareDates(day, gNow) <= 0 && CompareDates(keyDate, day) < 0 && key[4] != 0;
    default:
        return true;
    }
}

bool TDailyView::ListsNothing(const TViewPane& pane) const
{
    // The same condition under which KeyInView refuses every key of the Overdue pane, answered for
    // the pane as a whole.
    return pane.Number() == daily::kOverdue && CompareDates(CurrentDate(), gNow) > 0;
}

// --- Walking the Schedule pane
// --------------------------------------------------------------------------------

bool TDailyView::BeginPaneAccess(TViewPane& pane)
{
    if (!TPlannerView::BeginPaneAccess(pane))
        return false;
    // The marks are rebuilt at each access to the Schedule pane, so they take in entries changed
    // since the last one. When the base refuses access they stay as they were.
    if (IsSchedulePane(pane))
        BuildBusySlots(pane);
    return true;
}

void TDailyView::BuildBusySlots(TViewPane& pane)
{
    const int slice = TimeSlice();
    // Marks made for another slice would stand for other times, so nothing is built until the two
    // agree.
    if (slice == 0 || busySlots_.Slice() != slice)
        return;
    busySlots_.Clear();
    const TKeepError keep;
    TEntry cursor(PlannerSession(), ViewType::DailyPlanner, Flags());
    // Calls the base's walk by name: the overrides of this class would put slot rows between the
    // entries and restart the walk held in walk_. The loop ends at the first entry after the shown
    // day.
    for (auto found = TPlannerView::SeekForward(pane, cursor, StartKeyOf(daily::kSchedule), false, kAllTypes);
         found && CompareDates(cursor.Header().mainDate, CurrentDate()) <= 0;
         found = TPlannerView::NextEntry(pane, cursor, kAllTypes)) {
        const ScheduleFields& end = cursor.Header().schedule;
        // Length is used only when the entry ends on its own day; others leave no marks.
        if (end.EndsSameDay())
            busySlots_.MarkAppointment(cursor.Header().mainDate.Minute(), end.Length());
    }
    // This walk may have run off the end of the index, which must not count against the pane's own
    // walk that follows.
    ClearEndOfIndex();
}

bool TDailyView::IsSlotFree(int minute) const
{
    const int slice = TimeSlice();
    // Without a slice no slot exists to be busy, and the test also keeps the division from a zero.
    return slice == 0 || !busySlots_.IsBusy(minute / slice);
}

// Decides what the next row is, the entry the index gave or an empty slot. For a slot, `entry` is
// overwritten with a blank entry at the slot's minute, so callers handle both kinds alike.
std::optional<RecordId> TDailyView::Interleave(TEntry& entry, std::optional<RecordId> found, bool forward)
{
    std::optional<int> minute;
    // An entry of another day was found but has no minute here, so the slot walk is told of both
    // facts separately.
    if (found && IsSameDay(entry.Header().mainDate, CurrentDate()))
        minute = entry.Header().mainDate.Minute();
    const SlotStep step =
        forward ? walk_->slots.Next(minute, found.has_value()) : walk_->slots.Prev(minute, found.has_value());
    if (step.kind == SlotStep::Kind::Entry)
        return found;
    // The entry waits behind the slot's row; the index has already passed it.
    if (step.pushBack)
        walk_->held = entry;
    if (step.kind == SlotStep::Kind::End || !InitNewEntry(entry, step.minute))
        return std::nullopt;
    return entry.recordId;
}

std::optional<RecordId> TDailyView::StartSlotWalk(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                  std::optional<RecordId> found, bool forward)
{
    if (!ShowsSlotRows(pane))
        return found;
    // A seek starts a new walk, so an entry still held from the last one must not turn up in it.
    walk_->held.reset();
    walk_->slots = TSlotWalk(TimeSlice());
    // The slots begin at the minute in the key sought, not at that of the entry found, which may
    // lie several empty slots away.
    const int minute = GetKeyDate(key).Minute();
    if (forward)
        walk_->slots.StartForward(minute, pane.ScrollPending());
    else
        walk_->slots.StartBackward(minute, pane.ScrollPending() && pane.State() == PaintState::LineUp);
    // The first row can itself be an empty slot, so the entry found by the seek goes through the
    // same choice as later ones.
    return Interleave(entry, found, forward);
}

std::optional<RecordId> TDailyView::StepSlotWalk(TViewPane& pane, TEntry& entry, TypeMask types, bool forward)
{
    const auto step = [&] {
        return forward ? TPlannerView::NextEntry(pane, entry, types)
                       : TPlannerView::PrevEntry(pane, entry, types);
    };
    // Other panes, and walks with slot rows off, step straight through the index.
    if (!ShowsSlotRows(pane))
        return step();
    std::optional<RecordId> found;
    // The index has already passed the held entry, so it is taken before any further step or it
    // would be lost.
    if (walk_->held) {
        entry = std::move(*walk_->held);
        // Moving from the value leaves the optional filled, so it is emptied by hand. Interleave
        // may hold the entry again, once for each slot row still before it.
        walk_->held.reset();
        found = entry.recordId;
    } else {
        found = step();
    }
    return Interleave(entry, found, forward);
}

std::optional<RecordId> TDailyView::SeekForward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                bool occurrence, TypeMask types)
{
    const auto found = TPlannerView::SeekForward(pane, entry, key, occurrence, types);
    // The base has found the entry; StartSlotWalk may still put a slot row before it.
    return StartSlotWalk(pane, entry, key, found, true);
}

std::optional<RecordId> TDailyView::SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                 bool occurrence, TypeMask types)
{
    const auto found = TPlannerView::SeekBackward(pane, entry, key, occurrence, types);
    return StartSlotWalk(pane, entry, key, found, false);
}

std::optional<RecordId> TDailyView::NextEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return StepSlotWalk(pane, entry, types, true);
}

std::optional<RecordId> TDailyView::PrevEntry(TViewPane& pane, TEntry& entry, TypeMask types)
{
    return StepSlotWalk(pane, entry, types, false);
}

std::optional<std::string> TDailyView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    // The priority columns of To Do and Overdue have a colour of their own: a task without a priority shows
    // nothing there.
    if (auto task = TaskCellText(entry.Header(), field, true))
        return task;
    if (auto time = ScheduleTimeCellText(entry, field))
        return time;
    return TPlannerView::OwnCellText(entry, field);
}

// --- New entries
// ----------------------------------------------------------------------------------------------

void TDailyView::NewEntry(TViewPane& pane, std::optional<int> minutes)
{
    // Checked before an entry is made, so without the right to change entries no editor opens.
    if (!MayChangeEntries(PlannerSession()))
        return;
    const int n = pane.Number();
    TEntry entry(PlannerSession(), ViewType::DailyPlanner, Flags());
    entry.InitNew(n == daily::kSchedule ? EntryType::Schedule : EntryType::Task);
    EntryHeader& header = entry.Header();
    const PackedDateTime day = CurrentDate().DateOnly();
    switch (n) {
    case daily::kSchedule:
        // Keeps the low 11 bits, 0 to 2047, which hold each minute up to 1440.
        header.mainDate = day.WithMinute(minutes.value_or(kNoTime) & 0x7FF);
        // As long as one slice, so with a slice of 30 an entry made at 9:00 lasts until 9:30.
        header.schedule.end = ScheduleFields::EndAfter(TimeSlice());
        break;
    case daily::kToDo:
        header.mainDate = day.WithMinute(kNoTime);
        break;
    case daily::kUpcoming:
        header.mainDate = AddDays(day, 1).WithMinute(kNoTime);
        // Tomorrow's date with one day of notice makes the notice begin on the shown day, as
        // KeyInView asks of an Upcoming entry.
        header.advanceNotice = AdvanceNotice(1, DateUnit::Days);
        break;
    default:
        // The day before the shown one, the latest date that the Overdue pane lists.
        header.mainDate = AddDays(day, -1).WithMinute(kNoTime);
        break;
    }

    EditNewEntry(entry);
}

// --- Dropping
// -------------------------------------------------------------------------------------------------

DropPlace TDailyView::DropPlaceOf(int pane) const
{
    constexpr DropPlace kPlaces[] = {DropPlace::TimeSlot, DropPlace::ToDo, DropPlace::Upcoming,
                                     DropPlace::Overdue};
    // The pane number is the index, so it must be 0 to 3; the calendar's -1 may not be passed.
    return kPlaces[pane];
}

bool TDailyView::DropOnPane(DragInfo& drag, int n)
{
    DropTarget target{.day = CurrentDate().DateOnly()};
    switch (n) {
    case daily::kSchedule: {
        TViewPane* pane = Pane(n);
        TPaneColumn* column = pane->CurrentColumn();
        // The drop point is on the screen. It is mapped into the pane and then moved by the
        // horizontal scroll, since the boxes are placed in the unscrolled column.
        const TEntryBox* box = column == nullptr ? nullptr
                                                 : column->BoxAtPoint(pane->mapFromGlobal(drag.globalPoint) +
                                                                      QPoint(pane->HorizontalOffset(), 0));
        // The drop needs a row with a time: a slot's, or that of an entry in it.
        if (box == nullptr || box->timeOfDay < 0 || box->timeOfDay > kEndOfDay)
            return false;
        target.place = DropPlace::TimeSlot;
        target.minute = box->timeOfDay;
        // The length of a slot goes along with its minute, as the target is a row of the present
        // slice.
        target.slotLength = TimeSlice();
        break;
    }
    case daily::kToDo:
        target.place = DropPlace::ToDo;
        break;
    case daily::kUpcoming:
        target.place = DropPlace::Upcoming;
        // The day after the shown one, the first that Upcoming lists and the same that NewEntry
        // uses there.
        target.day = AddDays(target.day, 1);
        break;
    default:
        // The Overdue pane takes no drop.
        return false;
    }
    return DropEntryOn(PlannerSession(), DroppedOf(drag.box), target);
}

// --- Keys and painting
// ----------------------------------------------------------------------------------------

void TDailyView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    // One frame serves the divider and all the captions, so they agree with each other and with
    // the panes placed from the same values.
    const DailyFrame frame = Frame();
    const QRect area = frame.Area();
    FrameBox(painter, area);
    DrawDivider(painter, DailyDividerX(ZoomMode(), frame), area.top(), false);

    painter.save();
    painter.setFont(HeaderFont());
    for (int n = 0; n < daily::kPaneCount; ++n) {
        const QRect box = DailyCaptionRect(n, ZoomMode(), frame);
        // The zoom mode hides this pane, so its caption is not drawn.
        if (box.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.setBrush(GetBackColor());
        // With a pen of one pixel Qt draws the right and bottom lines just outside the rectangle,
        // so it is made one smaller to stay within the strip.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, LoadText(kCaptions[n]));
    }
    painter.restore();
}

TViewWindow* MakeDailyView(const QString& title)
{
    // Opens the view on the session in gDatabase, which must be set before the call.
    return MakeViewWindow<TDailyView>(gDatabase, title);
}

}  // namespace qv
