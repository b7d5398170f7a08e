// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/format/DateText.h"
#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "views/daily/DailyColumns.h"
#include "views/daily/DailyLayout.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/FindDatePrompt.h"
#include "views/navigation/Selecting.h"
#include "views/timeslots/ScheduleTimes.h"
#include "views/weekly/WeekPane.h"
#include "views/weekly/WeeklySettings.h"
#include "views/weekly/WeeklyView.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

constexpr char kSection[] = "Weekly Planner";
constexpr HelpContext kWeeklyHelp{665};
/// The longest date a caption shows.
constexpr std::size_t kCaptionLength = 40;

constexpr const char* kButtonNames[] = {"zoomMonday", "zoomTuesday",  "zoomWednesday", "zoomThursday",
                                        "zoomFriday", "zoomSaturday", "zoomSunday",    "showWholeWeek"};

}  // namespace

class TWeeklyView::EventHook : public QObject {
public:
    explicit EventHook(TWeeklyView& view) : QObject(&view), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return view_.FilterEvent(watched, event); }

private:
    TWeeklyView& view_;
};

TWeeklyView::TWeeklyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TViewWindow(ViewType::WeeklyPlanner, title, parent), session_(session),
      search_(std::make_unique<TViewSearch>(session)), hook_(new EventHook(*this))
{
    setObjectName(QStringLiteral("QV2VIEW_WEEKLY"));
    SetFlags(Flags() | view_flag::kCalendarShown);
    search_->filter.SetKind(FilterKind::AllButMessages);
    weekStart_ = WeekStartOf(CurrentDate());

    weekPane_ = new TWeekPane(*this, session, CurrentDate(), Client());
    weekPane_->installEventFilter(hook_);
    // The calendar inside takes the keyboard on a click: Tab and the keypad keys must reach the view first.
    for (QWidget* child : weekPane_->findChildren<QWidget*>())
        child->installEventFilter(hook_);
    for (int i = 0; i < static_cast<int>(dayButtons_.size()); ++i) {
        const bool week = i == weekly::kWholeWeek;
        auto* button = new TBitmapButton(week ? picture::kRestorePanes : picture::kZoomPane, Client(),
                                         TBitmapButton::FocusFrame::Never);
        button->setObjectName(QLatin1String(kButtonNames[i]));
        button->setFocusPolicy(Qt::NoFocus);
        const QString tip = LoadText(week ? StringId::WeeklyShowWeek : StringId::WeeklyZoomDay);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QAbstractButton::clicked, this, [this, i] { SetZoomMode(i); });
        dayButtons_[static_cast<std::size_t>(i)] = button;
    }
    Client()->installEventFilter(hook_);

    if (!CreatePanes())
        return;
    for (const PaneSlot& slot : Panes())
        slot.pane->installEventFilter(hook_);
    ResetPanes(false);
    search_->Clear();
    SyncCurrentDay(CurrentDate());
    LoadSettings(TUserProfileFile(), kSection);
}

TWeeklyView::~TWeeklyView()
{
    // The panes go after this part of the view: they must not reach it through the hook meanwhile.
    delete hook_;
    hook_ = nullptr;
}

TViewPane* TWeeklyView::Pane(int n) const
{
    for (const PaneSlot& slot : Panes())
        if (slot.pane->Number() == n)
            return slot.pane;
    return nullptr;
}

HelpContext TWeeklyView::GetHelpContext() const
{
    return kWeeklyHelp;
}

TViewSearch* TWeeklyView::Search()
{
    return search_.get();
}

bool TWeeklyView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

// --- The week and its days
// ------------------------------------------------------------------------------------

void TWeeklyView::ShowWeekOf(PackedDateTime date)
{
    if (calendarEcho_.Swallow(date))
        return;
    SetCurrentDate(date.WithMinute(kNoTime));
    weekStart_ = WeekStartOf(date);
    (void)search_->Apply(ApplyKind::Recompute);
    occurrenceDate_.reset();
    SyncCurrentDay(date);
    for (const PaneSlot& slot : Panes())
        slot.pane->ResetSelection();
    weekPane_->InvalidateHeader();
    Client()->update();
    Repaint(false, false, true);
}

void TWeeklyView::GoToDate(PackedDateTime date)
{
    weekPane_->SetDate(date);
    // A command that goes to a date sees the week it went to, even when it asks again at once.
    weekPane_->SettleNow();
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
    RefreshEntryFrames();
    if (zoomMode_ != weekly::kWholeWeek && zoomMode_ != day)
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
    if (CompareDates(weekPane_->Date(), day) == 0)
        return;
    calendarEcho_.Expect(day);
    weekPane_->SetDate(day);
}

bool TWeeklyView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    // The table's keys follow only the entries of the search: another result needs them afresh.
    occurrenceDate_.reset();
    return done;
}

bool TWeeklyView::LoadOccurrences(TViewPane& pane)
{
    if (TViewWindow::LoadOccurrences(pane))
        occurrenceDate_ = CurrentDate().DateOnly();
    const PackedDateTime day = DayOf(pane.Number());
    if (occurrenceDate_ == day)
        return false;
    // Painting the lists in day order steps the table a day at a time; any other move computes it anew.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (occurrenceDate_ && AddDays(*occurrenceDate_, 1) == day)
        (void)session_.repeatTable.RefreshRepeatKeysOnDate(*occurrenceDate_);
    else
        (void)session_.repeatTable.RefreshRepeatTable(day);
    QGuiApplication::restoreOverrideCursor();
    occurrenceDate_ = day;
    return true;
}

bool TWeeklyView::KeyInView(const TViewPane& pane, const IndexKey& key, RecordId /*record*/) const
{
    return KeyOnDay(key, DayOf(pane.Number()));
}

std::optional<std::string> TWeeklyView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    if (entry.Type() == EntryType::Schedule && field == field::kBeginTime)
        return BeginColumnText(entry);
    if (entry.Type() == EntryType::Schedule && field == field::kEndTime)
        return EndColumnText(entry);
    return TViewWindow::OwnCellText(entry, field);
}

// --- Zoom, lines, keyboard
// ------------------------------------------------------------------------------------

void TWeeklyView::SetZoomMode(int mode)
{
    const bool wasWholeWeek = zoomMode_ == weekly::kWholeWeek;
    zoomMode_ = std::clamp(mode, 0, weekly::kWholeWeek);
    PlaceDayButtons();
    Client()->update();
    LayoutPanes();
    if (zoomMode_ != weekly::kWholeWeek)
        FocusDay(zoomMode_);
    SyncWeekPane();
    Repaint(wasWholeWeek || zoomMode_ == weekly::kWholeWeek, true, true);
}

void TWeeklyView::StepLinesPerEntry(bool more)
{
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(slot.pane->LinesPerEntry() + (more ? 1 : -1));
        slot.pane->Refresh(true, true);
        linesPerEntry_ = slot.pane->LinesPerEntry();
    }
}

void TWeeklyView::FocusDay(int day)
{
    TViewPane* target = day == weekly::kWeekPane ? nullptr : Pane(day);
    SetCurrentPane(target);
    if (target != nullptr)
        target->setFocus(Qt::TabFocusReason);
    else if (IsCalendarShown())
        weekPane_->setFocus(Qt::TabFocusReason);
    else
        Client()->setFocus(Qt::TabFocusReason);
    RefreshEntryFrames();
    weekPane_->InvalidateHeader();
}

void TWeeklyView::RefreshEntryFrames()
{
    for (const PaneSlot& slot : Panes())
        slot.pane->RedrawFrames();
}

bool TWeeklyView::ToggleCalendar()
{
    SetFlags(Flags() ^ view_flag::kCalendarShown);
    LayoutPanes();
    Client()->update();
    return IsCalendarShown();
}

bool TWeeklyView::FilterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A click in the calendar leaves the keyboard with the current list; only Tab gives it the calendar.
        const auto* widget = qobject_cast<QWidget*>(watched);
        const bool inWeekPane = widget != nullptr && (widget == weekPane_ || weekPane_->isAncestorOf(widget));
        if (inWeekPane && CurrentPane() != nullptr) {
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
            SyncWeekPane();
            weekPane_->InvalidateHeader();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || isMinimized())
        return false;

    const auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = (key->modifiers() & Qt::KeypadModifier) != 0;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        const TViewPane* current = CurrentPane();
        const int from = current == nullptr ? weekly::kWeekPane : current->Number();
        FocusDay(WeekTabTarget(from, key->key() == Qt::Key_Backtab, zoomMode_, IsCalendarShown()));
        SyncWeekPane();
        return true;
    }
    if (keypad && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
        StepLinesPerEntry(key->key() == Qt::Key_Plus);
        return true;
    }
    return false;
}

// --- Menus and selecting
// --------------------------------------------------------------------------------------

std::vector<CommandId> TWeeklyView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::ToggleCalendar, kMenuSeparator, CommandId::SaveSettings};
}

bool TWeeklyView::IsCommandOn(CommandId command) const
{
    return command == CommandId::ToggleCalendar && IsCalendarShown();
}

void TWeeklyView::SelectAll()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool earlier = gSelection.SetDeferred(true);
    gSelection.Clear(true, false);
    for (const PaneSlot& slot : Panes()) {
        TViewPane& pane = *slot.pane;
        if (zoomMode_ != weekly::kWholeWeek && pane.Number() != zoomMode_)
            continue;
        (void)SelectEntriesInRange(*this, pane, {InitStartKey(pane), false}, {InitEndKey(pane), true});
    }
    RefreshEntryFrames();
    gSelection.SetDeferred(earlier);
    QGuiApplication::restoreOverrideCursor();
}

// --- Settings and changes
// -------------------------------------------------------------------------------------

void TWeeklyView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    WeeklySettings settings{zoomMode_, IsCalendarShown(), linesPerEntry_};
    if (!ReadWeeklySettings(profile, section, WeekDayIndex(CurrentDate()), settings))
        return;
    zoomMode_ = settings.zoomMode;
    SetFlags(settings.showCalendar ? Flags() | view_flag::kCalendarShown
                                   : Flags() & ~view_flag::kCalendarShown);
    linesPerEntry_ = settings.linesPerEntry;
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(linesPerEntry_);
        slot.pane->ResetSelection();
    }
    LayoutPanes();
}

bool TWeeklyView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    profile.SetSection(section);
    if (WriteWeeklySettings(profile, {zoomMode_, IsCalendarShown(), linesPerEntry_}))
        return true;
    // No half-written section stays behind, and the first failure is the one reported.
    const Error failure = ErrorCode;
    DeleteViewSettings(profile, section);
    ErrorCode = failure;
    return false;
}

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
    TViewWindow::RefreshIfDirty(force);
}

void TWeeklyView::ResetFont()
{
    TViewWindow::ResetFont();
    weekPane_->RedrawCalendar();
}

// --- Layout and painting
// --------------------------------------------------------------------------------------

WeeklyFrame TWeeklyView::Frame() const
{
    return {.client = ClientRect(),
            .weekPaneWidth = IsCalendarShown() && weekPane_ != nullptr ? weekPane_->PaneWidth() : 0,
            .headerHeight = QFontMetrics(HeaderFont()).height()};
}

void TWeeklyView::LayoutPanes()
{
    if (weekPane_ != nullptr) {
        if (IsCalendarShown())
            weekPane_->MeasureLayout(ClientRect());
        weekPane_->setVisible(IsCalendarShown());
    }
    PlaceDayButtons();
    TViewWindow::LayoutPanes();
    for (const PaneSlot& slot : Panes())
        slot.pane->setVisible(!slot.rect.isEmpty());
    Client()->update();
}

void TWeeklyView::PlacePane(PaneSlot& slot)
{
    TViewPane& pane = *slot.pane;
    const int n = pane.Number();
    slot.rect = WeekDayListRect(n, zoomMode_, Frame());
    std::uint32_t options = pane.Options() & ~(TViewPane::kEditorButton | TViewPane::kLineButtons |
                                               TViewPane::kHeaderStrip | TViewPane::kBarOnLeft);
    // The left half's bars face the right half.
    if (n <= 2)
        options |= TViewPane::kBarOnLeft;
    pane.SetOptions(options);
    pane.ClearColumns();
    pane.SetBackground(GetBackColor());
    if (pane.LinesPerEntry() != linesPerEntry_)
        pane.SetLinesPerEntry(linesPerEntry_);
    if (zoomMode_ == n)
        SetCurrentPane(&pane);

    // A day list has the columns of the Daily Planner's schedule: begin, end, perhaps Who, then the text.
    const DailyColumnMetrics metrics{.charWidth = QFontMetrics(ViewFont()).averageCharWidth(),
                                     .showWho = ShowsWho(),
                                     .paneBackground = GetBackColor()};
    for (const DailyColumn& column : DailyPaneColumns(daily::kSchedule, metrics))
        pane.AddColumn(column.field, ColumnAlign::Left, column.position, column.width, column.fullHeight,
                       column.flowing, column.background, column.text);
}

bool TWeeklyView::ShowsWho() const
{
    // Counting the assignees searched for tells whether the search leaves more than one.
    (void)search_->CountSelected();
    return search_->filtersAssignees;
}

void TWeeklyView::PlaceDayButtons()
{
    const auto places = WeekZoomButtons(zoomMode_, Frame());
    for (std::size_t i = 0; i < dayButtons_.size(); ++i) {
        if (dayButtons_[i] == nullptr)
            continue;
        dayButtons_[i]->setGeometry(places[i]);
        dayButtons_[i]->setVisible(!places[i].isEmpty());
        dayButtons_[i]->raise();
    }
}

int TWeeklyView::DayAt(QPoint clientPoint) const
{
    for (const PaneSlot& slot : Panes())
        if (slot.pane->isVisible() && slot.pane->geometry().contains(clientPoint))
            return slot.pane->Number();
    return weekly::kWeekPane;
}

void TWeeklyView::PaintViewArea(QPainter& painter, const QRect& update)
{
    const WeeklyFrame frame = Frame();
    const QRect area = frame.Area();
    FrameBox(painter, area);
    DrawDivider(painter, WeekDividerX(zoomMode_, frame), area.top(), false);

    painter.save();
    painter.setFont(ViewFont());
    for (int n = 0; n < weekly::kDayCount; ++n) {
        const QRect box = WeekCaptionRect(n, zoomMode_, frame);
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
    if (!MayChangeEntries(session_))
        return;
    TEntry entry(session_, ViewType::WeeklyPlanner, Flags());
    entry.InitNew(EntryType::Schedule);
    entry.Header().mainDate = DayOf(pane.Number()).WithMinute(kNoTime);

    EditNewEntry(entry);
}

DropAnswer TWeeklyView::QueryDrop(const DraggedEntry& entry)
{
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    if (IsCalendarShown() && entry.drag != nullptr) {
        const DropAnswer calendar = weekPane_->QueryDrop(*entry.drag);
        if (calendar != DropAnswer::Pass)
            return calendar;
    }
    if (DayAt(Client()->mapFromGlobal(entry.globalPoint)) == weekly::kWeekPane)
        return DropAnswer::Refuse;
    return AnswerFor(entry, DropPlace::Day);
}

bool TWeeklyView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)))
        return false;
    if (IsCalendarShown() && weekPane_->IsOverCalendar(drag.globalPoint))
        return weekPane_->DropEntry(drag);
    const int day = DayAt(Client()->mapFromGlobal(drag.globalPoint));
    if (day == weekly::kWeekPane)
        return false;
    // The drop rules refuse a change to an entry that the user may not modify.
    return DropEntryOn(session_, DroppedOf(drag.box), {.place = DropPlace::Day, .day = DayOf(day)});
}

TViewWindow* MakeWeeklyView(const QString& title)
{
    ErrorCode = Error::None;
    auto view = std::make_unique<TWeeklyView>(gDatabase, title);
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
