// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "editing/drop/EntryDrop.h"
#include "editing/schedule/Attendees.h"
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/recurrence/RepeatTable.h"
#include "resources/Strings.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/Scoped.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/KeyIndex.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/EventHook.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Navigation.h"
#include "views/pane/EntryBox.h"
#include "views/pane/ViewPane.h"
#include "views/scheduler/FindTimeDialog.h"
#include "views/scheduler/SchedulerLayout.h"
#include "views/scheduler/SchedulerSettings.h"
#include "views/scheduler/SchedulerView.h"
#include "views/scheduler/opentime/OpenTimePane.h"
#include "views/scheduler/opentime/SchedulerCalendar.h"
#include "views/scheduler/zoom/SchedulerZoomView.h"
#include "views/timeslots/ScheduleTimes.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"
#include "widgets/calendar/CalendarControl.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace qv {

namespace {

constexpr char kSection[] = "Scheduler";
constexpr HelpContext kSchedulerHelp{685};
/// Schedule entries, Tasks and R-Urezus take time; the other types never do.
constexpr TypeMask kTimeTypes = 0x07;
/// A meeting made by a drop lasts half an hour.
constexpr int kMeetingMinutes = 30;
/// Person-days that a gathering reads without the wait cursor.
constexpr std::int64_t kQuietGathering = 10;

/// The time an entry takes as the maps see it. A Schedule entry's end word gives its length; Tasks and
/// R-Urezus keep part of a finish date there, so they take only their start quarter-hour.
BusyEntry BusyOf(const TEntry& entry)
{
    const EntryHeader& header = entry.Header();
    BusyEntry busy{header.mainDate.Minute(), 0, false};
    if (entry.Type() == EntryType::Schedule) {
        busy.multiDay = SpansDays(header);
        // Length() is asked only of an entry that ends on its own day. Otherwise the duration
        // stays 0, and multiDay carries what SpansDays() found.
        if (header.schedule.EndsSameDay())
            busy.durationMinutes = header.schedule.Length();
    }
    return busy;
}

/// The assignees of one row of the people: that person alone; nothing for a row without a person.
std::optional<AssigneeSet> PersonAssignees(const TBusyMaps& maps, int person)
{
    if (person < 0 || person >= maps.PersonCount())
        return std::nullopt;
    return AssigneesOf(maps.People()[static_cast<std::size_t>(person)]);
}

}  // namespace

/// The Used Time pane's walk of the database, day by day, under the view's search.
class TSchedulerBusySource : public TBusyEntrySource {
public:
    TSchedulerBusySource(TSchedulerView& view, TViewPane& pane, TViewSearch& search,
                         TDatabaseSession& session)
        : view_(view), pane_(pane), search_(search), session_(session), entry_(session, ViewType::Scheduler)
    {
    }

    // The series stand at their occurrences on or after the first day, and step on after each day, so that
    // every day meets its own occurrences.
    bool Begin(PackedDateTime first) override
    {
        // A Begin() that fails leaves no access open: when the repeat table cannot be refreshed,
        // it closes the access it has just opened.
        if (!view_.BeginPaneAccess(pane_))
            return false;
        // Each run starts without a sought day, so SeekDay() does not step the series on from a
        // day of an earlier run.
        sought_.reset();
        if (session_.repeatTable.RefreshRepeatTable(first.DateOnly()))
            return true;
        view_.EndPaneAccess(pane_);
        return false;
    }
    bool SeekDay(PackedDateTime date) override
    {
        // Steps the series past every day from the last one sought up to, but not including, the
        // new one. After the 3rd, a seek of the 5th refreshes the keys for the 3rd and the 4th.
        // The first seek of a run starts at its own date and so steps nothing. On failure sought_
        // and day_ stay as they were.
        for (PackedDateTime day = sought_.value_or(date.DateOnly()); day < date.DateOnly();
             day = AddDays(day, 1))
            if (!session_.repeatTable.RefreshRepeatKeysOnDate(day))
                return false;
        day_ = date.DateOnly();
        sought_ = day_;
        // Makes the next call of Next() position itself in the index instead of stepping on from
        // the old place.
        first_ = true;
        return true;
    }
    // The first call after SeekDay() seeks the start key of the day; later calls step from entry
    // to entry. When no start key can be made, the record stays empty and the day ends as it does
    // at the end of the index.
    std::optional<BusyEntry> Next() override
    {
        std::optional<RecordId> record;
        if (!std::exchange(first_, false))
            record = view_.NextEntry(pane_, entry_, kTimeTypes);
        else if (const std::optional<IndexKey> start = DayKey(IndexKind::MainDate, day_, false))
            record = view_.SeekForward(pane_, entry_, *start, false, kTimeTypes);
        if (!record) {
            (void)ClearEndOfIndex();  // the walk ran off the index: the day is done, nothing failed
            return std::nullopt;
        }
        // The walk goes through the main date index, so the first key of another date closes the
        // day. That entry is not handed out; the next SeekDay() makes the walk position itself
        // again.
        if (CompareDates(GetKeyDate(entry_.currentKey), day_) != 0)
            return std::nullopt;
        return BusyOf(entry_);
    }
    bool Concerns(const PersonRow& person) override { return EntryConcerns(person, entry_, session_.lists); }
    // Takes the entry read last out of the view's result set, so it must be called before Next()
    // reads another.
    void DropUntimed() override { search_.result.Remove(entry_.recordId); }
    void End() override { view_.EndPaneAccess(pane_); }

private:
    TSchedulerView& view_;
    TViewPane& pane_;
    TViewSearch& search_;
    TDatabaseSession& session_;
    // The one entry of the whole walk. Next() reads into it, and Concerns() and DropUntimed()
    // speak of whatever it holds at that moment.
    TEntry entry_;
    PackedDateTime day_;
    std::optional<PackedDateTime> sought_;  ///< the last day sought in this run
    bool first_ = true;
};

/// Find Available Time's view of the Scheduler.
class TSchedulerFindHost : public TFindTimeHost {
public:
    // The first day is kept as it is at construction, so the host has to be made before the search
    // pages on; Rewind() returns to this day however far NextPage() has gone.
    explicit TSchedulerFindHost(TSchedulerView& view) : view_(view), start_(view.FirstDay()) {}

    int PageRows() const override { return view_.PageRows(); }
    // Rows count from the view's first day at the time of the call. A row number kept across
    // Rewind() may therefore mean another date.
    PackedDateTime DateOf(int row) const override { return AddDays(view_.FirstDay(), row); }
    const TDayMap& UnionOf(int row) const override { return view_.Maps().Union(row); }
    // The search reads the pages without painting them; it paints once, at its answer.
    bool NextPage() override
    {
        view_.GatherNextPage();
        return true;
    }
    void Rewind() override { view_.GatherFrom(start_); }
    void ShowFound(const std::optional<FreeStretch>& stretch, int hour) override
    {
        RangeSelection& selection = view_.Selection();
        selection.Clear();
        if (stretch)
            selection = {scheduler::kUsedTime, stretch->row, stretch->first, stretch->first, stretch->last};
        // The found hour comes into view unless it is already; without a stretch the business day's start.
        if (auto* days = dynamic_cast<TOpenTimePane*>(view_.GetDaysPane())) {
            // With first hour 8 and 9 visible columns, the hours 8 to 16 are in view: 16 leaves
            // the pane where it is, 17 scrolls it. A pane too narrow for a whole column counts as
            // showing one.
            const int first = days->FirstHour();
            if (!stretch || hour < first || hour >= first + std::max(days->VisibleColumns(), 1))
                days->HorizontalScrollTo(ScrollStep::Thumb, hour);
        }
        // Asks for the unions only. A wider request that is already waiting stays in force,
        // because Need() does not narrow it.
        view_.Scroll(RefreshMode::UnionsOnly);
    }
    void AddMeeting(const FreeStretch& meeting) override
    {
        // The meeting travels through the view's selection, which NewScheduleFromRange() reads.
        // The 0 has no effect here, as a row of the Used Time pane is a day and takes no person
        // offset. Afterwards the selection is cleared, so the range does not stay chosen.
        view_.Selection() = {scheduler::kUsedTime, meeting.row, meeting.first, meeting.first, meeting.last};
        view_.NewScheduleFromRange(0);
        view_.Selection().Clear();
    }

private:
    TSchedulerView& view_;
    PackedDateTime start_;
};

TSchedulerView::TSchedulerView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TViewWindow(ViewType::Scheduler, title, parent), session_(session)
{
    // One hook serves the calendar, its inner control, the client area and the panes, so their
    // presses, focus changes and keys all arrive in FilterEvent(). It must exist before the first
    // installEventFilter() below.
    hook_ = new TEventHook(*this,
                           [this](QObject* watched, QEvent* event) { return FilterEvent(watched, event); });
    setObjectName(QStringLiteral("QV2VIEW_OPENTIME"));
    // The calendar is shown unless the settings say otherwise: LoadSettings() starts from this
    // flag and keeps it when the key is missing.
    SetFlags(Flags() | view_flag::kCalendarShown);
    // Busy time counts every entry, also those the user may not read: their time shows, never their text.
    MakeOwnSearch(session, FilterKind::General).heedsRights = false;
    maps_.SetFirstDay(CurrentDate());

    calendar_ = new TSchedulerCalendar(*this, *this, session, CurrentDate(), Client());
    calendar_->installEventFilter(hook_);
    calendar_->Calendar().installEventFilter(hook_);
    Client()->installEventFilter(hook_);
    constexpr const char* kButtonNames[] = {"showUsedTime", "showAttendees", "showBothPanes"};
    constexpr StringId kButtonTips[] = {StringId::SchedulerShowUsedTime, StringId::SchedulerShowAttendees,
                                        StringId::SchedulerShowBoth};
    // The index of a button is the zoom mode it switches to, which PlaceHeaderButtons() relies on.
    // The buttons take no focus, so a click on one does not pull the keyboard out of the pane or
    // the calendar.
    for (int mode = 0; mode < static_cast<int>(headerButtons_.size()); ++mode) {
        auto* button =
            new TBitmapButton(mode == scheduler::kBothPanes ? picture::kRestorePanes : picture::kZoomPane,
                              Client(), TBitmapButton::FocusFrame::Never);
        button->setObjectName(QLatin1String(kButtonNames[mode]));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(LoadText(kButtonTips[mode]));
        button->setAccessibleName(LoadText(kButtonTips[mode]));
        connect(button, &QAbstractButton::clicked, this, [this, mode] { SetZoomMode(mode); });
        headerButtons_[static_cast<std::size_t>(mode)] = button;
    }
    if (!CreatePanes())
        return;
    for (const PaneSlot& slot : Panes())
        slot.pane->installEventFilter(hook_);
    ResetPanes(false);
    // The order matters: the types are set on the cleared criteria, RebuildPeople() reads the
    // assignees from them, and the stored settings come last so that they replace the defaults set
    // above.
    OwnSearch().Clear();
    OwnSearch().criteria.types = kTimeTypes;
    RebuildPeople();
    LoadSettings(TUserProfileFile(), kSection);
}

// The zoom window reads the maps and the panes: it goes before they do, and the hook before the events of
// the children's destruction could reach a view that is gone.
TSchedulerView::~TSchedulerView()
{
    delete std::exchange(hook_, nullptr);
    delete std::exchange(zoom_, nullptr);
}

TViewPane* TSchedulerView::Pane(int n) const
{
    const auto& panes = Panes();
    // Null stands for a number out of range and also for a pane that has not been created yet, so
    // callers test the result before using it.
    return n >= 0 && n < static_cast<int>(panes.size()) ? panes[static_cast<std::size_t>(n)].pane : nullptr;
}

TViewPane* TSchedulerView::GetDaysPane() const
{
    return Pane(scheduler::kUsedTime);
}

HelpContext TSchedulerView::GetHelpContext() const
{
    return kSchedulerHelp;
}

// Entries the user may not read still take time; the panes never show their text.
bool TSchedulerView::IncludesEntry(TEntry& entry)
{
    // The right is granted in the entry itself, because the filter takes the whole entry. It has
    // to be put back before returning, whatever the filter answers, or later code would take the
    // entry for one that everyone may read.
    auto& rights = entry.Header().rights;
    const auto stored = rights;
    rights.Set(Right::EveryoneViews);
    const bool accepted = OwnSearch().filter.Accept(entry);
    rights = stored;
    return accepted;
}

TViewPane* TSchedulerView::CreatePane(int n)
{
    if (n == scheduler::kUsedTime)
        return new TUsedTimePane(*this, *this, Client());
    return new TAttendeeTimePane(*this, *this, Client());
}

SchedulerFrame TSchedulerView::Frame() const
{
    // The layout, the captions, the divider and the header buttons all start from this frame,
    // which keeps them aligned. A hidden calendar counts as 0 wide, and so does one that has not
    // been made yet.
    return {ClientRect(), IsCalendarShown() && calendar_ ? calendar_->width() : 0,
            QFontMetrics(HeaderFont()).height()};
}

void TSchedulerView::PlacePane(PaneSlot& slot)
{
    TViewPane& pane = *slot.pane;
    // The pane that the zoom mode hides gets an empty rectangle, and LayoutPanes() later hides the
    // widget by that sign.
    slot.rect = SchedulerPaneRect(pane.Number(), zoomMode_, Frame());
    pane.SetOptions((pane.Options() & ~(TViewPane::kEditorButton | TViewPane::kLineButtons)) |
                    TViewPane::kHeaderStrip);
    pane.SetBackground(GetBackColor());
    // The modes that show one pane have the same number as that pane, so the pane shown alone
    // becomes the current one. With both panes neither number matches, and the current pane stays.
    if (zoomMode_ == pane.Number())
        SetCurrentPane(&pane);
}

void TSchedulerView::LayoutPanes()
{
    if (calendar_ != nullptr) {
        // The calendar is measured before the panes are placed, because Frame() takes its width
        // and the panes begin at its right edge.
        if (IsCalendarShown())
            calendar_->MeasureLayout(ClientRect());
        calendar_->setVisible(IsCalendarShown());
    }
    TViewWindow::LayoutPanes();
    for (const PaneSlot& slot : Panes())
        slot.pane->setVisible(!slot.rect.isEmpty());
    PlaceHeaderButtons();
    // Comes after the panes have their new size, since the number of day rows is taken from the
    // height of the Used Time pane.
    FitDayRows();
    // New rows were made for the people: they are gathered once the layout has settled, also when the
    // layout came from a resize of the client area alone.
    if (!gatherQueued_) {
        // Several layouts in a row share one queued repaint. The flag drops before that repaint
        // runs, so a layout that happens during it can queue another.
        gatherQueued_ = true;
        WhenDatabaseFree(this, [this] {
            gatherQueued_ = false;
            Repaint(false, true, false);
        });
    }
    Client()->update();
}

void TSchedulerView::PlaceHeaderButtons()
{
    const SchedulerFrame frame = Frame();
    const int side = frame.captionHeight + 2;
    // Puts the button for a zoom mode at the left end of a pane's caption strip, as a square of
    // the strip's height. A strip that is empty hides its button.
    const auto place = [&](int mode, int pane) {
        TBitmapButton* button = headerButtons_[static_cast<std::size_t>(mode)];
        if (button == nullptr)
            return;
        const QRect caption = SchedulerCaptionRect(pane, zoomMode_, frame);
        button->setVisible(!caption.isEmpty());
        button->setGeometry(caption.left(), caption.top(), side, side);
    };
    const auto hide = [&](int mode) {
        if (TBitmapButton* button = headerButtons_[static_cast<std::size_t>(mode)])
            button->hide();
    };
    // With both panes each strip carries the button that shows its pane alone. With one pane its
    // strip carries the button that brings both back, and zoomMode_ serves as the number of that
    // pane.
    if (zoomMode_ == scheduler::kBothPanes) {
        place(scheduler::kUsedTimeOnly, scheduler::kUsedTime);
        place(scheduler::kAttendeesOnly, scheduler::kAttendees);
        hide(scheduler::kBothPanes);
    } else {
        hide(scheduler::kUsedTimeOnly);
        hide(scheduler::kAttendeesOnly);
        place(scheduler::kBothPanes, zoomMode_);
    }
}

void TSchedulerView::FitDayRows()
{
    // While the attendees stand alone the Used Time pane is hidden, and its height says nothing
    // about rows. The earlier count stays and only the people are chosen anew. Before any count
    // exists the code below runs all the same, so that dayRows_ gets a value.
    if (zoomMode_ == scheduler::kAttendeesOnly && dayRows_ > 0) {
        RebuildPeople();
        return;
    }
    const TViewPane* days = GetDaysPane();
    const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QFontMetrics metrics(ViewFont());
    const RowCount fit = RowsThatFit({metrics.height(), metrics.leading(), metrics.averageCharWidth()},
                                     days ? days->height() : 0, barHeight);
    // The maps get at least one day row, even when the pane is too low for one.
    dayRows_ = std::max(fit.rows, 1);
    pageRows_ = fit.PageRows();
    // Keeps the row count from before Used Time filled the window; SetZoomMode() checks the day
    // offset against it.
    if (zoomMode_ != scheduler::kUsedTimeOnly)
        savedRows_ = dayRows_;
    RebuildPeople();
}

void TSchedulerView::PaintViewArea(QPainter& painter, const QRect&)
{
    const SchedulerFrame frame = Frame();
    const QRect work = SchedulerWorkArea(frame);
    FrameBox(painter, work);
    DrawDivider(painter, work.left(), SchedulerDividerY(zoomMode_, frame), true);

    const PackedDateTime shown = CurrentDate();
    // The index is the pane number. The first caption is fixed; the second names the current date,
    // because the attendee pane shows a single day. Repaint() therefore marks that strip for
    // painting whenever the date moves.
    const QString captions[] = {
        LoadText(StringId::SchedulerUsedTime),
        FromAnsi(SchedulerDateCaption(shown.Year(), shown.Month(), shown.Day(), GetWeekday(shown))),
    };
    painter.save();
    painter.setFont(HeaderFont());
    for (int n = 0; n < scheduler::kPaneCount; ++n) {
        const QRect box = SchedulerCaptionRect(n, zoomMode_, frame);
        if (box.isEmpty())
            continue;
        painter.fillRect(box, GetBackColor());
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, captions[n]);
    }
    painter.restore();
}

// --- Settings ------------------------------------------------------------------------------------------

void TSchedulerView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    // Starts from the present values, so a key that is missing or out of range changes nothing.
    SchedulerSettings settings{zoomMode_, IsCalendarShown()};
    if (!ReadSchedulerSettings(profile, section, settings))
        return;
    zoomMode_ = settings.zoomMode;
    SetFlags(settings.showCalendar ? Flags() | view_flag::kCalendarShown
                                   : Flags() & ~view_flag::kCalendarShown);
    calendar_->setVisible(settings.showCalendar);
}

bool TSchedulerView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    // WriteSchedulerSettings() writes into whichever section is current, so the section is set
    // here and not left to what the base class did last.
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(profile, section,
                                     WriteSchedulerSettings(profile, {zoomMode_, IsCalendarShown()}));
}

// --- The days and the people ---------------------------------------------------------------------------

void TSchedulerView::Need(RefreshMode mode)
{
    // Recomputing the unions is the smallest request and must not replace a wider one. If AllRows
    // is waiting and UnionsOnly comes in, AllRows stays; otherwise rows that were never read would
    // be painted.
    if (mode == RefreshMode::UnionsOnly && refresh_ && *refresh_ != RefreshMode::UnionsOnly)
        return;
    refresh_ = mode;
}

void TSchedulerView::RebuildPeople()
{
    const Criterion<AssigneeSet>& who = OwnSearch().criteria.whoCat.assignees;
    const WhoCatBitmap existing = session_.lists.Existing();
    const std::vector<int> shared = session_.lists[WhoCatKind::SharedAssigneeNames].ItemsByName();
    const std::vector<int> personal = session_.lists[WhoCatKind::PersonalAssigneeNames].ItemsByName();
    // Makes the rows anew for the chosen people; under NoneOf the selection names those left out.
    // New rows hold no times yet, hence the request for all of them. Nothing is read or painted
    // here: the next GatherNow() does the reading, so callers repaint afterwards.
    maps_.Reset(dayRows_, ChoosePeople(who.selection, who.combine == SetOperator::NoneOf, existing.assignees,
                                       shared, personal));
    Need(RefreshMode::AllRows);
}

void TSchedulerView::IncludePerson(int person, bool included)
{
    maps_.Include(person, included);  // which recomputes the unions at once
    Repaint(false, true, false);
}

void TSchedulerView::SetFirstDay(PackedDateTime day)
{
    GatherFrom(day);
    Repaint(false, true, false);
}

// Moves the first day and reads what is needed, but does not paint, which lets Find Available Time
// go back to its start unseen. SetFirstDay() adds the repaint. When the maps are complete after
// the move, no further reading is asked for.
void TSchedulerView::GatherFrom(PackedDateTime day)
{
    maps_.SetFirstDay(day);
    dayOffset_ = 0;
    if (!maps_.IsComplete())
        Need(RefreshMode::AllRows);
    (void)GatherNow();
}

void TSchedulerView::GatherNextPage()
{
    Need(RefreshMode::NextPage);
    (void)GatherNow();
}

void TSchedulerView::Scroll(RefreshMode mode)
{
    Need(mode);
    Repaint(false, true, false);
}

void TSchedulerView::SetViewDate(PackedDateTime date)
{
    // Only the echo of the date the view gave the calendar itself is ignored, never a pick of another.
    if (std::exchange(calendarSync_, false) && date.DateOnly() == CurrentDate().DateOnly())
        return;
    // With ten rows from January 3, January 5 has offset 2 and is already held, so only the offset
    // changes. January 13 has offset 10, just past the last row, and becomes the first day of a
    // new page. An earlier date has a negative offset and does the same.
    const std::int32_t offset = GetDayNumber(date) - GetDayNumber(maps_.FirstDay());
    if (offset < 0 || offset >= maps_.DayRows()) {
        maps_.SetFirstDay(date);
        dayOffset_ = 0;
        Need(RefreshMode::AllRows);
    } else {
        // Another day of the rows: the maps hold it already.
        dayOffset_ = static_cast<int>(offset);
    }
    calendar_->InvalidateHeader();
    Repaint(false, false, false);
}

void TSchedulerView::GoToDate(PackedDateTime date)
{
    calendar_->SetDate(date);
    // Called directly as well, so the view goes to the date whether or not the calendar reports
    // its change.
    SetViewDate(date);
}

void TSchedulerView::SyncCalendar()
{
    // Without a current pane the calendar has the keyboard, and its date is not overwritten from
    // here. Equal dates need no call and leave the flag down.
    if (!CurrentPane() || calendar_->Date().DateOnly() == CurrentDate().DateOnly())
        return;
    // Raised before SetDate(), because the calendar may report the new date from inside that call.
    // SetViewDate() lowers it again.
    calendarSync_ = true;
    calendar_->SetDate(CurrentDate());
}

void TSchedulerView::SetZoomMode(int mode)
{
    if (mode < scheduler::kUsedTimeOnly || mode > scheduler::kBothPanes)
        return;
    zoomMode_ = mode;
    // A day chosen while Used Time filled the window may lie below the rows of the smaller pane.
    // With savedRows_ at 5 the offsets 0 to 4 are kept, while 8 falls back to the first day.
    if (dayOffset_ >= std::max(savedRows_, 1)) {
        dayOffset_ = 0;
    }
    // The new mode is already stored, as the rectangles, the buttons and the row count all read
    // zoomMode_.
    LayoutPanes();
    if (mode != scheduler::kBothPanes)
        SetCurrentPane(Pane(mode));
    SyncCalendar();
    Repaint(true, true, false);
}

bool TSchedulerView::ToggleCalendar()
{
    const bool shown = !IsCalendarShown();
    SetFlags(shown ? Flags() | view_flag::kCalendarShown : Flags() & ~view_flag::kCalendarShown);
    calendar_->setVisible(shown);
    // The panes take over the calendar's width or give it back, so everything is placed again.
    LayoutPanes();
    Repaint(true, true, false);
    return shown;
}

std::vector<CommandId> TSchedulerView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::ToggleCalendar, kMenuSeparator, CommandId::SaveSettings,
            CommandId::FindAvailableTime};
}

bool TSchedulerView::IsCommandOn(CommandId command) const
{
    return command == CommandId::ToggleCalendar && IsCalendarShown();
}

void TSchedulerView::ResetFont()
{
    TViewWindow::ResetFont();
    RebuildPeople();
    Repaint(true, true, true);
}

bool TSchedulerView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    if (!TViewWindow::RunSearch(kind, prompts))
        return false;
    // The result set is computed for the chosen people and their groups; the criterion keeps only people.
    auto& who = OwnSearch().criteria.whoCat.assignees;
    if (who.isExplicit) {
        const AttendeeChoice choice = ExpandAttendees(who, false, session_.lists);
        who.selection = choice.search;
        who.combine = SetOperator::AnyOf;
        (void)OwnSearch().Apply(ApplyKind::UnstoredAssignees);
        // The people go back into the criterion only after the search has been applied with their
        // groups. From here on RebuildPeople(), ChosenAssignees() and GatherNow() work from people
        // alone.
        who = choice.people;
    }
    RebuildPeople();
    // The list of people is new, so a scroll position from the old one may point beyond its end.
    if (auto* attendees = dynamic_cast<TAttendeeTimePane*>(Pane(scheduler::kAttendees)))
        attendees->ResetFirstPerson();
    // The zoom window knows its person by kind and item, not by row, so it stays open when that
    // person has merely moved to another row. It closes when the person is gone. A zoom opened
    // from the Used Time pane has no person and is left open.
    if (zoom_ != nullptr && zoom_->Person() && !FindZoomPerson(maps_, *zoom_->Person()))
        ShowZoom(false, 0);
    Repaint(true, true, false);
    return true;
}

// Gathers only what changed: the refresh mode says which rows; when nothing changed, nothing is read.
bool TSchedulerView::GatherNow()
{
    TViewPane* days = GetDaysPane();
    if (!refresh_ || days == nullptr)
        return true;
    // Takes the request out before reading, so that a second call without a new Need() reads
    // nothing. After a failure AllRows is put back in its place.
    const RefreshMode mode = *std::exchange(refresh_, std::nullopt);
    TScopedValue active(gCurrentSearch, &OwnSearch());
    // Under NOT the walk looks for any of the people chosen: an entry of one of them that names someone left
    // out as well still takes that one's time.
    Criterion<AssigneeSet>& who = OwnSearch().criteria.whoCat.assignees;
    // Works on a copy, since ChosenAssignees() below must still see the criterion with its NOT.
    // The criterion takes on the copy only once the people have been worked out. The groups are
    // cleared so that the walk looks for the names themselves.
    Criterion<AssigneeSet> people = who;
    if (who.combine == SetOperator::NoneOf) {
        people.combine = SetOperator::AnyOf;
        people.selection = ChosenAssignees();
        people.selection.personalGroups.Clear();
        people.selection.sharedGroups.Clear();
    }
    TScopedValue walking(who, people);
    // A long gathering shows that it works.
    const bool oneRow =
        (mode == RefreshMode::DayLater || mode == RefreshMode::DayEarlier) && maps_.IsComplete();
    std::optional<TWaitCursor> wait;
    // Four people over three days make 12 person-days, more than 10, and show the wait cursor.
    // Moving on by one day costs those four people only 4 and stays quiet, unless the maps are
    // incomplete and the step counts as a full gathering. The 64-bit product cannot overflow.
    if (static_cast<std::int64_t>(maps_.PersonCount()) * (oneRow ? 1 : maps_.DayRows()) > kQuietGathering)
        wait.emplace();
    TSchedulerBusySource source(*this, *days, OwnSearch(), session_);
    if (maps_.Gather(mode, pageRows_, source))
        return true;
    Need(RefreshMode::AllRows);  // the next repaint tries again
    return false;
}

void TSchedulerView::Repaint(bool erase, bool invalidate, bool commit)
{
    (void)GatherNow();
    // Gathering comes first because it may move the first day, from which the current date
    // follows: January 3 with offset 2 gives January 5. The time is taken off, as the view stands
    // on a day.
    const PackedDateTime shown = AddDays(maps_.FirstDay(), dayOffset_).WithMinute(kNoTime);
    const bool moved = shown.DateOnly() != CurrentDate().DateOnly();
    SetCurrentDate(shown);
    // The calendar is synchronised after SetCurrentDate(), because SyncCalendar() compares with
    // the new date. The date caption is drawn on the client area and not by a pane, so its strip
    // is marked for painting separately.
    if (moved) {
        SyncCalendar();
        Client()->update(SchedulerCaptionRect(scheduler::kAttendees, zoomMode_, Frame()));
    }
    TViewWindow::Repaint(erase, invalidate, commit);
    if (zoom_ != nullptr)
        zoom_->Repaint(false, true, true);
}

void TSchedulerView::RefreshIfDirty(bool force)
{
    if (IsDirty() || force) {
        // Both steps precede the base class call, so that a repaint made from there already reads
        // the entries again.
        maps_.Invalidate();
        Need(RefreshMode::AllRows);
    }
    TViewWindow::RefreshIfDirty(force);
}

// A Schedule entry for exactly the chosen quarter-hours and people, opened in the entry dialog. The people
// are those the assignee search chooses (from the Used Time pane) or the one of the row (from the attendee
// pane), less everyone excluded from the union; with nobody left, the user's default assignment.
void TSchedulerView::NewScheduleFromRange(int firstRow)
{
    if (selection_.IsEmpty() || !MayChangeEntries(session_))
        return;
    // A drag may end beyond the day's last quarter-hour; the entry never does.
    const int first = std::clamp(selection_.first, 0, kSlotsPerDay - 1);
    const int last = std::min(selection_.last, kSlotsPerDay - 1);
    // Both ends count. Slots 36 to 39 are four quarter-hours, so the entry starts at minute 540,
    // which is 9:00, and lasts 60 minutes. A range that ends before the day begins gives no
    // positive length and makes no entry.
    const int length = (last - first + 1) * kMinutesPerSlot;
    if (length <= 0)
        return;
    // The pane decides what a row means. In the Used Time pane it is a day counted from the first
    // one; in the attendee pane it is a person counted from firstRow, and the day is the current
    // date.
    const bool fromDays = selection_.pane == scheduler::kUsedTime;

    AssigneeSet assignees;
    if (fromDays) {
        assignees = ChosenAssignees();
    } else {
        const std::optional<AssigneeSet> person = PersonAssignees(maps_, selection_.row + firstRow);
        if (!person)
            return;
        assignees = *person;
    }
    // Applies to both panes: whoever is excluded from the union is taken out again, even when the
    // range was chosen in that person's own row. The item numbers belong to separate lists for
    // personal and shared names, so the kind picks the set.
    for (const PersonRow& person : maps_.People()) {
        if (person.included)
            continue;
        if (person.kind == WhoCatKind::PersonalAssigneeNames)
            assignees.personalNames.Remove(person.item);
        else
            assignees.sharedNames.Remove(person.item);
    }

    TEntry entry(session_, ViewType::Scheduler, Flags());
    entry.InitNew(EntryType::Schedule);
    EntryHeader& header = entry.Header();
    const PackedDateTime day = fromDays ? AddDays(maps_.FirstDay(), selection_.row) : CurrentDate();
    header.mainDate = day.DateOnly().WithMinute(first * kMinutesPerSlot);
    header.schedule.end = ScheduleFields::EndAfter(length);
    // InitNew gave the entry the default assignment, which stays when nobody is left.
    if (!assignees.IsEmpty())
        entry.buffers.whoCat.items.assignees = assignees;
    EditNewEntry(entry, true);
}

AssigneeSet TSchedulerView::ChosenAssignees() const
{
    // The complement also holds numbers that no assignee has, and the mask removes them. If 1, 2
    // and 3 exist and NOT 2 is asked, the result is 1 and 3.
    const auto& who = OwnSearch().criteria.whoCat.assignees;
    return who.combine == SetOperator::NoneOf ? ~who.selection & session_.lists.Existing().assignees
                                              : who.selection;
}

std::optional<TSchedulerView::DropSpot> TSchedulerView::SpotAt(QPoint globalPoint) const
{
    for (int n = 0; n < scheduler::kPaneCount; ++n) {
        const auto* pane = dynamic_cast<const TOpenTimePane*>(Pane(n));
        if (pane == nullptr || !pane->isVisible())
            continue;
        const QPoint point = pane->mapFromGlobal(globalPoint);
        if (!pane->rect().contains(point))
            continue;
        const int slot = pane->SlotAt(point);
        const std::optional<int> row = pane->RowAt(point);
        // The point lies in this pane but on no slot or row, for instance beside the hours. The
        // search ends here, because the other pane cannot hold the same point.
        if (slot < 0 || slot >= kSlotsPerDay || !row)
            return std::nullopt;
        return DropSpot{n, *row, slot};
    }
    return std::nullopt;
}

DropAnswer TSchedulerView::QueryDrop(const DraggedEntry& entry)
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    // The zoom window lies over the panes, so it is asked first, then the calendar. Pass means
    // that the place does not concern them, and the next one is tried. Outside the view the answer
    // is Pass as well; inside it, a point without a slot is refused.
    if (zoom_ != nullptr && zoom_->isVisible()) {
        const DropAnswer zoom = zoom_->QueryDrop(entry);
        if (zoom != DropAnswer::Pass)
            return zoom;
    }
    if (IsCalendarShown() && entry.drag != nullptr) {
        const DropAnswer calendar = calendar_->QueryDrop(*entry.drag);
        if (calendar != DropAnswer::Pass)
            return calendar;
    }
    if (!SpotAt(entry.globalPoint))
        return DropAnswer::Refuse;
    return AnswerFor(entry, DropPlace::SchedulerTime);
}

bool TSchedulerView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)))
        return false;
    // Follows the same order as QueryDrop(), so the place that gave the answer also takes the
    // entry. An empty result means the zoom window leaves the drop to the calendar or the panes.
    if (zoom_ != nullptr && zoom_->isVisible())
        if (const std::optional<bool> taken = zoom_->TakeDrop(drag))
            return *taken;
    if (IsCalendarShown() && calendar_->IsOverCalendar(drag.globalPoint))
        return calendar_->DropEntry(drag);
    const std::optional<DropSpot> spot = SpotAt(drag.globalPoint);
    if (!spot)
        return false;
    // Slot 38 gives minute 570, so the meeting starts at 9:30 and its half hour ends at 10:00. The
    // current date is the day for the attendee pane; a drop on Used Time replaces it with the day
    // of the row.
    DropTarget target{.place = DropPlace::SchedulerTime,
                      .day = CurrentDate().DateOnly(),
                      .minute = spot->slot * kMinutesPerSlot,
                      .slotLength = kMeetingMinutes};
    if (spot->pane == scheduler::kUsedTime) {
        target.day = AddDays(maps_.FirstDay(), spot->row);
        target.assignees = ChosenAssignees();
    } else {
        const auto* attendees = dynamic_cast<const TAttendeeTimePane*>(Pane(scheduler::kAttendees));
        // The row counts from the top of the pane, so the first person shown is added: row 2 with
        // person 5 on top is person 7. A row below the last person takes no drop.
        const std::optional<AssigneeSet> person =
            PersonAssignees(maps_, spot->row + (attendees ? attendees->FirstPerson() : 0));
        if (!person)
            return false;
        target.assignees = *person;
    }
    return DropEntryOn(session_, DroppedOf(drag.box), target);
}

void TSchedulerView::ShowZoom(bool open, int firstRow)
{
    // An open zoom window is always closed first, also when another is about to open. The
    // selection survives in that case, because the new window is built from it. zoom_ is emptied
    // at once, so nothing reaches the old window while it waits for deletion.
    if (zoom_ != nullptr) {
        // Close may be asked from inside the zoom window's own key or close handling.
        zoom_->hide();
        std::exchange(zoom_, nullptr)->deleteLater();
        if (!open)
            selection_.Clear();  // the hour it showed is no longer chosen
        if (TViewPane* current = CurrentPane())
            current->update();
        setFocus();
    }
    if (!open || selection_.IsEmpty())
        return;
    const auto* pane = dynamic_cast<const TOpenTimePane*>(Pane(selection_.pane));
    if (pane == nullptr || !pane->isVisible())
        return;

    // Stays empty for the Used Time pane, where the row is a day; for the attendee pane it names
    // the person of the row.
    std::optional<ZoomPerson> person;
    PackedDateTime day = CurrentDate().DateOnly();
    if (selection_.pane == scheduler::kUsedTime) {
        day = AddDays(maps_.FirstDay(), selection_.row);
    } else {
        const int row = selection_.row + firstRow;
        if (row < 0 || row >= maps_.PersonCount())
            return;
        const PersonRow& chosen = maps_.People()[static_cast<std::size_t>(row)];
        person = ZoomPerson{chosen.kind, chosen.item};
    }

    // Below the row, from the first slot's left edge, kept inside the client area.
    const int firstSlot = std::clamp(selection_.first, 0, kSlotsPerDay - 1);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect box = pane->RowRect(selection_.row);
    const QRect slot = pane->Metrics().SlotRect(box, pane->FirstHour(), firstSlot);
    // When the first slot is scrolled out of view its rectangle is empty, and the window lines up
    // with the left edge of the row instead.
    const QPoint corner =
        pane->mapTo(Client(), QPoint(slot.isEmpty() ? box.left() : slot.left(), box.bottom() + 1));
    const QRect client = ClientRect();
    const QSize size(200 + bar, 200);
    const int right = client.right() - bar - 8;
    // In a client area 800 wide from 0, with a scroll bar of 16, the window is 216 wide and may
    // reach x 775. Its left edge is therefore at most 560, and a slot at 700 moves it back to
    // there. The outer max comes last, so in an area that is too small the top left corner stays
    // in sight.
    const int x = std::max(client.left(), std::min(corner.x(), right - size.width() + 1));
    const int y = std::max(client.top(), std::min(corner.y(), client.bottom() - size.height() + 1));

    // The whole-number division rounds down to the full hour: slot 38 gives 9, so the window
    // starts at minute 540.
    zoom_ = new TSchedulerZoomView(*this, *this, person, firstSlot / 4 * 60);
    zoom_->ShowZoomDay(day);
    connect(zoom_, &TZoomView::CloseRequested, this, [this] { ShowZoom(false, 0); });
    zoom_->setGeometry(QRect(QPoint(x, y), size));
    zoom_->show();
    zoom_->raise();
    zoom_->TakeKeyboard();
}

// --- Keys, the keyboard's place and presses outside the zoom window -------------------------------------

bool TSchedulerView::FilterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && zoom_ != nullptr &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The position is in the coordinates of the watched widget, so the two are passed
        // together. The press is not consumed: the same click closes the zoom window and still
        // reaches what lies under it.
        if (zoom_->IsOutside(qobject_cast<QWidget*>(watched),
                             static_cast<QMouseEvent*>(event)->position().toPoint()))
            ShowZoom(false, 0);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (TakeFocusedPane(watched, *event))
            calendar_->InvalidateHeader();
        return false;
    }
    if (event->type() != QEvent::KeyPress || isMinimized())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        const TViewPane* current = CurrentPane();
        // No current pane means that the calendar has the keyboard.
        const int from = current == nullptr ? kSchedulerCalendarTarget : current->Number();
        FocusTarget(SchedulerTabTarget(from, key->key() == Qt::Key_Backtab, zoomMode_, IsCalendarShown()));
        // The key is consumed, so that Qt does not move the focus along its own chain as well.
        return true;
    }
    return GiveKeyToCalendar(watched, *key, *calendar_);
}

void TSchedulerView::FocusTarget(int target)
{
    // A null pane stands for the calendar.
    TabToPane(target == kSchedulerCalendarTarget ? nullptr : Pane(target), *calendar_);
    SyncCalendar();
    calendar_->InvalidateHeader();
}

void TSchedulerView::focusInEvent(QFocusEvent* event)
{
    TViewWindow::focusInEvent(event);
    // While the zoom window is open the keyboard belongs to it, so focus that comes to the view is
    // passed on.
    if (zoom_ != nullptr)
        zoom_->TakeKeyboard();
}

void TSchedulerView::resizeEvent(QResizeEvent* event)
{
    // Reset before the base class handles the new size: fewer rows may fit afterwards, and the old
    // offset could lie beyond the last one. The view returns to the first day of the page.
    dayOffset_ = 0;
    TViewWindow::resizeEvent(event);
    Repaint(true, true, false);
}

void TSchedulerView::CmFindAvailableTime()
{
    // Made before the dialog runs, because it notes the first day to which a new search returns.
    TSchedulerFindHost host(*this);
    const QRect area = SchedulerWorkArea(Frame());
    // The work area is in client coordinates, so its corner is mapped to the screen while its size
    // stays the same.
    TFindTimeDialog::Run(host,
                         {gPreferences.businessDayStart, gPreferences.businessDayEnd, false,
                          [](PackedDateTime date) { return IsDayOff(date); }},
                         this, QRect(Client()->mapToGlobal(area.topLeft()), area.size()));
    // The range of the last stretch found is not left chosen once the dialog has closed.
    selection_.Clear();
    Repaint(false, false, false);
}

TViewWindow* MakeSchedulerView(const QString& title)
{
    return MakeViewWindow<TSchedulerView>(gDatabase, title);
}

}  // namespace qv
