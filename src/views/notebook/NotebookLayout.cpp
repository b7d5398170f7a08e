/*
 * Turns a Notebook's flags into its column list and its title, keeping no state of its own.
 */
#include "views/notebook/NotebookLayout.h"

#include "resources/Strings.h"
#include "views/ViewWindow.h"
#include "widgets/QtText.h"

namespace qv {
namespace {

constexpr int kColumnGap = 18;
constexpr int kColumnChars = 12;

}  // namespace

std::vector<ListColumn> NotebookColumns(std::uint32_t flags, const ListColumnMetrics& metrics)
{
    constexpr int kLeft = 2;
    const int width = kColumnChars * metrics.charWidth;
    std::vector<ListColumn> columns;
    int next = kLeft;
    if (metrics.showWho) {
        columns.push_back({field::kWho, ColumnAlign::Left, next, width});
        // With charWidth 8 the who column is 12 * 8 = 96 wide, so the date starts at 2 + 96 + 18 =
        // 116; without that column the date starts at 2.
        next += width + kColumnGap;
    }
    columns.push_back({field::kDate, ColumnAlign::Left, next, DateColumnWidth(kColumnChars, metrics)});
    AddTimeOnListColumns(columns, flags, metrics);
    AddCategoryColumn(columns, metrics);
    return columns;
}

QString NotebookTitle(std::uint32_t flags)
{
    QString title = ViewTitle(ViewType::Notebook);
    // Position is tested before follow-up, so flags holding both bits give the position title, in
    // step with the order of kNotebookOrders.
    if (flags & notebook_flag::kByPosition)
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' +
                 LoadText(StringId::NotePositionWord);
    else if (flags & notebook_flag::kByFollowUp)
        title += QStringLiteral(" - ") + LoadText(StringId::AddressByWord) + u' ' +
                 LoadText(StringId::AddressOrderFollowUp) + u' ' + LoadText(StringId::FieldDate);
    return title;
}

}  // namespace qv
