// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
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
#include "views/inplace/InPlaceEditor.h"
#include "views/navigation/DropRouting.h"
#include "views/navigation/Selecting.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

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

constexpr int kTitleLength = 40;

QFont ScreenFontOf(ViewType type)
{
    const ScreenFonts& fonts = gUserProfile.fonts;
    const ScreenFont& font = type == ViewType::DailyPlanner || type == ViewType::WeeklyPlanner ? fonts.daily
                             : type == ViewType::MonthlyPlanner                                ? fonts.monthly
                                                                                               : fonts.other;
    QFont result(QString::fromLatin1(font.face.c_str()));
    result.setPixelSize(std::max(1, std::abs(font.height)));
    result.setBold(true);
    return result;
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
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
        if (TInPlaceEditor* editor = view_.InPlaceEditor(); editor != nullptr && editor->IsShown())
            editor->PaintHeader(painter);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        view_.ChildClicked(event->position().toPoint(), event->button());
        QWidget::mousePressEvent(event);
    }

private:
    TViewWindow& view_;
};

QString ViewTitle(ViewType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kTitles) ? QString::fromLatin1(kTitles[index]) : QString();
}

TViewWindow::TViewWindow(ViewType type, const QString& title, QWidget* parent)
    : QMdiSubWindow(parent), type_(type), currentDate_(GetPackedNow()), sequence_(++viewsMade_),
      tableState_(std::make_unique<SavedTableState>()), viewFont_(ScreenFontOf(type))
{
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
    if (const auto index = static_cast<std::size_t>(type);
        index < std::size(kIcons) && kIcons[index] != nullptr)
        setWindowIcon(LoadIcon(kIcons[index]));
}

TViewWindow::~TViewWindow()
{
    if (activeView_ == this)
        activeView_ = nullptr;
    if (lastActivated_ == this)
        lastActivated_ = nullptr;
    // Walks must not look through a search that has gone with its view.
    if (publishedSearch_ != nullptr && gCurrentSearch == publishedSearch_)
        gCurrentSearch = nullptr;
}

void TViewWindow::Activate(bool activated)
{
    TViewPane::ResetHomeEndCounters();
    if (!activated) {
        if (activeView_ == this)
            activeView_ = nullptr;
        active_ = false;
        RedrawFrames();
        return;
    }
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

void TViewWindow::ResetFont()
{
    viewFont_ = ScreenFontOf(type_);
    LayoutPanes();
    Repaint(false, true, true);
}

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
    const QRect place = IsInNormalState() ? geometry() : restoredGeometry_;
    profile.SetSection(section);
    const bool written = profile.WriteLong("X", place.x()) && profile.WriteLong("Y", place.y()) &&
                         profile.WriteLong("Width", place.width()) &&
                         profile.WriteLong("Height", place.height()) &&
                         profile.WriteLong("Style", static_cast<std::int32_t>(StyleOfState(windowState()))) &&
                         profile.WriteLong("Type", static_cast<std::int32_t>(type_)) &&
                         (!withSearch || SaveSearch(profile, section));
    if (!written) {
        const TKeepError keep;
        if (profile.OpenSection(section))
            profile.DeleteSection();
    }
    return written;
}

bool TViewWindow::SaveSearch(TProfile& profile, std::string_view section)
{
    const TViewSearch* search = Search();
    if (search == nullptr || search->criteria == SearchCriteria{})
        return true;
    const auto name = profile.NewSearchSectionName();
    if (!name || !search->SaveSettings(*name))
        return false;
    profile.SetSection(section);
    if (profile.AttachSection(*name) && profile.WriteString("Search", *name))
        return true;
    // Without its owner the saved search would stay behind for good.
    const TKeepError keep;
    profile.SetSection(section);
    profile.ReleaseSection(*name);
    TProfile searches(profile.FileName());
    if (searches.OpenSection(*name))
        searches.DeleteSection();
    return false;
}

void TViewWindow::LoadSettings(const TProfile& profile, std::string_view section)
{
    TProfile reader(profile.FileName());
    if (!reader.OpenSection(section))
        return;
    std::int32_t x = 0, y = 0, width = 0, height = 0, style = 0;
    QRect place = loadedGeometry_.value_or(QRect());
    if (reader.ReadLong("X", x) && reader.ReadLong("Y", y))
        place.moveTopLeft({x, y});
    if (reader.ReadLong("Width", width) && reader.ReadLong("Height", height) && width > 0 && height > 0)
        place.setSize({width, height});
    if (place.isValid())
        loadedGeometry_ = place;
    if (reader.ReadLong("Style", style))
        loadedState_ = StateOfStyle(static_cast<std::uint32_t>(style));
    if (std::string title; reader.ReadString("Title", title, kTitleLength) && !title.empty())
        setWindowTitle(QString::fromLatin1(title.c_str()));
    if (std::string search; reader.ReadString("Search", search, kTitleLength) && !search.empty())
        if (TViewSearch* viewSearch = Search())
            (void)viewSearch->LoadSettings(search);
    ErrorCode = Error::None;
}

void TViewWindow::ApplyLoadedPlacement()
{
    if (loadedGeometry_)
        setGeometry(*loadedGeometry_);
    if (loadedState_ & Qt::WindowMinimized)
        showMinimized();
    else if (loadedState_ & Qt::WindowMaximized)
        showMaximized();
}

void TViewWindow::DeleteSettings(TProfile& profile, std::string_view section)
{
    DeleteViewSettings(profile, section);
}

void DeleteViewSettings(TProfile& profile, std::string_view section)
{
    if (!profile.OpenSection(section))
        return;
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
    if (entry != nullptr) {
        MarkDirty();
        return true;
    }
    // A change that names no entry matters only when an index or the repeat table moved since the last read.
    TDatabaseSession& session = Session();
    if (!tableCounter_ || *tableCounter_ != session.repeatTable.ChangeCounter())
        MarkDirty();
    for (const PaneSlot& slot : panes_) {
        const TErrorScope scope;
        const auto counter = session.keyIndex.ReadHeaderWord(slot.pane->Index());
        if (!counter || !indexCounter_ || *counter != *indexCounter_)
            MarkDirty();
    }
    return true;
}

void TViewWindow::RefreshIfDirty(bool force)
{
    if (dirty_ || force)
        Repaint();
    dirty_ = false;
}

void TViewWindow::closeEvent(QCloseEvent* event)
{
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

}  // namespace qv
