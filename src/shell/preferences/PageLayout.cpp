/*
 * Sizes the page list of a paged dialog, the area its pages appear in, and single fields and lists
 * on those pages. Measurements are taken once, from the fonts and size hints at the time of the
 * call, so a later change of font or content is not followed.
 */
#include "shell/preferences/PageLayout.h"

#include "widgets/Icons.h"
#include "widgets/PagedDialog.h"
#include "widgets/lists/BitmapListBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace qv {

namespace {

constexpr int kPictureSize = 24;
constexpr int kItemPadding = 12;

}  // namespace

void ArrangePages(TPagedDialog& dialog, std::span<const char* const> pictures,
                  const std::function<void(int, QWidget&)>& makePage)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("pages"));
    auto* area = dialog.findChild<QWidget*>(QStringLiteral("pageArea"));
    if (list == nullptr || area == nullptr)
        return;

    const QFontMetrics metrics = list->fontMetrics();
    int width = kPictureSize;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // There may be fewer pictures than rows; the rows beyond them stay without an icon.
        if (static_cast<std::size_t>(row) < pictures.size())
            item->setIcon(LoadIcon(pictures[static_cast<std::size_t>(row)]));
        width = std::max(width, metrics.horizontalAdvance(item->text()));
    }
    // With a widest caption of 80 pixels and a font height of 16, a cell is 80 + 2 * 12 = 104 wide
    // and 24 + 16 + 12 = 52 high, or kPageItemHeight if that is more.
    const QSize cell(width + 2 * kItemPadding, std::max(TBitmapListBox::kPageItemHeight,
                                                        kPictureSize + metrics.height() + kItemPadding));
    for (int row = 0; row < list->count(); ++row) {
        list->item(row)->setTextAlignment(Qt::AlignCenter);
        list->item(row)->setSizeHint(cell);
    }
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(kPictureSize, kPictureSize));
    list->setGridSize(cell);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSpacing(0);
    const int frame = 2 * list->frameWidth();
    list->setFixedWidth(cell.width() + frame);
    // With both scroll bars off, a row that did not fit would have no bar to reach it by, so the
    // minimum covers all rows.
    list->setMinimumHeight(list->count() * cell.height() + frame);

    QSize largest;
    for (int page = 0; page < list->count(); ++page) {
        // A new widget for each turn, which deletes the page's children when the turn ends. A
        // makePage that keeps pointers to them must drop them afterwards.
        QWidget scratch;
        makePage(page, scratch);
        largest = largest.expandedTo(scratch.sizeHint()).expandedTo(scratch.minimumSizeHint());
    }
    area->setMinimumSize(largest);
}

void FitToCharacters(QLineEdit& field, int characters)
{
    // A line edit's own size hint is room for 17 of them, within its frame and margins.
    constexpr int kHintCharacters = 17;
    const int character = field.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // With an x of 7 pixels and a hint of 125, this is 125 - 17 * 7 = 6, and a field for 5
    // characters becomes 5 * 7 + 6 = 41 wide.
    const int frame = field.sizeHint().width() - kHintCharacters * character;
    field.setFixedWidth(characters * character + frame);
}

void FitToRows(QListWidget& list, int rows)
{
    // An empty list has no row to measure, so the font height stands in for it.
    const int row = list.count() > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height();
    list.setFixedHeight(rows * row + 2 * list.frameWidth());
}

}  // namespace qv
