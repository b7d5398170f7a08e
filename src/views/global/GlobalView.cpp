// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "storage/userdef/Preferences.h"
#include "views/global/GlobalLayout.h"
#include "views/global/GlobalView.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskListLayout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

constexpr char kSection[] = "Global List";
constexpr std::string_view kLinesPerEntry = "LinesPerEntry";
constexpr int kSystemBorder = 1;
/// The frame's three outlines lie just outside the pane.
const QColor kBackground(240, 202, 166);

}  // namespace

TGlobalView::TGlobalView(QWidget* parent)
    : TViewWindow(ViewType::GlobalList, ViewTitle(ViewType::GlobalList), parent),
      search_(std::make_unique<TViewSearch>(gDatabase))
{
    setObjectName(QStringLiteral("QV2VIEW_GLOBAL"));
    // Addresses are painted with their addresses, and there are no other switches.
    SetFlags(view_flag::kAddresses);
    search_->filter.SetKind(FilterKind::GlobalList);
    if (!CreatePanes())
        return;
    search_->Clear();
    RefreshMessages();
    ResetPanes(false);
    LoadSettings(TUserProfileFile(), kSection);
}

TGlobalView::~TGlobalView() = default;

bool TGlobalView::IncludesEntry(TEntry& entry)
{
    return search_->filter.Accept(entry);
}

void TGlobalView::PaintViewArea(QPainter& painter, const QRect& /*update*/)
{
    PaintFramedPanes(painter);
}

void TGlobalView::RefreshMessages()
{
    (void)search_->RefreshVisible();  // lists that cannot be read are reported; the rest is shown
}

bool TGlobalView::RunSearch(SearchKind kind, TSearchPrompts& prompts)
{
    const bool done = TViewWindow::RunSearch(kind, prompts);
    RefreshMessages();
    return done;
}

// --- Settings
// -----------------------------------------------------------------------------------------------

void TGlobalView::LoadSettings(const TProfile& profile, std::string_view section)
{
    TViewWindow::LoadSettings(profile, section);
    TProfile reader(profile.FileName());
    std::uint16_t lines = 0;
    if (reader.OpenSection(section) && reader.ReadInt(kLinesPerEntry, lines) &&
        lines >= TViewPane::kMinLines && lines <= TViewPane::kMaxLines && !Panes().empty())
        Panes().front().pane->SetLinesPerEntry(lines);
    ErrorCode = Error::None;
}

bool TGlobalView::SaveSettings(TProfile& profile, std::string_view section, bool withSearch)
{
    if (!TViewWindow::SaveSettings(profile, section, withSearch))
        return false;
    const TViewPane* pane = Panes().empty() ? nullptr : Panes().front().pane;
    profile.SetSection(section);
    return KeepViewSettingsIfWritten(
        profile, section, profile.WriteInt(kLinesPerEntry, pane != nullptr ? pane->LinesPerEntry() : 3));
}

std::vector<CommandId> TGlobalView::ViewMenuCommands() const
{
    return {kMenuSeparator, CommandId::SaveSettings};
}

// --- The pane
// -----------------------------------------------------------------------------------------------

bool TGlobalView::IsPaneDescending(int /*n*/) const
{
    return true;
}

IndexKind TGlobalView::GetPaneIndex(int /*n*/) const
{
    return IndexKind::Modified;
}

QColor TGlobalView::GetBackColor() const
{
    return kBackground;
}

void TGlobalView::PlacePane(PaneSlot& slot)
{
    slot.rect = TaskPaneRect(ClientRect(), IsEditorShown() ? std::optional<int>(EditorTop()) : std::nullopt);
    TViewPane& pane = *slot.pane;
    pane.SetBackground(GetBackColor());
    pane.ClearColumns();
    const int charWidth =
        std::max(QFontMetrics(ViewFont()).averageCharWidth(), QFontMetrics(HeaderFont()).averageCharWidth());
    const ListColumnMetrics metrics{
        .charWidth = charWidth,
        .border = kSystemBorder,
        .showWho = search_->filtersAssignees,
        .showCategory = gDisplayOptions.Has(DisplayOption::DisplayCategory),
    };
    for (const ListColumn& column : GlobalColumns(metrics))
        pane.AddColumn(column.field, column.align, column.position, column.width);
}

std::optional<std::string> TGlobalView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    if (field != field::kWho || entry.Header().Type() != EntryType::Message)
        return std::nullopt;
    return MessageWhoCell(entry, !search_->criteria.whoCat.assignees.isExplicit);
}

void TGlobalView::RefreshIfDirty(bool force)
{
    if ((IsDirty() || force) && CheckCurrentEntry())
        ResetPanes(false);
    TViewWindow::RefreshIfDirty(force);
}

void TGlobalView::EditorTookEntry()
{
    ResetPanes(false);
    Repaint(false, false, false);
}

TViewWindow* MakeGlobalView(const QString& /*title*/)
{
    ErrorCode = Error::None;
    auto view = std::make_unique<TGlobalView>();
    if (ErrorCode != Error::None)
        return nullptr;
    return view.release();
}

}  // namespace qv
