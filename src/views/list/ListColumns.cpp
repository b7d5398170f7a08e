#include "views/list/ListColumns.h"

#include "entries/format/DateText.h"
#include "views/ViewFlags.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace qv {
namespace {

constexpr int kLeftMargin = 20;
constexpr int kMargin = 6;
constexpr int kAboveEditor = 2;

}  // namespace

void MeasureWidestTexts(ListColumnMetrics& metrics, const QFontMetrics& font)
{
    // A bold letter may reach a pixel past its advance.
    const auto width = [&](const std::string& text) {
        return font.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))) +
               1;
    };
    // Digits are alike wide in most fonts, but the names of months and days are not: a two-digit day of a
    // late year in each month, and a week of such days for the names of the weekdays.
    metrics.widestDate = metrics.widestShortDate = metrics.widestTime = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day) {
            for (const DateStyle style : {DateStyle::Weekday, DateStyle::Year}) {
                const std::string text = FormatDate({2038, month, day, kNoTime}, style);
                metrics.widestDate = std::max(metrics.widestDate, width(text));
                metrics.widestShortDate = std::max(metrics.widestShortDate, width(CompactDateText(text)));
            }
        }
    }
    for (int hour = 0; hour < 24; ++hour)
        for (const int minute : {0, 58})
            metrics.widestTime =
                std::max(metrics.widestTime, width(FormatTime(60 * hour + minute, TimePadding::Aligned)));
}

int ColumnWidth(int chars, int widest, const ListColumnMetrics& metrics)
{
    return std::max(chars * metrics.charWidth, widest);
}

int DateColumnWidth(int chars, const ListColumnMetrics& metrics)
{
    return ColumnWidth(chars, metrics.widestDate, metrics);
}

void AddTimeOnListColumns(std::vector<ListColumn>& columns, std::uint32_t flags,
                          const ListColumnMetrics& metrics)
{
    if ((flags & view_flag::kShowTimeOnList) == 0)
        return;
    const int width = 12 * metrics.charWidth;
    columns.push_back({field::kModified, ColumnAlign::Flexible, 0, DateColumnWidth(12, metrics)});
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
