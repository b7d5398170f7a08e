#include "views/ViewWindow.h"

#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "views/WindowStyle.h"

#include <QCloseEvent>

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
}

TViewWindow::~TViewWindow() = default;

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
