/*
 * Switches between pages while keeping the widgets of one at a time. ShowPage() does each switch,
 * for the list, for the first show and for outside callers: LeavePage() stores the old page, its
 * widgets are deleted, the new topic becomes current and EnterPage() fills a fresh widget. A
 * page's index is both its place in pages_ and its row in the list, so the two must grow together.
 * The list's signals are blocked while code here changes its rows, so that ShowPage() is not
 * entered again.
 */
#include "widgets/PagedDialog.h"

#include "widgets/Help.h"
#include "widgets/Icons.h"
#include "widgets/lists/BitmapListBox.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kPictureSize = 24;
constexpr int kItemPadding = 12;

}  // namespace

// The manual's index is the topic until the first page is entered.
TPagedDialog::TPagedDialog(const QString& title, QWidget* parent, StandardButtons buttons)
    : THelpDialog(title, HelpContext::Index, parent, buttons), list_(Named(new QListWidget, "pages")),
      area_(Named(new QWidget, "pageArea"))
{
    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addWidget(area_, 1);
    new QVBoxLayout(area_);
    area_->layout()->setContentsMargins(0, 0, 0, 0);
    Body()->addLayout(row, 1);
    list_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    // Left to itself, icon mode flows from left to right, wraps and lets items be dragged; the
    // settings after it make one fixed column of it.
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(false);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setIconSize(QSize(kPictureSize, kPictureSize));
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSpacing(0);
    connect(list_, &QListWidget::currentRowChanged, this, &TPagedDialog::OnListChanged);
}

int TPagedDialog::AddPage(const QString& title, HelpContext help, const char* picture)
{
    pages_.push_back({title, help});
    {
        const QSignalBlocker quiet(list_);
        auto* item = new QListWidgetItem(title);
        if (picture != nullptr)
            item->setIcon(LoadIcon(picture));
        item->setTextAlignment(Qt::AlignCenter);
        list_->addItem(item);
    }
    // A longer caption widens the cells of the earlier pages too, so the whole list is laid out
    // again.
    LayOutList();
    return PageCount() - 1;
}

void TPagedDialog::LayOutList()
{
    const QFontMetrics metrics = list_->fontMetrics();
    int width = kPictureSize;
    for (int row = 0; row < list_->count(); ++row)
        width = std::max(width, metrics.horizontalAdvance(list_->item(row)->text()));
    // With a widest caption of 60 pixels a cell is 60 + 2 * 12 = 84 wide. With a text height of 16
    // it needs 24 + 16 + 12 = 52 in height, unless kPageItemHeight is more.
    const QSize cell(width + 2 * kItemPadding, std::max(TBitmapListBox::kPageItemHeight,
                                                        kPictureSize + metrics.height() + kItemPadding));
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setSizeHint(cell);
    list_->setGridSize(cell);
    const int frame = 2 * list_->frameWidth();
    list_->setFixedWidth(cell.width() + frame);
    // The scroll bars are off, so the minimum height has to hold every row.
    list_->setMinimumHeight(list_->count() * cell.height() + frame);
}

void TPagedDialog::SizePages()
{
    QSize largest;
    for (int index = 0; index < PageCount(); ++index) {
        // Destroyed at the end of each round together with what EnterPage() put into it; current_
        // and the help topic are not touched.
        QWidget scratch;
        EnterPage(index, scratch);
        largest = largest.expandedTo(scratch.sizeHint()).expandedTo(scratch.minimumSizeHint());
    }
    area_->setMinimumSize(largest);
}

void TPagedDialog::showEvent(QShowEvent* event)
{
    // The first page cannot be entered in the constructor, where the derived class's EnterPage()
    // is not yet callable. A page that was already entered stays.
    if (current_ < 0 && !pages_.empty())
        ShowPage(0);
    THelpDialog::showEvent(event);
}

bool TPagedDialog::ShowPage(int index)
{
    if (index < 0 || index >= PageCount())
        return false;
    if (index == current_)
        return true;
    if (current_ >= 0) {
        // The list has already moved when the user clicks. If page 1 refuses after a click on row
        // 3, the selection is put back on row 1, and the page and its topic stay as they were.
        if (!LeavePage(current_)) {
            const QSignalBlocker quiet(list_);
            list_->setCurrentRow(current_);
            return false;
        }
        delete page_;
        page_ = nullptr;
    }

    current_ = index;
    gHelpContext = pages_[static_cast<std::size_t>(index)].help;
    // The page has no parent until the layout takes it below, so during EnterPage() its window()
    // is the page itself and not the dialog.
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page%1").arg(index));
    EnterPage(index, *page_);
    area_->layout()->addWidget(page_);
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(index);
    }
    return true;
}

bool TPagedDialog::StorePage()
{
    // Before any page is entered there is nothing to store, which counts as success. The widgets
    // stay, so this can be called again after a failed check.
    return current_ < 0 || LeavePage(current_);
}

void TPagedDialog::OnListChanged(int row)
{
    // The result can be dropped: on a refusal ShowPage() has already put the row back, and a row
    // of -1 fails its range check.
    ShowPage(row);
}

}  // namespace qv
