// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "views/EventHook.h"
#include "views/calendar/CalPane.h"
#include "views/navigation/Selecting.h"
#include "views/planner/PlannerView.h"
#include "widgets/QtText.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

namespace qv {

// The hook is a separate object that passes the events of watched widgets to FilterEvent; Open
// installs it on the calendar, the client and the panes.
TPlannerView::TPlannerView(const PlannerKind& kind, TDatabaseSession& session, const QString& title,
                           QWidget* parent)
    : TViewWindow(kind.type, title, parent), kind_(kind), session_(session), zoomMode_(WholeMode()),
      hook_(new TEventHook(*this,
                           [this](QObject* watched, QEvent* event) { return FilterEvent(watched, event); }))
{
    setObjectName(QLatin1String(kind.objectName));
    SetFlags(Flags() | view_flag::kCalendarShown);
    MakeOwnSearch(session, kind.filter);
}

TPlannerView::~TPlannerView()
{
    // The panes go after this part of the view: they must not reach it through the hook meanwhile.
    delete hook_;
    // Qt drops a destroyed filter object from the widgets it watched, so events during the panes'
    // own destruction no longer reach FilterEvent.
    hook_ = nullptr;
}

// The calendar is stored first because layout, focus and date handling use it. Panes must exist
// before the hook is installed on them, and the settings come last because they are applied to
// each pane. On false the calendar and the zoom buttons have already been set up, but the panes
// are not watched and no settings are loaded.
bool TPlannerView::Open(TCalPane* calendar)
{
    calendar_ = calendar;
    WatchCalendar();
    for (int i = 0; i < static_cast<int>(kind_.zoomButtons.size()); ++i) {
        const ZoomButton& kind = kind_.zoomButtons[static_cast<std::size_t>(i)];
        // A button's index is the mode it sets: the one at WholeMode() shows all panes again, a
        // lower one enlarges the pane of that number.
        auto* button = new TBitmapButton(i == WholeMode() ? picture::kRestorePanes : picture::kZoomPane,
                                         Client(), TBitmapButton::FocusFrame::Never);
        button->setObjectName(QLatin1String(kind.objectName));
        button->setFocusPolicy(Qt::NoFocus);
        const QString tip = LoadText(kind.tip);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QAbstractButton::clicked, this, [this, i] { SetZoomMode(i); });
        zoomButtons_.push_back(button);
    }
    Client()->installEventFilter(hook_);

    if (!CreatePanes())
        return false;
    for (const PaneSlot& slot : Panes())
        slot.pane->installEventFilter(hook_);
    ResetPanes(false);
    OwnSearch().Clear();
    DateShown();
    LoadSettings(TUserProfileFile(), kind_.section);
    return true;
}

// Only the children that exist now are watched; a widget added to the calendar later would need
// the hook installed on it.
void TPlannerView::WatchCalendar()
{
    calendar_->installEventFilter(hook_);
    // The calendar inside takes the keyboard on a click: Tab and the keypad keys must reach the view first.
    for (QWidget* child : calendar_->findChildren<QWidget*>())
        child->installEventFilter(hook_);
}

// Zero while the calendar is hidden, and before Open has stored one.
int TPlannerView::CalendarWidth() const
{
    return IsCalendarShown() && calendar_ != nullptr ? calendar_->PaneWidth() : 0;
}

TViewPane* TPlannerView::Pane(int n) const
{
    for (const PaneSlot& slot : Panes())
        if (slot.pane->Number() == n)
            return slot.pane;
    return nullptr;
}

void TPlannerView::GoToDate(PackedDateTime date)
{
    calendar_->SetDate(date);
    // A command that goes to a date sees the day it went to, even when it asks again at once.
    calendar_->SettleNow();
}

// --- Zoom, lines, keyboard
// ------------------------------------------------------------------------------------

void TPlannerView::SetZoomMode(int mode)
{
    // Read before zoomMode_ changes, because the repaint below depends on the mode being left as
    // well as the one entered.
    const bool wasWhole = zoomMode_ == WholeMode();
    zoomMode_ = std::clamp(mode, 0, WholeMode());
    PlaceZoomButtons();
    Client()->update();
    LayoutPanes();
    // Showing all panes leaves the keyboard where it was; enlarging one moves it there, since the
    // pane that had it may now be hidden.
    if (zoomMode_ != WholeMode())
        FocusPane(zoomMode_);
    CurrentPaneMoved();
    // The first argument is true whenever whole mode is entered or left. Going from pane 1 to pane
    // 2 it is just the kind's eraseOnEveryZoom.
    Repaint(kind_.eraseOnEveryZoom || wasWhole || zoomMode_ == WholeMode(), true, true);
}

// Each pane steps from its own count and keeps it within 1-10, so the count is read back rather
// than computed: a step up from 10 stores 10, not 11. The stored value is what CurrentSettings
// saves and PreparePane gives to new panes.
void TPlannerView::StepLinesPerEntry(bool more)
{
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(slot.pane->LinesPerEntry() + (more ? 1 : -1));
        slot.pane->Refresh(true, true);
        linesPerEntry_ = slot.pane->LinesPerEntry();
    }
}

// A null pane stands for the calendar, and a number that no pane has ends up the same way. The
// header is painted again because the day number's colour depends on whether there is a current
// pane.
void TPlannerView::FocusPane(int pane)
{
    TabToPane(pane == kCalendarPane ? nullptr : Pane(pane), *calendar_);
    calendar_->InvalidateHeader();
}

// True means the event is consumed and the watched widget never sees it. Focus changes are only
// observed, so they return false; Tab and the keypad's plus and minus are consumed, and other keys
// are left to GiveKeyToCalendar.
bool TPlannerView::FilterEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A click in the calendar leaves the keyboard with the current pane; only Tab gives it the calendar.
        const auto* widget = qobject_cast<QWidget*>(watched);
        const bool inCalendar = widget != nullptr && (widget == calendar_ || calendar_->isAncestorOf(widget));
        if (inCalendar && CurrentPane() != nullptr) {
            // Queued, so that the focus moves back only after the present focus change has been
            // delivered. The current pane is tested again because it may have gone in between, and
            // Qt discards the call if the view is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (CurrentPane() != nullptr)
                        CurrentPane()->setFocus();
                },
                Qt::QueuedConnection);
            return false;
        }
        if (TakeFocusedPane(watched, *event)) {
            CurrentPaneMoved();
            calendar_->InvalidateHeader();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || isMinimized())
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = (key->modifiers() & Qt::KeypadModifier) != 0;
    // Consumed even when the target is the calendar; otherwise Qt would also move the focus along
    // its own tab chain.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        const TViewPane* current = CurrentPane();
        const int from = current == nullptr ? kCalendarPane : current->Number();
        FocusPane(TabTarget(from, key->key() == Qt::Key_Backtab));
        CurrentPaneMoved();
        return true;
    }
    // Only the keypad's keys change the line count; plus and minus on the main keyboard go on to
    // the call below.
    if (keypad && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
        StepLinesPerEntry(key->key() == Qt::Key_Plus);
        return true;
    }
    return GiveKeyToCalendar(watched, *key, *calendar_);
}

// --- Menus and selecting
// --------------------------------------------------------------------------------------

std::vector<CommandId> TPlannerView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::ToggleCalendar, kMenuSeparator, CommandId::SaveSettings};
}

bool TPlannerView::IsCommandOn(CommandId command) const
{
    return command == CommandId::ToggleCalendar && IsCalendarShown();
}

bool TPlannerView::ToggleCalendar()
{
    // The flag is flipped before the layout, which reads it to measure and show or hide the
    // calendar.
    SetFlags(Flags() ^ view_flag::kCalendarShown);
    LayoutPanes();
    Client()->update();
    return IsCalendarShown();
}

void TPlannerView::SelectAll()
{
    // With one pane enlarged only that pane qualifies, so entries in the hidden panes are left
    // out.
    SelectAllOf(*this, [this](const TViewPane& pane) {
        return zoomMode_ == WholeMode() || pane.Number() == zoomMode_;
    });
}

// --- Settings
// -----------------------------------------------------------------------------------------------

PlannerSettings TPlannerView::CurrentSettings() const
{
    // timeSlice stays without a value here, so reading and writing these settings skips the
    // "TimeSlice" key.
    return {.zoomMode = zoomMode_, .showCalendar = IsCalendarShown(), .linesPerEntry = linesPerEntry_};
}

void TPlannerView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    // The present values are the defaults for keys that are absent. Without the section the
    // function returns below with the planner's own values and panes untouched.
    PlannerSettings settings = CurrentSettings();
    if (!ReadPlannerSettings(profile, section, StoredZoom(), settings))
        return;
    zoomMode_ = settings.zoomMode;
    SetFlags(settings.showCalendar ? Flags() | view_flag::kCalendarShown
                                   : Flags() & ~view_flag::kCalendarShown);
    linesPerEntry_ = settings.linesPerEntry;
    ApplySettings(settings);
    // The line count is set before the rewind, so the next fill starts at the view's position key
    // with boxes of the new height.
    for (const PaneSlot& slot : Panes()) {
        slot.pane->SetLinesPerEntry(linesPerEntry_);
        slot.pane->ResetSelection();
    }
    LayoutPanes();
}

bool TPlannerView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    // WritePlannerSettings writes to the profile's current section, so it has to be selected
    // first.
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(profile, section, WritePlannerSettings(profile, CurrentSettings()));
}

void TPlannerView::ResetFont()
{
    TViewWindow::ResetFont();
    calendar_->RedrawCalendar();
}

// --- Layout
// ---------------------------------------------------------------------------------------------------

void TPlannerView::LayoutPanes()
{
    // The calendar is measured before the panes because CalendarWidth reports its PaneWidth. It
    // may still be null when a layout runs before Open.
    if (calendar_ != nullptr) {
        if (IsCalendarShown())
            calendar_->MeasureLayout(ClientRect());
        calendar_->setVisible(IsCalendarShown());
    }
    MeasurePanes();
    PlaceZoomButtons();
    TViewWindow::LayoutPanes();
    // An empty rectangle is how MeasurePanes leaves a pane out: it is hidden here.
    for (const PaneSlot& slot : Panes())
        slot.pane->setVisible(!slot.rect.isEmpty());
    Client()->update();
}

void TPlannerView::PreparePane(TViewPane& pane, bool barOnLeft)
{
    MakePlainPane(pane);
    // Only the bar's side changes; the pane's other options stay as they are.
    pane.SetOptions(barOnLeft ? pane.Options() | TViewPane::kBarOnLeft
                              : pane.Options() & ~TViewPane::kBarOnLeft);
    pane.ClearColumns();
    // Setting the count rebuilds the pane's boxes, so an equal count is skipped.
    if (pane.LinesPerEntry() != linesPerEntry_)
        pane.SetLinesPerEntry(linesPerEntry_);
    // A pane made while its number is the zoom mode becomes the current one, so that the keyboard
    // belongs to the pane on show.
    if (zoomMode_ == pane.Number())
        SetCurrentPane(&pane);
}

bool TPlannerView::ShowsWho() const
{
    // Counting the assignees searched for tells whether the search leaves more than one.
    (void)OwnSearch().CountSelected();
    return OwnSearch().filtersAssignees;
}

void TPlannerView::PlaceZoomButtons()
{
    const std::vector<QRect> places = ZoomButtonPlaces();
    // Buttons beyond the given places keep their old geometry and visibility. An empty place hides
    // its button, and raising keeps a shown one above the panes it may overlap.
    for (std::size_t i = 0; i < zoomButtons_.size() && i < places.size(); ++i) {
        zoomButtons_[i]->setGeometry(places[i]);
        zoomButtons_[i]->setVisible(!places[i].isEmpty());
        zoomButtons_[i]->raise();
    }
}

int TPlannerView::PaneAt(QPoint clientPoint) const
{
    // A hidden pane can keep an old geometry that covers the point, so visibility is tested too.
    // kCalendarPane is the answer for no pane, whether or not the calendar lies there.
    for (const PaneSlot& slot : Panes())
        if (slot.pane->isVisible() && slot.pane->geometry().contains(clientPoint))
            return slot.pane->Number();
    return kCalendarPane;
}

// --- Drops
// ----------------------------------------------------------------------------------------------------

DropAnswer TPlannerView::QueryDrop(const DraggedEntry& entry)
{
    // Outside the view the answer is Pass. Inside, the calendar is asked first and its Pass hands
    // the question on to the panes; a point over no pane is refused.
    if (!rect().contains(mapFromGlobal(entry.globalPoint)))
        return DropAnswer::Pass;
    if (IsCalendarShown() && entry.drag != nullptr) {
        const DropAnswer calendar = calendar_->QueryDrop(*entry.drag);
        if (calendar != DropAnswer::Pass)
            return calendar;
    }
    const int pane = PaneAt(Client()->mapFromGlobal(entry.globalPoint));
    if (pane == kCalendarPane)
        return DropAnswer::Refuse;
    return AnswerFor(entry, DropPlaceOf(pane));
}

bool TPlannerView::DropEntry(DragInfo& drag)
{
    if (!rect().contains(mapFromGlobal(drag.globalPoint)))
        return false;
    // The same order as in QueryDrop: once the point is over the calendar its result is final, and
    // the panes are not tried even if it returns false.
    if (IsCalendarShown() && calendar_->IsOverCalendar(drag.globalPoint))
        return calendar_->DropEntry(drag);
    const int pane = PaneAt(Client()->mapFromGlobal(drag.globalPoint));
    // The drop rules refuse a change to an entry that the user may not modify.
    return pane != kCalendarPane && DropOnPane(drag, pane);
}

}  // namespace qv
