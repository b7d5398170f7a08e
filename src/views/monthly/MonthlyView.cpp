// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on
#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "entries/selection/EntrySelection.h"
#include "session/DatabaseMenus.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "views/monthly/EntryTypesBar.h"
#include "views/monthly/MonthLayout.h"
#include "views/monthly/MonthlyPane.h"
#include "views/monthly/MonthlySettings.h"
#include "views/monthly/MonthlyView.h"
#include "views/navigation/Navigation.h"
#include "views/navigation/Selecting.h"
#include "views/zoom/MonthlyZoomView.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace qv {

namespace {

constexpr char kSection[] = "Monthly Planner";
constexpr HelpContext kMonthlyHelp{670};

}  // namespace

TMonthlyView::TMonthlyView(TDatabaseSession& session, const QString& title, QWidget* parent)
    : TViewWindow(ViewType::MonthlyPlanner, title, parent), session_(session),
      search_(std::make_unique<TViewSearch>(session)), grid_(CurrentDate(), WeekRules::Current())
{
    setObjectName(QStringLiteral("QV2VIEW_MONTHLY"));
    search_->filter.SetKind(FilterKind::AllButMessages);
    grid_.SetMonth(MonthMove::Settle);
    typesBar_ = new TEntryTypesBar(Client());
    typesBar_->setFont(HeaderFont());
    connect(typesBar_, &TEntryTypesBar::TypesChanged, this, &TMonthlyView::TypesChanged);
    if (!CreatePanes())
        return;
    ResetPanes(false);
    connect(GridPane(), &TMonthlyPane::DateMoved, this, [this] {
        setWindowTitle(QString::fromLatin1(MonthlyCaption(grid_.MonthStart()).c_str()));
        SetCurrentDate(grid_.ViewDate().WithMinute(kNoTime));
    });
    connect(GridPane(), &TMonthlyPane::ZoomRequested, this, &TMonthlyView::ShowZoom);
    connect(GridPane(), &TMonthlyPane::ZoomDismissed, this, &TMonthlyView::CloseZoom);
    search_->Clear();
    LoadSettings(TUserProfileFile(), kSection);
    typesBar_->UpdateCheckBoxes(search_->criteria.types);
    GridChanged();
}

void TMonthlyView::TypesChanged(TypeMask mask, bool added)
{
    search_->criteria.types = mask;
    if (added)
        (void)search_->Apply(ApplyKind::Recompute);
    search_->MakeDefault();
    gSelection.Clear(true, true);
    if (TMonthlyPane* pane = GridPane()) {
        pane->Refresh(true, true);
        pane->setFocus();
    }
}

bool TMonthlyView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    if (typesBar_ != nullptr)
        typesBar_->UpdateCheckBoxes(search_->criteria.types);
    return done;
}

void TMonthlyView::LayoutPanes()
{
    TViewWindow::LayoutPanes();
    if (typesBar_ == nullptr)
        return;
    const QRect client = ClientRect();
    const int height = typesBar_->BarHeight();
    typesBar_->setGeometry(client.left(), client.bottom() + 1 - height, client.width(), height);
}

TMonthlyView::~TMonthlyView()
{
    // The zoom window asks this view for its search and entries: it goes first.
    delete zoom_;
}

void TMonthlyView::ShowZoom(int cell)
{
    TMonthlyPane* pane = GridPane();
    if (pane == nullptr || cell < 0 || cell >= grid_.CellCount())
        return;
    if (zoom_ == nullptr) {
        zoom_ = new TMonthlyZoomView(*this);
        connect(zoom_, &TZoomView::CloseRequested, this, &TMonthlyView::CloseZoom);
    }
    const MonthFrame frame = pane->Frame();
    const QRect cellRect = CellRect(frame, cell).translated(pane->pos());
    const QRect client(QPoint(0, 0), Client()->size());
    zoom_->setGeometry(ZoomRect(cellRect, client, frame.scrollBarWidth));
    zoom_->ShowDay(grid_.CellDate(cell));
    zoom_->show();
    zoom_->raise();
}

void TMonthlyView::CloseZoom()
{
    if (zoom_ == nullptr)
        return;
    // It may be the window asking for this, in the middle of its own handler.
    zoom_->hide();
    zoom_->deleteLater();
    zoom_ = nullptr;
}

TMonthlyPane* TMonthlyView::GridPane() const
{
    return Panes().empty() ? nullptr : static_cast<TMonthlyPane*>(Panes().front().pane);
}

HelpContext TMonthlyView::GetHelpContext() const
{
    return kMonthlyHelp;
}

TViewSearch* TMonthlyView::Search()
{
    return search_.get();
}

bool TMonthlyView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

TViewPane* TMonthlyView::CreatePane(int /*n*/)
{
    return new TMonthlyPane(*this, grid_, Client());
}

void TMonthlyView::PlacePane(PaneSlot& slot)
{
    constexpr int kSide = 6;
    constexpr int kTop = 20;
    // Room at the foot for the Entry Types bar.
    const QFontMetrics header(HeaderFont());
    const int foot = header.height() + header.leading() + 14;
    slot.rect = ClientRect().adjusted(kSide, kTop, -kSide, -foot);
    TViewPane& pane = *slot.pane;
    pane.SetOptions(pane.Options() &
                    ~(TViewPane::kEditorButton | TViewPane::kLineButtons | TViewPane::kHeaderStrip));
    pane.SetBackground(GetBackColor());
    static_cast<TMonthlyPane&>(pane).SetLineColumn();
}

IndexKey TMonthlyView::InitStartKey(const TViewPane& /*pane*/) const
{
    return *DayKey(IndexKind::MainDate, grid_.GridStart(), false);
}

IndexKey TMonthlyView::InitEndKey(const TViewPane& /*pane*/) const
{
    const PackedDateTime last = grid_.CellDate(grid_.CellCount() - 1);
    return *DayKey(IndexKind::MainDate, {last.Year(), last.Month(), last.Day()}, true);
}

void TMonthlyView::NewEntry(TViewPane& /*pane*/, std::optional<int> /*minutes*/)
{
    if (!MayChangeEntries(session_))
        return;
    const TMonthlyPane* pane = GridPane();
    const PackedDateTime day =
        pane != nullptr && pane->CurrentCell() >= 0 ? grid_.CellDate(pane->CurrentCell()) : grid_.ViewDate();
    TEntry entry(session_, ViewType::MonthlyPlanner, Flags());
    entry.InitNew(EntryType::Schedule);
    entry.Header().mainDate = day.WithMinute(kNoTime);
    EditNewEntry(entry);
}

void TMonthlyView::GridChanged()
{
    setWindowTitle(QString::fromLatin1(MonthlyCaption(grid_.MonthStart()).c_str()));
    SetCurrentDate(grid_.ViewDate().WithMinute(kNoTime));
    if (TMonthlyPane* pane = GridPane()) {
        pane->Resize();
        pane->Refresh(true, true);
    }
}

void TMonthlyView::PageMonth(bool forward)
{
    grid_.SetMonth(forward ? MonthMove::MonthsOn : MonthMove::MonthsBack);
    GridChanged();
}

void TMonthlyView::GoToDate(PackedDateTime date)
{
    (void)search_->Apply(ApplyKind::Recompute);
    grid_.GoToDate(date);
    GridChanged();
    if (TMonthlyPane* pane = GridPane())
        (void)pane->SelectDate(grid_.ViewDate(), 0, false);
}

void TMonthlyView::SetDays(int days)
{
    if (days == grid_.Columns() || !grid_.SetColumns(days))
        return;
    LayoutPanes();
    GridChanged();
}

std::vector<CommandId> TMonthlyView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::SevenDayMonth, CommandId::FiveDayMonth, kMenuSeparator,
            CommandId::SaveSettings};
}

bool TMonthlyView::IsCommandOn(CommandId command) const
{
    return (command == CommandId::SevenDayMonth && grid_.Columns() == monthly::kSevenDays) ||
           (command == CommandId::FiveDayMonth && grid_.Columns() == monthly::kFiveDays);
}

void TMonthlyView::SelectAll()
{
    TMonthlyPane* pane = GridPane();
    if (pane == nullptr)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool earlier = gSelection.SetDeferred(true);
    gSelection.Clear(true, false);
    (void)SelectEntriesInRange(*this, *pane, {grid_.MonthFirstKey(), false}, {grid_.MonthLastKey(), true});
    pane->RedrawFrames();
    gSelection.SetDeferred(earlier);
    QGuiApplication::restoreOverrideCursor();
}

void TMonthlyView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    int columns = grid_.Columns();
    if (!ReadMonthlyColumns(profile, section, columns) || columns == grid_.Columns())
        return;
    (void)grid_.SetColumns(columns);
    grid_.SetMonth(MonthMove::Settle);
    LayoutPanes();
    GridChanged();
}

bool TMonthlyView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    profile.SetSection(section);
    if (WriteMonthlyColumns(profile, grid_.Columns()))
        return true;
    // No half-written section stays behind, and the first failure is the one reported.
    const Error failure = ErrorCode;
    DeleteViewSettings(profile, section);
    ErrorCode = failure;
    return false;
}

TViewWindow* MakeMonthlyView(const QString& title)
{
    ErrorCode = Error::None;
    auto view = std::make_unique<TMonthlyView>(gDatabase, title);
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
