// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/ui/entry/EditEntry.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/format/DateText.h"
#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/daily/DailyCalPane.h"
#include "views/daily/DailyColumns.h"
#include "views/daily/DailySettings.h"
#include "views/daily/DailyView.h"
#include "views/daily/TimeSlice.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Selecting.h"
#include "views/pane/EntryBox.h"
#include "views/tasks/TaskColumns.h"
#include "views/timeslots/ScheduleTimes.h"
#include "views/timeslots/TimeThumb.h"
#include "widgets/QtText.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

constexpr char kSection[] = "Daily Planner";
constexpr HelpContext kDailyHelp{660};
constexpr std::size_t kTitleLength = 100;

constexpr std::uint8_t kAllDirty = 0xFF;
constexpr std::uint8_t PaneBit(int pane)
{
    return static_cast<std::uint8_t>(1U << pane);
}
constexpr std::uint8_t kScheduleChanges =
    PaneBit(daily::kSchedule) | PaneBit(daily::kToDo) | PaneBit(daily::kUpcoming);
constexpr std::uint8_t kDatedChanges =
    PaneBit(daily::kToDo) | PaneBit(daily::kUpcoming) | PaneBit(daily::kOverdue);

constexpr StringId kCaptions[] = {StringId::DailySchedule, StringId::DailyToDo, StringId::DailyUpcoming,
                                  StringId::DailyOverdue};
constexpr const char* kZoomNames[] = {"zoomSchedule", "zoomToDo", "zoomUpcoming", "zoomOverdue",
                                      "showAllPanes"};
constexpr StringId kZoomTips[] = {StringId::DailyZoomSchedule, StringId::DailyZoomToDo,
                                  StringId::DailyZoomUpcoming, StringId::DailyZoomOverdue,
                                  StringId::DailyShowAllPanes};

PackedDateTime AddDays(PackedDateTime date, int days)
{
    if (days >= 0)
        DateAdd(date, days, DateUnit::Days);
    else
        DateSubtract(date, -days, DateUnit::Days);
    return date;
}

bool IsSameDay(PackedDateTime a, PackedDateTime b)
{
    return CompareDates(a, b) == 0;
}

}  // namespace

/// The Schedule pane's walk: the slot cursor, and an entry that the index gave but that waits behind the
/// row of an earlier slot.
struct TDailyView::Walk {
    TSlotWalk slots{kDefaultSlice};
    std::optional<TEntry> held;
};

class TDailyView::EventHook : public QObject {
public:
    explicit EventHook(TDailyView& view) : QObject(&view), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return view_.FilterEvent(watched, event); }

private:
    TDailyView& view_;
};

TDailyView::TDailyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TViewWindow(ViewType::DailyPlanner, title, parent), session_(session),
      search_(std::make_unique<TViewSearch>(session)), busySlots_(kDefaultSlice),
      walk_(std::make_unique<Walk>()), hook_(new EventHook(*this))
{
    setObjectName(QStringLiteral("QV2VIEW_DAILY"));
    SetFlags(Flags() | view_flag::kCalendarShown);
    SetTimeSlice(kDefaultSlice);
    search_->filter.SetKind(FilterKind::General);

    calendar_ = new TDailyCalPane(*this, session, CurrentDate(), Client());
    calendar_->installEventFilter(hook_);
    calendar_->Calendar().installEventFilter(hook_);
    for (int i = 0; i < static_cast<int>(zoomButtons_.size()); ++i) {
        auto* button = new TBitmapButton(i == daily::kAllPanes ? picture::kRestorePanes : picture::kZoomPane,
                                         Client(), TBitmapButton::FocusFrame::Never);
        button->setObjectName(QLatin1String(kZoomNames[i]));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(LoadText(kZoomTips[i]));
        button->setAccessibleName(LoadText(kZoomTips[i]));
        connect(button, &QAbstractButton::clicked, this, [this, i] { SetZoomMode(i); });
        zoomButtons_[static_cast<std::size_t>(i)] = button;
    }
    Client()->installEventFilter(hook_);

    if (!CreatePanes())
        return;
    for (const PaneSlot& slot : Panes())
        slot.pane->installEventFilter(hook_);
    ResetPanes(false);
    search_->Clear();
    BringSeriesToDay();
    UpdateTitle();
    LoadSettings(TUserProfileFile(), kSection);
}

TDailyView::~TDailyView()
{
    // The panes go after this part of the view: they must not reach it through the hook meanwhile.
    delete hook_;
    hook_ = nullptr;
}

TViewPane* TDailyView::Pane(int n) const
{
    for (const PaneSlot& slot : Panes())
        if (slot.pane->Number() == n)
            return slot.pane;
    return nullptr;
}

HelpContext TDailyView::GetHelpContext() const
{
    return kDailyHelp;
}

TViewSearch* TDailyView::Search()
{
    return search_.get();
}

bool TDailyView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

// --- The day
// --------------------------------------------------------------------------------------------------

void TDailyView::SetViewDate(PackedDateTime date)
{
    SetCurrentDate(date.WithMinute(kNoTime));
    (void)search_->Apply(ApplyKind::Recompute);
    BringSeriesToDay();
    for (const PaneSlot& slot : Panes())
        slot.pane->ResetSelection();
    UpdateTitle();
    Repaint(false, false, true);
}

void TDailyView::GoToDate(PackedDateTime date)
{
    calendar_->SetDate(date);
    // A command that goes to a date sees the day it went to, even when it asks again at once.
    calendar_->SettleNow();
}

void TDailyView::BringSeriesToDay()
{
    TViewPane* first = Panes().empty() ? nullptr : Panes().front().pane;
    if (first == nullptr)
        return;
    const bool past = CompareDates(CurrentDate(), gNow) <= 0;
    SearchResult* earlier = gCurrentSearch;
    gCurrentSearch = search_.get();
    LoadOccurrences(*first);
    (void)session_.repeatTable.RefreshRepeatTable(CurrentDate().DateOnly(), Placement::OnOrAfter,
                                                  past ? Overdue::Listed : Overdue::Skipped);
    session_.repeatTable.SaveRepeatTableState(TableState());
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
    const bool done = TViewWindow::RunSearch(kind, prompts);
    BringSeriesToDay();
    return done;
}

// --- Modes, slices, lines
// -------------------------------------------------------------------------------------

void TDailyView::SetZoomMode(int mode)
{
    zoomMode_ = std::clamp(mode, 0, static_cast<int>(daily::kAllPanes));
    PlaceZoomButtons();
    Client()->update();
    LayoutPanes();
    if (zoomMode_ != daily::kAllPanes)
        FocusPane(zoomMode_);
    Repaint(true, true, true);
}

void TDailyView::StepTimeSlice(bool finer)
{
    const int before = TimeSlice();
    const int after = finer ? FinerSlice(before) : CoarserSlice(before);
    if (after == before)
        return;
    SetTimeSlice(after);
    busySlots_ = TBusySlots(after);
    walk_->slots = TSlotWalk(after);
    TViewPane* schedule = Pane(daily::kSchedule);
    if (schedule == nullptr)
        return;
    // Between none and an hour the time column comes or goes.
    if ((before == 0) != (after == 0))
        LayoutPanes();
    keepSlotPosition_ = true;
    schedule->ResetSelection();
    schedule->Refresh(false, true);
}

void TDailyView::StepLinesPerEntry(bool more)
{
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(slot.pane->LinesPerEntry() + (more ? 1 : -1));
        slot.pane->Refresh(true, true);
        linesPerEntry_ = slot.pane->LinesPerEntry();
    }
}

bool TDailyView::ToggleCalendar()
{
    SetFlags(Flags() ^ view_flag::kCalendarShown);
    PlaceZoomButtons();
    LayoutPanes();
    calendar_->setVisible(IsCalendarShown());
    Client()->update();
    return IsCalendarShown();
}

void TDailyView::FocusPane(int pane)
{
    TViewPane* target = pane == daily::kCalendar ? nullptr : Pane(pane);
    SetCurrentPane(target);
    if (target != nullptr)
        target->setFocus(Qt::TabFocusReason);
    else if (IsCalendarShown())
        calendar_->setFocus(Qt::TabFocusReason);
    else
        Client()->setFocus(Qt::TabFocusReason);
    RefreshEntryFrames();
    calendar_->InvalidateHeader();
}

void TDailyView::RefreshEntryFrames()
{
    for (const PaneSlot& slot : Panes())
        slot.pane->RedrawFrames();
}

// --- Menus
// ----------------------------------------------------------------------------------------------------

std::vector<CommandId> TDailyView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::ToggleCalendar, kMenuSeparator, CommandId::SaveSettings};
}

bool TDailyView::IsCommandOn(CommandId command) const
{
    return command == CommandId::ToggleCalendar && IsCalendarShown();
}

void TDailyView::SelectAll()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TScopedValue entriesOnly(slotRows_, false);
    const bool earlier = gSelection.SetDeferred(true);
    gSelection.Clear(true, false);
    for (const PaneSlot& slot : Panes()) {
        TViewPane& pane = *slot.pane;
        if (zoomMode_ != daily::kAllPanes && pane.Number() != zoomMode_)
            continue;
        // A descending pane's range runs from its end key up to its start key in the index.
        const IndexKey start = StartKeyOf(pane.Number());
        const IndexKey end = EndKeyOf(pane.Number());
        (void)SelectEntriesInRange(*this, pane, {pane.IsDescending() ? end : start, false},
                                   {pane.IsDescending() ? start : end, true});
    }
    RefreshEntryFrames();
    gSelection.SetDeferred(earlier);
    QGuiApplication::restoreOverrideCursor();
}

void TDailyView::SelectRange(TViewPane& pane, const TEntryBox& box)
{
    const TScopedValue entriesOnly(slotRows_, false);
    TViewWindow::SelectRange(pane, box);
}

// --- Settings
// -------------------------------------------------------------------------------------------------

void TDailyView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    DailySettings settings{zoomMode_, IsCalendarShown(), linesPerEntry_, TimeSlice()};
    if (!ReadDailySettings(profile, section, settings))
        return;
    zoomMode_ = settings.zoomMode;
    SetFlags(settings.showCalendar ? Flags() | view_flag::kCalendarShown
                                   : Flags() & ~view_flag::kCalendarShown);
    calendar_->setVisible(settings.showCalendar);
    linesPerEntry_ = settings.linesPerEntry;
    if (settings.timeSlice != TimeSlice()) {
        SetTimeSlice(settings.timeSlice);
        busySlots_ = TBusySlots(settings.timeSlice);
        walk_->slots = TSlotWalk(settings.timeSlice);
    }
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(linesPerEntry_);
        slot.pane->ResetSelection();
    }
    PlaceZoomButtons();
    LayoutPanes();
}

bool TDailyView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    profile.SetSection(section);
    if (WriteDailySettings(profile, {zoomMode_, IsCalendarShown(), linesPerEntry_, TimeSlice()}))
        return true;
    // No half-written section stays behind, and the first failure is the one reported.
    const Error failure = ErrorCode;
    DeleteViewSettings(profile, section);
    ErrorCode = failure;
    return false;
}

// --- Changes
// --------------------------------------------------------------------------------------------------

bool TDailyView::EntryChanged(TEntry* entry)
{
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
    return TViewWindow::EntryChanged(entry);
}

void TDailyView::RefreshIfDirty(bool force)
{
    if (IsDirty() || force) {
        // The Schedule pane opens again where its current box is, not at the time of day.
        keepSlotPosition_ = false;
        TViewPane* earlier = CurrentPane();
        for (const PaneSlot& slot : Panes()) {
            TViewPane& pane = *slot.pane;
            if ((dirtyPanes_ & PaneBit(pane.Number())) == 0)
                continue;
            SetCurrentPane(&pane);
            if (CheckCurrentEntry())
                pane.ResetSelection();
            pane.Refresh(false, true);
        }
        SetCurrentPane(earlier);
        keepSlotPosition_ = true;
    }
    dirtyPanes_ = 0;
    ClearDirty();
}

void TDailyView::ResetFont()
{
    TViewWindow::ResetFont();
    calendar_->RedrawCalendar();
}

// --- The panes
// ------------------------------------------------------------------------------------------------

IndexKind TDailyView::GetPaneIndex(int n) const
{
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
    switch (n) {
    case daily::kSchedule:
        return new TTimeSlotPane(*this, *this, n, Client());
    default:
        return TViewWindow::CreatePane(n);
    }
}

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
            .calendarWidth = IsCalendarShown() && calendar_ != nullptr ? calendar_->PaneWidth() : 0,
            .headerHeight = QFontMetrics(HeaderFont()).height(),
            .leftSplit = leftSplit_,
            .rightSplit = rightSplit_};
}

void TDailyView::LayoutPanes()
{
    if (calendar_ != nullptr) {
        if (IsCalendarShown())
            calendar_->MeasureLayout(ClientRect());
        calendar_->setVisible(IsCalendarShown());
    }
    leftSplit_ = rightSplit_ = DailyFrame::SplitOf(ClientRect().height());
    PlaceZoomButtons();
    TViewWindow::LayoutPanes();
    for (const PaneSlot& slot : Panes())
        slot.pane->setVisible(!slot.rect.isEmpty());
    Client()->update();
}

void TDailyView::PlacePane(PaneSlot& slot)
{
    TViewPane& pane = *slot.pane;
    const int n = pane.Number();
    slot.rect = DailyPaneRect(n, zoomMode_, Frame());
    std::uint32_t options = pane.Options() & ~(TViewPane::kEditorButton | TViewPane::kLineButtons |
                                               TViewPane::kHeaderStrip | TViewPane::kBarOnLeft);
    if (DailyBarOnLeft(n))
        options |= TViewPane::kBarOnLeft;
    pane.SetOptions(options);
    pane.ClearColumns();
    pane.SetBackground(GetBackColor());
    if (pane.LinesPerEntry() != linesPerEntry_)
        pane.SetLinesPerEntry(linesPerEntry_);
    if (zoomMode_ == n)
        SetCurrentPane(&pane);

    const DailyColumnMetrics metrics{.charWidth = QFontMetrics(ViewFont()).averageCharWidth(),
                                     .timeColumnWidth = GetTimeColumnWidth(),
                                     .showWho = ShowsWho(),
                                     .paneBackground = GetBackColor()};
    for (const DailyColumn& column : DailyPaneColumns(n, metrics))
        pane.AddColumn(column.field, ColumnAlign::Left, column.position, column.width, column.fullHeight,
                       column.flowing, column.background, column.text);
}

bool TDailyView::ShowsWho() const
{
    // Counting the assignees searched for tells whether the search leaves more than one.
    (void)search_->CountSelected();
    return search_->filtersAssignees;
}

void TDailyView::PlaceZoomButtons()
{
    const auto places = DailyZoomButtons(zoomMode_, Frame());
    for (std::size_t i = 0; i < zoomButtons_.size(); ++i) {
        if (zoomButtons_[i] == nullptr)
            continue;
        zoomButtons_[i]->setGeometry(places[i]);
        zoomButtons_[i]->setVisible(!places[i].isEmpty());
        zoomButtons_[i]->raise();
    }
}

int TDailyView::PaneAt(QPoint clientPoint) const
{
    for (const PaneSlot& slot : Panes())
        if (slot.pane->isVisible() && slot.pane->geometry().contains(clientPoint))
            return slot.pane->Number();
    return daily::kCalendar;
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
        return MakeDateKey(day.WithMinute(kEndOfDay), EntryType::Schedule);
    case daily::kToDo:
        return MakeLastDateKindKey(day);
    case daily::kUpcoming:
        key.fill(0xFF);
        return key;
    default:
        return key;
    }
}

IndexKey TDailyView::GetPositionKey(const TViewPane& pane) const
{
    const int slice = TimeSlice();
    if (!IsSchedulePane(pane) || slice == 0)
        return StartKeyOf(pane.Number());
    // After a change the pane opens again at its current box; else at the time of day when it shows today,
    // or at the start of the business day.
    std::optional<int> minute;
    if (!keepSlotPosition_ && CurrentPane() != nullptr && CurrentPane()->CurrentBox() != nullptr) {
        const int boxMinute = CurrentPane()->CurrentBox()->timeOfDay;
        if (boxMinute >= 0 && boxMinute <= kEndOfDay)
            minute = boxMinute;
    }
    if (!minute)
        minute = IsSameDay(CurrentDate(), gNow) ? gNow.Minute() : gPreferences.businessDayStart;
    return TimeThumbKey(CurrentDate(), slice, *minute / slice);
}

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
    return pane.Number() == daily::kOverdue && CompareDates(CurrentDate(), gNow) > 0;
}

// --- Walking the Schedule pane
// --------------------------------------------------------------------------------

bool TDailyView::BeginPaneAccess(TViewPane& pane)
{
    if (!TViewWindow::BeginPaneAccess(pane))
        return false;
    if (IsSchedulePane(pane))
        BuildBusySlots(pane);
    return true;
}

void TDailyView::BuildBusySlots(TViewPane& pane)
{
    const int slice = TimeSlice();
    if (slice == 0 || busySlots_.Slice() != slice)
        return;
    busySlots_.Clear();
    const TKeepError keep;
    TEntry cursor(session_, ViewType::DailyPlanner, Flags());
    for (auto found = TViewWindow::SeekForward(pane, cursor, StartKeyOf(daily::kSchedule), false, kAllTypes);
         found && CompareDates(cursor.Header().mainDate, CurrentDate()) <= 0;
         found = TViewWindow::NextEntry(pane, cursor, kAllTypes)) {
        const ScheduleFields& end = cursor.Header().schedule;
        if (end.EndsSameDay())
            busySlots_.MarkAppointment(cursor.Header().mainDate.Minute(), end.Length());
    }
    ClearEndOfIndex();
}

bool TDailyView::IsSlotFree(int minute) const
{
    const int slice = TimeSlice();
    return slice == 0 || !busySlots_.IsBusy(minute / slice);
}

std::optional<RecordId> TDailyView::Interleave(TEntry& entry, std::optional<RecordId> found, bool forward)
{
    std::optional<int> minute;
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
    walk_->held.reset();
    walk_->slots = TSlotWalk(TimeSlice());
    const int minute = GetKeyDate(key).Minute();
    if (forward)
        walk_->slots.StartForward(minute, pane.ScrollPending());
    else
        walk_->slots.StartBackward(minute, pane.ScrollPending() && pane.State() == PaintState::LineUp);
    return Interleave(entry, found, forward);
}

std::optional<RecordId> TDailyView::StepSlotWalk(TViewPane& pane, TEntry& entry, TypeMask types, bool forward)
{
    const auto step = [&] {
        return forward ? TViewWindow::NextEntry(pane, entry, types)
                       : TViewWindow::PrevEntry(pane, entry, types);
    };
    if (!ShowsSlotRows(pane))
        return step();
    std::optional<RecordId> found;
    if (walk_->held) {
        entry = std::move(*walk_->held);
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
    const auto found = TViewWindow::SeekForward(pane, entry, key, occurrence, types);
    return StartSlotWalk(pane, entry, key, found, true);
}

std::optional<RecordId> TDailyView::SeekBackward(TViewPane& pane, TEntry& entry, const IndexKey& key,
                                                 bool occurrence, TypeMask types)
{
    const auto found = TViewWindow::SeekBackward(pane, entry, key, occurrence, types);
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
    if (entry.Type() != EntryType::Schedule)
        return TViewWindow::OwnCellText(entry, field);
    switch (field) {
    case field::kBeginTime:
        return BeginColumnText(entry);
    case field::kEndTime:
        return EndColumnText(entry);
    default:
        return TViewWindow::OwnCellText(entry, field);
    }
}

// --- New entries
// ----------------------------------------------------------------------------------------------

void TDailyView::NewEntry(TViewPane& pane, std::optional<int> minutes)
{
    if (!MayChangeEntries(session_))
        return;
    const int n = pane.Number();
    TEntry entry(session_, ViewType::DailyPlanner, Flags());
    entry.InitNew(n == daily::kSchedule ? EntryType::Schedule : EntryType::Task);
    EntryHeader& header = entry.Header();
    const PackedDateTime day = CurrentDate().DateOnly();
    switch (n) {
    case daily::kSchedule:
        header.mainDate = day.WithMinute(minutes.value_or(kNoTime) & 0x7FF);
        header.schedule.end = ScheduleFields::EndAfter(TimeSlice());
        break;
    case daily::kToDo:
        header.mainDate = day.WithMinute(kNoTime);
        break;
    case daily::kUpcoming:
        header.mainDate = AddDays(day, 1).WithMinute(kNoTime);
        header.advanceNotice = AdvanceNotice(1, DateUnit::Days);
        break;
    default:
        header.mainDate = AddDays(day, -1).WithMinute(kNoTime);
        break;
    }

    // A view that searches for assignees gives a new entry those it searches for.
    const auto& assignees = search_->criteria.whoCat.assignees;
    if (assignees.isExplicit) {
        AssigneeSet chosen = assignees.selection;
        if (assignees.combine == SetOperator::NoneOf)
            chosen = ~chosen & session_.lists.Existing().assignees;
        entry.buffers.whoCat.items.assignees = chosen;
    }
    const EntryWhoCatBlock before{};
    entry.MapAssigneesToUsers(before);
    entry.MergeRights(before);

    (void)EditConvertedEntry(entry, this);
    if (QMdiArea* desktop = mdiArea()) {
        for (QMdiSubWindow* window : desktop->subWindowList())
            if (auto* view = qobject_cast<TViewWindow*>(window))
                view->RefreshIfDirty(false);
    } else {
        RefreshIfDirty(false);
    }
}

// --- Dropping
// -------------------------------------------------------------------------------------------------

DropAnswer TDailyView::QueryDrop(const DraggedEntry& entry)
{
    const QPoint point = Client()->mapFromGlobal(entry.globalPoint);
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    if (IsCalendarShown() && entry.drag != nullptr) {
        const DropAnswer calendar = calendar_->QueryDrop(*entry.drag);
        if (calendar != DropAnswer::Pass)
            return calendar;
    }
    constexpr DropPlace kPlaces[] = {DropPlace::TimeSlot, DropPlace::ToDo, DropPlace::Upcoming,
                                     DropPlace::Overdue};
    const int pane = PaneAt(point);
    if (pane == daily::kCalendar)
        return DropAnswer::Refuse;
    return AnswerFor(entry, kPlaces[pane]);
}

bool TDailyView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)))
        return false;
    if (IsCalendarShown() && calendar_->IsOverCalendar(drag.globalPoint))
        return calendar_->DropEntry(drag);

    const QPoint point = Client()->mapFromGlobal(drag.globalPoint);
    const int n = PaneAt(point);
    DropTarget target{.day = CurrentDate().DateOnly()};
    switch (n) {
    case daily::kSchedule: {
        TViewPane* pane = Pane(n);
        TPaneColumn* column = pane->CurrentColumn();
        const TEntryBox* box = column == nullptr ? nullptr
                                                 : column->BoxAtPoint(pane->mapFromGlobal(drag.globalPoint) +
                                                                      QPoint(pane->HorizontalOffset(), 0));
        // The drop needs a row with a time: a slot's, or that of an entry in it.
        if (box == nullptr || box->timeOfDay < 0 || box->timeOfDay > kEndOfDay)
            return false;
        target.place = DropPlace::TimeSlot;
        target.minute = box->timeOfDay;
        target.slotLength = TimeSlice();
        break;
    }
    case daily::kToDo:
        target.place = DropPlace::ToDo;
        break;
    case daily::kUpcoming:
        target.place = DropPlace::Upcoming;
        target.day = AddDays(target.day, 1);
        break;
    default:
        return false;
    }
    return DropEntryOn(session_, DroppedOf(drag.box), target);
}

// --- Keys and painting
// ----------------------------------------------------------------------------------------

bool TDailyView::FilterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A click in the calendar leaves the keyboard with the current pane; only Tab gives it the calendar.
        const bool calendar = watched == calendar_ || watched == &calendar_->Calendar();
        if (calendar && CurrentPane() != nullptr) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (CurrentPane() != nullptr)
                        CurrentPane()->setFocus();
                },
                Qt::QueuedConnection);
            return false;
        }
        if (auto* pane = qobject_cast<TViewPane*>(watched); pane != nullptr && pane != CurrentPane()) {
            SetCurrentPane(pane);
            RefreshEntryFrames();
            calendar_->InvalidateHeader();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = (key->modifiers() & Qt::KeypadModifier) != 0;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        const TViewPane* current = CurrentPane();
        const int from = current == nullptr ? daily::kCalendar : current->Number();
        FocusPane(DailyTabTarget(from, key->key() == Qt::Key_Backtab, zoomMode_, IsCalendarShown()));
        return true;
    }
    if (keypad && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
        StepLinesPerEntry(key->key() == Qt::Key_Plus);
        return true;
    }
    return false;
}

void TDailyView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    const DailyFrame frame = Frame();
    const QRect area = frame.Area();
    FrameBox(painter, area);
    DrawDivider(painter, DailyDividerX(zoomMode_, frame), area.top(), false);

    painter.save();
    painter.setFont(HeaderFont());
    for (int n = 0; n < daily::kPaneCount; ++n) {
        const QRect box = DailyCaptionRect(n, zoomMode_, frame);
        if (box.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.setBrush(GetBackColor());
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, LoadText(kCaptions[n]));
    }
    painter.restore();
}

TViewWindow* MakeDailyView(const QString& title)
{
    ErrorCode = Error::None;
    auto view = std::make_unique<TDailyView>(gDatabase, title);
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
