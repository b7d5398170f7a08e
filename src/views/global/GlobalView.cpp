// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/Entry.h"
#include "views/global/GlobalLayout.h"
#include "views/global/GlobalView.h"
#include "views/messages/MessageLayout.h"

namespace qv {
namespace {

constexpr CommandId kMenu[] = {TViewWindow::kMenuSeparator, CommandId::SaveSettings};

const ListViewKind kGlobalList{
    .type = ViewType::GlobalList,
    .objectName = "QV2VIEW_GLOBAL",
    .section = "Global List",
    .background = qRgb(240, 202, 166),
    // Addresses are painted with their addresses, and there are no other switches.
    .flags = view_flag::kAddresses,
    .filter = FilterKind::GlobalList,
    .index = IndexKind::Modified,
    .descending = true,
    .menu = kMenu,
};

}  // namespace

TGlobalView::TGlobalView(QWidget* parent) : TListView(kGlobalList, parent)
{
    Open();
}

void TGlobalView::RebuildResult()
{
    (void)Search()->RefreshVisible();  // lists that cannot be read are reported; the rest is shown
}

std::vector<ListColumn> TGlobalView::Columns(const ListColumnMetrics& metrics) const
{
    return GlobalColumns(metrics);
}

std::optional<std::string> TGlobalView::OwnCellText(const TEntry& entry, FieldCode field) const
{
    if (field != field::kWho || entry.Header().Type() != EntryType::Message)
        return std::nullopt;
    return MessageWhoCell(entry, !ListSearch().criteria.whoCat.assignees.isExplicit);
}

void TGlobalView::EditorTookEntry()
{
    ResetPanes(false);
    Repaint(false, false, false);
}

TViewWindow* MakeGlobalView(const QString& /*title*/)
{
    return MakeViewWindow<TGlobalView>();
}

}  // namespace qv
