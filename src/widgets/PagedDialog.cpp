#include "widgets/PagedDialog.h"

#include "widgets/Help.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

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
    connect(list_, &QListWidget::currentRowChanged, this, &TPagedDialog::OnListChanged);
}

int TPagedDialog::AddPage(const QString& title, HelpContext help)
{
    pages_.push_back({title, help});
    const QSignalBlocker quiet(list_);
    list_->addItem(title);
    return PageCount() - 1;
}

void TPagedDialog::showEvent(QShowEvent* event)
{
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
    return current_ < 0 || LeavePage(current_);
}

void TPagedDialog::OnListChanged(int row)
{
    ShowPage(row);
}

}  // namespace qv
