// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
#include "search/words/WordSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "entries/selection/EntrySelection.h"
#include "storage/Error.h"
#include "storage/keyindex/KeyEncoders.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/UserProfile.h"
#include "views/ViewWindow.h"
#include "views/WindowStyle.h"
#include "views/calendar/CalPane.h"
#include "views/inplace/InPlaceEditor.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Selecting.h"
#include "widgets/Icons.h"
#include "widgets/calendar/CalendarControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

// Indexed by the numeric value of ViewType, as is kIcons below, so both must keep the order of
// that enumeration: value 7 gives "Daily Planner" and "daily-planner". The first two places have
// neither a title nor a picture.
constexpr const char* kTitles[] = {"",
                                   "",
                                   "Task List",
                                   "Notebook",
                                   "Address Book",
                                   "Messages",
                                   "Global List",
                                   "Daily Planner",
                                   "Weekly Planner",
                                   "Monthly Planner",
                                   "Scheduler"};

// The pictures of the View commands' buttons, which the views wear in their title bars.
constexpr const char* kIcons[] = {nullptr,          nullptr,           "task-list",   "notebook",
                                  "address-book",   "messages",        "global-list", "daily-planner",
                                  "weekly-planner", "monthly-planner", "scheduler"};

// The longest text that LoadSettings reads for a title or for the name of a search's section.
constexpr int kTitleLength = 40;

QFont ScreenFontOf(ViewType type)
{
    const ScreenFonts& fonts = gUserProfile.fonts;
    const ScreenFont& font = type == ViewType::DailyPlanner || type == ViewType::WeeklyPlanner ? fonts.daily
                             : type == ViewType::MonthlyPlanner                                ? fonts.monthly
                                                                                               : fonts.other;
    QFont result(QString::fromLatin1(font.face.c_str()));
    // The stored height may be negative, and Qt takes only pixel sizes above zero: -13 gives 13,
    // and 0 gives 1.
    result.setPixelSize(std::max(1, std::abs(font.height)));
    result.setBold(true);
    return result;
}

// True only if no words are set, all types are admitted, the priorities are open, and neither
// assignees nor categories were chosen explicitly. SaveSearch then writes nothing.
bool IsDefaultSearch(const SearchCriteria& criteria)
{
    return !criteria.words && criteria.types == kAllTypes && criteria.priorities.IsOpen() &&
           !criteria.whoCat.assignees.isExplicit && !criteria.whoCat.categories.isExplicit;
}

}  // namespace

/// The client area of a view: it holds the panes and the in-place editor, and tells the view when it is
/// resized, painted, or clicked in one of its children.
class TViewClient : public QWidget {
public:
    explicit TViewClient(TViewWindow& view) : QWidget(&view), view_(view) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        view_.LayoutPanes();
        if (TInPlaceEditor* editor = view_.InPlaceEditor(); editor != nullptr && editor->IsShown())
            editor->Place();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The background comes first, then the view's frames and dividers, and the editor's header
        // last, since each is drawn over what came before.
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
        view_.PaintViewArea(painter, event->rect());
        if (TInPlaceEditor* editor = view_.InPlaceEditor(); editor != nullptr && editor->IsShown())
            editor->PaintHeader(painter);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // These are presses on the client area itself, already in its coordinates; those on a pane
        // come by way of eventFilter.
        view_.ChildClicked(event->position().toPoint(), event->button());
        QWidget::mousePressEvent(event);
    }

private:
    TViewWindow& view_;
};

// A type outside the table gives an empty title instead of a read past its end.
QString ViewTitle(ViewType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kTitles) ? QString::fromLatin1(kTitles[index]) : QString();
}

// The two counters differ: viewsMade_ only grows, so sequence_ tells this view from every other
// one when the repeat table is restored, while openViews_ falls again with each view destroyed and
// gives the number of views open before this one, from which CascadedPlace takes its offset.
TViewWindow::TViewWindow(ViewType type, const QString& title, QWidget* parent)
    : QMdiSubWindow(parent), type_(type), currentDate_(GetPackedNow()), sequence_(++viewsMade_),
      cascadeIndex_(openViews_++), tableState_(std::make_unique<SavedTableState>()),
      viewFont_(ScreenFontOf(type))
{
    // Closing the window also deletes the view, so the destructor has to clear the static pointers
    // that may still name it.
    setAttribute(Qt::WA_DeleteOnClose);
    client_ = new TViewClient(*this);
    client_->setObjectName(QStringLiteral("viewClient"));
    setWidget(client_);
    headerFont_ = QFont(QStringLiteral("System"));
    headerFont_.setPixelSize(10);
    headerFont_.setBold(true);
    setWindowTitle(title);
    // Its Close item answers Ctrl+F4 only: Ctrl+W is the frame's, a search by word.
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (QMenu* menu = systemMenu())
        for (QAction* item : menu->actions())
            if (std::ranges::any_of(item->shortcuts(),
                                    [&](const QKeySequence& key) { return closeKeys.contains(key); }))
                item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // A type without a picture keeps the default icon.
    if (const auto index = static_cast<std::size_t>(type);
        index < std::size(kIcons) && kIcons[index] != nullptr)
        setWindowIcon(LoadIcon(kIcons[index]));
}

TViewWindow::~TViewWindow()
{
    // Pairs with the constructor's increment, so that views opened later cascade from the right
    // place.
    --openViews_;
    if (activeView_ == this)
        activeView_ = nullptr;
    if (lastActivated_ == this)
        lastActivated_ = nullptr;
    // Walks must not look through a search that has gone with its view.
    if (publishedSearch_ != nullptr && gCurrentSearch == publishedSearch_)
        gCurrentSearch = nullptr;
}

// Takes away just these three options and leaves the pane's others as they are.
void TViewWindow::MakePlainPane(TViewPane& pane) const
{
    pane.SetOptions(pane.Options() &
                    ~(TViewPane::kEditorButton | TViewPane::kLineButtons | TViewPane::kHeaderStrip));
    pane.SetBackground(GetBackColor());
}

// Replaces and destroys any earlier search of this view's own, so references to that one end here.
// The view owns the new one.
TViewSearch& TViewWindow::MakeOwnSearch(TDatabaseSession& session, FilterKind kind)
{
    ownSearch_ = std::make_unique<TViewSearch>(session);
    ownSearch_->filter.SetKind(kind);
    return *ownSearch_;
}

// A view without a search of its own shows every entry. AcceptEntry asks this last, when the entry
// has been read.
bool TViewWindow::IncludesEntry(TEntry& entry)
{
    return ownSearch_ == nullptr || ownSearch_->filter.Accept(entry);
}

void TViewWindow::Activate(bool activated)
{
    TViewPane::ResetHomeEndCounters();
    if (!activated) {
        // If another view has already made itself the active one, its pointer must not be wiped
        // out by this view's late deactivation.
        if (activeView_ == this)
            activeView_ = nullptr;
        active_ = false;
        RedrawFrames();
        return;
    }
    // The pointer is kept as well as published, so that the destructor can recognise this view's
    // search in gCurrentSearch. A view without a search leaves the current one in place.
    if (SearchResult* search = Search()) {
        gCurrentSearch = search;
        publishedSearch_ = search;
    }
    activeView_ = this;
    active_ = true;
    // The selection belongs to one view: another one's goes when this one takes over.
    if (lastActivated_ != this) {
        gSelection.Clear(true, true);
        lastActivated_ = this;
    }
    RedrawFrames();
}

void TViewWindow::RedrawFrames()
{
    for (const PaneSlot& slot : panes_)
        slot.pane->RedrawFrames();
}

// True only if the focus went to a pane that was not yet the current one, so a caller can tell a
// real change from repeated focus events.
bool TViewWindow::TakeFocusedPane(QObject* watched, const QEvent& event)
{
    if (event.type() != QEvent::FocusIn)
        return false;
    auto* pane = qobject_cast<TViewPane*>(watched);
    if (pane == nullptr || pane == currentPane_)
        return false;
    currentPane_ = pane;
    RedrawFrames();
    return true;
}

// A null pane means that the tab order has left the panes: the focus goes to the calendar if it is
// shown, else to the client area. currentPane_ is then null, which is the state in which
// GiveKeyToCalendar passes keys on.
void TViewWindow::TabToPane(TViewPane* pane, QWidget& calendar)
{
    currentPane_ = pane;
    if (pane != nullptr)
        pane->setFocus(Qt::TabFocusReason);
    else if ((flags_ & view_flag::kCalendarShown) != 0)
        calendar.setFocus(Qt::TabFocusReason);
    else
        client_->setFocus(Qt::TabFocusReason);
    RedrawFrames();
}

// Only keys that reach the client area while no pane is current go to the calendar. The result
// says whether it accepted the key, so that one it has no use for can still be handled elsewhere.
bool TViewWindow::GiveKeyToCalendar(QObject* watched, QKeyEvent& key, TCalPane& calendar)
{
    if (watched != client_ || currentPane_ != nullptr)
        return false;
    calendar.Calendar().TakeKey(key);
    return key.isAccepted();
}

// The panes are laid out before the repaint, because their boxes depend on the font.
void TViewWindow::ResetFont()
{
    viewFont_ = ScreenFontOf(type_);
    LayoutPanes();
    Repaint(false, true, true);
}

// The editor is asked first: if it refuses, the view stays open and the selection must remain.
// Once it agrees, lastActivated_ is forgotten too, so the next activation of any view starts with
// an empty selection.
bool TViewWindow::CanClose()
{
    if (inPlace_ && !inPlace_->CanClose())
        return false;
    gSelection.Clear(true, true);
    if (lastActivated_ == this)
        lastActivated_ = nullptr;
    return true;
}

bool TViewWindow::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    // A maximized or minimized view stores the place it had in its normal state, since its present
    // one would be useless for restoring it. The state itself goes into "Style".
    const QRect place = IsInNormalState() ? geometry() : restoredGeometry_;
    profile.SetSection(section);
    const bool written = profile.WriteLong("X", place.x()) && profile.WriteLong("Y", place.y()) &&
                         profile.WriteLong("Width", place.width()) &&
                         profile.WriteLong("Height", place.height()) &&
                         profile.WriteLong("Style", static_cast<std::int32_t>(StyleOfState(windowState()))) &&
                         profile.WriteLong("Type", static_cast<std::int32_t>(type_)) &&
                         (!withSearch || SaveSearch(profile, section));
    // The chain above stops at the first value that cannot be written. The section is then deleted
    // as a whole, so that a later start does not find half a view.
    if (!written) {
        const TKeepError keep;
        if (profile.OpenSection(section))
            profile.DeleteSection();
    }
    return written;
}

bool TViewWindow::SaveSearch(TProfile& profile, std::string_view section)
{
    // A search that only follows the member's default is what every view starts with: nothing to keep.
    const TViewSearch* search = Search();
    if (search == nullptr || IsDefaultSearch(search->criteria))
        return true;
    const auto name = profile.NewSearchSectionName();
    if (!name || !search->SaveSettings(*name))
        return false;
    // The search is stored in a section of its own, and only then tied to the view's section by
    // attaching it and writing its name there. In this order the view never names a search that
    // was not saved. The view's section is selected again first.
    profile.SetSection(section);
    if (profile.AttachSection(*name) && profile.WriteString("Search", *name))
        return true;
    // Without its owner the saved search would stay behind for good.
    const TKeepError keep;
    profile.SetSection(section);
    profile.ReleaseSection(*name);
    // A second object on the same file deletes the search's section, so that the caller's profile
    // stays on the view's section.
    TProfile searches(profile.FileName());
    if (searches.OpenSection(*name))
        searches.DeleteSection();
    return false;
}

void TViewWindow::LoadSettings(const TProfile& profile, std::string_view section)
{
    // The profile is const here, so a reader of its own opens the section. The values are only
    // kept; ApplyLoadedPlacement uses them later, once the view has its place on the desktop.
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section))
        return;
    std::int32_t x = 0, y = 0, width = 0, height = 0, style = 0;
    // Each pair counts only whole; what is missing keeps the cascaded place.
    if (reader.ReadLong("X", x) && reader.ReadLong("Y", y))
        loadedPosition_ = QPoint(x, y);
    if (reader.ReadLong("Width", width) && reader.ReadLong("Height", height) && width > 0 && height > 0)
        loadedSize_ = QSize(width, height);
    if (reader.ReadLong("Style", style))
        loadedState_ = StateOfStyle(static_cast<std::uint32_t>(style));
    if (std::string title; reader.ReadString("Title", title, kTitleLength) && !title.empty())
        setWindowTitle(QString::fromLatin1(title.c_str()));
    if (std::string search; reader.ReadString("Search", search, kTitleLength) && !search.empty())
        if (TViewSearch* viewSearch = Search())
            (void)viewSearch->LoadSettings(search);
    // Missing values are normal, for instance in a section without a search, and must not look
    // like a failure to the caller.
    ErrorCode = Error::None;
}

// Example: with two views open before this one on a desktop of 800 by 600, the offset is 8 * 2 + 4
// = 20 and the size 776 by 576, which leaves 4 pixels free at the right and at the bottom. On a
// small desktop kMinimumSide keeps the view usable. Without a desktop the present geometry is
// returned.
QRect TViewWindow::CascadedPlace() const
{
    const QMdiArea* desktop = mdiArea();
    if (desktop == nullptr)
        return geometry();
    // Each view opened before this one moves it 8 pixels further in.
    const QSize area = desktop->viewport()->size();
    const int offset = 8 * cascadeIndex_ + 4;
    return {offset, offset, std::max(kMinimumSide, area.width() - offset - 4),
            std::max(kMinimumSide, area.height() - offset - 4)};
}

void TViewWindow::ApplyLoadedPlacement()
{
    const QWidget* frame = mdiArea() != nullptr ? mdiArea()->window() : nullptr;
    // While the frame is minimized the desktop has no size worth measuring, so no place is set.
    if (frame != nullptr && !frame->isMinimized()) {
        QRect place = CascadedPlace();
        // Position and size override the cascaded place independently: moving keeps the size, and
        // setting the size keeps the top left corner.
        if (loadedPosition_)
            place.moveTopLeft(*loadedPosition_);
        if (loadedSize_)
            place.setSize(*loadedSize_);
        setGeometry(place);
    }
    // This comes after setGeometry, so that the view has a normal place to return to. If both
    // states were stored, minimized wins.
    if (loadedState_ & Qt::WindowMinimized)
        showMinimized();
    else if (loadedState_ & Qt::WindowMaximized)
        showMaximized();
}

void TViewWindow::DeleteSettings(TProfile& profile, std::string_view section)
{
    DeleteViewSettings(profile, section);
}

// Calls read with the section already open, and only if it exists; the result tells whether it
// did. Errors from single values are cleared, so read has to notice missing ones itself.
bool ReadViewSettings(const TProfile& profile, std::string_view section,
                      const std::function<void(const TProfile& reader)>& read)
{
    TProfile reader(profile.FileName());
    const bool found = reader.OpenSection(section);
    if (found)
        read(reader);
    ErrorCode = Error::None;
    return found;
}

// Hands the outcome of the writing through, and removes the section if it was left incomplete.
bool KeepViewSettingsIfWritten(TProfile& profile, std::string_view section, bool written)
{
    if (written)
        return true;
    const TKeepError keep;
    DeleteViewSettings(profile, section);
    return false;
}

void DeleteViewSettings(TProfile& profile, std::string_view section)
{
    if (!profile.OpenSection(section))
        return;
    // The search's name must be read before the view's section goes, because it is stored only
    // there. The search is released from its owner first and its own section is deleted last.
    std::string search;
    const bool hasSearch = profile.ReadString("Search", search) && !search.empty();
    if (hasSearch)
        profile.ReleaseSection(search);
    profile.DeleteSection();
    if (hasSearch && profile.OpenSection(search))
        profile.DeleteSection();
    ErrorCode = Error::None;
}

bool TViewWindow::EntryChanged(TEntry* entry)
{
    if (entry != nullptr)
        return TakeInChangedEntry(*entry);
    // A change that names no entry matters only when an index or the repeat table moved since the last read.
    TDatabaseSession& session = Session();
    // A counter that was never taken, because no pane has been read yet, counts as a change.
    if (!tableCounter_ || *tableCounter_ != session.repeatTable.ChangeCounter())
        MarkDirty();
    for (const PaneSlot& slot : panes_) {
        const TErrorScope scope;
        const auto counter = session.keyIndex.ReadHeaderWord(slot.pane->Index());
        // An index whose counter cannot be read is treated as changed: one needless repaint is
        // better than a stale list.
        if (!counter || !indexCounter_ || *counter != *indexCounter_)
            MarkDirty();
    }
    return true;
}

namespace {

/// A changed entry joins a stored result of assignees or categories untested: the filter takes it out again
/// when a pane meets it and it does not belong there.
bool AddToStoredResult(TStoredResult& stored, RecordId record)
{
    // No stored result means that this criterion has nothing to extend, which is a success. An
    // entry that is already in it is not stored again; only a failed read or write gives false.
    if (!stored.Exists())
        return true;
    std::optional<TEntryBitmap> entries = stored.Read();
    if (!entries)
        return false;
    if (entries->Has(record))
        return true;
    entries->Add(record);
    return stored.Store(*entries);
}

}  // namespace

bool TViewWindow::TakeInChangedEntry(TEntry& entry)
{
    TViewSearch* search = Search();
    // Without a search there is nothing to test the entry against, so every change means reading
    // the panes again.
    if (search == nullptr) {
        MarkDirty();
        return true;
    }
    const RecordId record = entry.recordId;
    if (!AddToStoredResult(search->categoryResult, record) ||
        !AddToStoredResult(search->assigneeResult, record))
        return false;

    // A word criterion that cannot be evaluated is dropped, and then no longer keeps the entry out.
    const bool wordsMatch = MatchEntry(*search, entry.buffers, record) != WordVerdict::DoesNotMatch;
    if (!wordsMatch)
        search->result.Remove(record);
    // It was shown, or it is to be shown now: either way the panes must be read again.
    if (search->result.Has(record))
        MarkDirty();
    if (wordsMatch && search->filter.Accept(entry)) {
        MarkDirty();
        search->result.Add(record);
    } else if (IsDirty()) {
        search->result.Remove(record);
    }

    // The series' key in the repeat table still stands where the entry's old pattern put it.
    if (entry.Header().HasRepeatSlot() && currentPane_ != nullptr && !LoadOccurrences(*currentPane_)) {
        TRepeatTable& table = Session().repeatTable;
        // Where overdue entries are listed, a series is followed from the earliest date, so that
        // its missed occurrences show up. Appointments of type Schedule are never followed that
        // far back and start at the view's current date.
        const bool fromStart = ListsOverdue() && entry.Type() != EntryType::Schedule;
        table.MoveRepeatKey(entry.Header().repeatSlot, fromStart ? MinDate : currentDate_.DateOnly());
        // Saved at once, or the next restore for this view would bring the old key back.
        table.SaveRepeatTableState(*tableState_);
    }
    return true;
}

// Several changes can mark the view dirty and still cost a single repaint here.
void TViewWindow::RefreshIfDirty(bool force)
{
    if (dirty_ || force)
        Repaint();
    dirty_ = false;
}

void TViewWindow::closeEvent(QCloseEvent* event)
{
    // closeAgreed_ spares a second question when the view has already agreed to close. Ignoring
    // the event keeps the window open; the base class would close it and so have it deleted.
    if (!closeAgreed_ && !CanClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool TViewWindow::IsInNormalState() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

void TViewWindow::moveEvent(QMoveEvent* event)
{
    // Only the normal state is recorded, here and in resizeEvent, so restoredGeometry_ still holds
    // the last normal place while the view is maximized or minimized. SaveSettings relies on it.
    if (IsInNormalState())
        restoredGeometry_ = geometry();
    QMdiSubWindow::moveEvent(event);
}

void TViewWindow::resizeEvent(QResizeEvent* event)
{
    if (IsInNormalState())
        restoredGeometry_ = geometry();
    QMdiSubWindow::resizeEvent(event);
}

namespace {

std::function<void(CommandId)>& CommandRunner()
{
    // Held inside the function, the runner is constructed at first use and is therefore ready
    // whenever it is set, even during static initialization.
    static std::function<void(CommandId)> runner;
    return runner;
}

}  // namespace

void SetViewCommandRunner(std::function<void(CommandId)> runner)
{
    CommandRunner() = std::move(runner);
}

void TViewWindow::RunCommand(CommandId command)
{
    // Until a runner is set, or after an empty one was passed, commands do nothing; calling an
    // empty std::function would throw.
    if (CommandRunner())
        CommandRunner()(command);
}

}  // namespace qv
