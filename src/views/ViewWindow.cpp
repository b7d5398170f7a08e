// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "storage/Error.h"
#include "storage/keyindex/SearchResult.h"
#include "storage/settings/Profile.h"
#include "views/ViewWindow.h"
#include "views/WindowStyle.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include <algorithm>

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

}  // namespace

QString ViewTitle(ViewType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kTitles) ? QString::fromLatin1(kTitles[index]) : QString();
}

TViewWindow::TViewWindow(ViewType type, const QString& title, QWidget* parent)
    : QMdiSubWindow(parent), type_(type)
{
    setAttribute(Qt::WA_DeleteOnClose);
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
    // Walks must not look through a search that has gone with its view.
    if (publishedSearch_ != nullptr && gCurrentSearch == publishedSearch_)
        gCurrentSearch = nullptr;
}

void TViewWindow::Activate(bool activated)
{
    if (!activated)
        return;
    if (SearchResult* search = Search()) {
        gCurrentSearch = search;
        publishedSearch_ = search;
    }
}

bool TViewWindow::SaveSettings(TProfile& profile, std::string_view section, bool /*withSearch*/)
{
    const QRect place = IsInNormalState() ? geometry() : restoredGeometry_;
    profile.SetSection(section);
    return profile.WriteLong("X", place.x()) && profile.WriteLong("Y", place.y()) &&
           profile.WriteLong("Width", place.width()) && profile.WriteLong("Height", place.height()) &&
           profile.WriteLong("Style", static_cast<std::int32_t>(StyleOfState(windowState()))) &&
           profile.WriteLong("Type", static_cast<std::int32_t>(type_));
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

bool TViewWindow::EntryChanged(TEntry* /*entry*/)
{
    MarkDirty();
    return true;
}

void TViewWindow::RefreshIfDirty(bool force)
{
    if (dirty_ || force)
        Repaint();
    dirty_ = false;
}

void TViewWindow::Repaint()
{
    update();
    if (widget() != nullptr)
        widget()->update();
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
