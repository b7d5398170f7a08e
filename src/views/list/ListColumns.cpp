#include "views/list/ListColumns.h"

#include "views/ViewFlags.h"

namespace qv {
namespace {

constexpr int kLeftMargin = 20;
constexpr int kMargin = 6;
constexpr int kAboveEditor = 2;

}  // namespace

void AddTimeOnListColumns(std::vector<ListColumn>& columns, std::uint32_t flags,
                          const ListColumnMetrics& metrics)
{
    if ((flags & view_flag::kShowTimeOnList) == 0)
        return;
    const int width = 12 * metrics.charWidth;
    columns.push_back({field::kModified, ColumnAlign::Flexible, 0, width});
    columns.push_back({field::kOnList, ColumnAlign::Flexible, 0, width});
}

void AddCategoryColumn(std::vector<ListColumn>& columns, const ListColumnMetrics& metrics)
{
    if (!metrics.showCategory)
        return;
    const int width = 12 * metrics.charWidth;
    columns.push_back({field::kCategory, ColumnAlign::Right, 2 * metrics.border + width, width});
}

QRect ListPaneRect(const QRect& client, std::optional<int> editorTop)
{
    QRect pane = client.adjusted(kLeftMargin, kMargin, -kMargin, -kMargin);
    if (editorTop)
        pane.setBottom(*editorTop - kAboveEditor);
    return pane;
}

}  // namespace qv
