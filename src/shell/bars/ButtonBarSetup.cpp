#include "shell/bars/ButtonBarSetup.h"

#include "shell/bars/ButtonKinds.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr int kKindRole = Qt::UserRole;

QListWidgetItem* MakeItem(ButtonKind kind)
{
    auto* item = new QListWidgetItem(LoadText(ButtonKindName(kind)));
    item->setData(kKindRole, kind);
    if (const char* name = ButtonKindIcon(kind))
        if (QFile::exists(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))))
            item->setIcon(LoadIcon(name));
    return item;
}

ButtonKind KindOf(const QListWidgetItem* item)
{
    return item->data(kKindRole).toInt();
}

/// The row that takes the selection once the selected one has gone.
void SelectNear(QListWidget* list, int row)
{
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
}

}  // namespace

TButtonBarSetup::TButtonBarSetup(QWidget* parent)
    : QWidget(parent), available_(Named(new QListWidget, "available")),
      included_(Named(new QListWidget, "included")),
      add_(Named(new QPushButton(QStringLiteral("&Add >>")), "add")),
      remove_(Named(new QPushButton(QStringLiteral("<< &Remove")), "remove")),
      up_(Named(new QPushButton(QStringLiteral("Move &Up")), "moveUp")),
      down_(Named(new QPushButton(QStringLiteral("Move &Down")), "moveDown"))
{
    included_->setDragDropMode(QAbstractItemView::InternalMove);
    included_->setDefaultDropAction(Qt::MoveAction);

    auto* availableLabel = new QLabel(QStringLiteral("A&vailable:"));
    availableLabel->setBuddy(available_);
    auto* includedLabel = new QLabel(QStringLiteral("&Include (in order):"));
    includedLabel->setBuddy(included_);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addSpacing(12);
    middle->addWidget(up_);
    middle->addWidget(down_);
    middle->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(includedLabel, 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(included_, 1, 2);

    connect(add_, &QPushButton::clicked, this, &TButtonBarSetup::Add);
    connect(remove_, &QPushButton::clicked, this, &TButtonBarSetup::Remove);
    connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
    connect(available_, &QListWidget::itemDoubleClicked, this, &TButtonBarSetup::Add);
    connect(included_, &QListWidget::itemDoubleClicked, this, &TButtonBarSetup::Remove);
    connect(available_, &QListWidget::currentRowChanged, this, &TButtonBarSetup::UpdateButtons);
    connect(included_, &QListWidget::currentRowChanged, this, &TButtonBarSetup::UpdateButtons);
    UpdateButtons();
}

void TButtonBarSetup::Fill(const ButtonBarLayout& layout)
{
    available_->clear();
    included_->clear();
    std::array<bool, kLastButton + 1> taken{};
    for (const ButtonKind kind : layout) {
        if (!IsButtonKind(kind) || (kind != kGapButton && taken[kind]))
            continue;
        included_->addItem(MakeItem(kind));
        taken[kind] = kind != kGapButton;
    }
    for (ButtonKind kind = kGapButton; kind <= kLastButton; ++kind)
        if (!taken[kind])
            available_->addItem(MakeItem(kind));
    SelectNear(available_, 0);
    SelectNear(included_, 0);
    UpdateButtons();
}

ButtonBarLayout TButtonBarSetup::Layout() const
{
    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    for (int row = 0; row < included_->count() && row < static_cast<int>(kButtonSlots); ++row)
        layout[row] = KindOf(included_->item(row));
    return layout;
}

void TButtonBarSetup::Add()
{
    const int row = available_->currentRow();
    if (row < 0 || included_->count() >= static_cast<int>(kButtonSlots))
        return;
    const ButtonKind kind = KindOf(available_->item(row));
    if (kind != kGapButton)
        delete available_->takeItem(row);
    included_->addItem(MakeItem(kind));
    included_->setCurrentRow(included_->count() - 1);
    SelectNear(available_, row);
    UpdateButtons();
}

void TButtonBarSetup::Remove()
{
    const int row = included_->currentRow();
    if (row < 0)
        return;
    const ButtonKind kind = KindOf(included_->item(row));
    delete included_->takeItem(row);
    if (kind != kGapButton) {
        // Back in kind order, so that it is found where it was.
        int at = 0;
        while (at < available_->count() && KindOf(available_->item(at)) < kind)
            ++at;
        available_->insertItem(at, MakeItem(kind));
    }
    SelectNear(included_, row);
    UpdateButtons();
}

void TButtonBarSetup::Move(int by)
{
    const int row = included_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= included_->count())
        return;
    QListWidgetItem* item = included_->takeItem(row);
    included_->insertItem(to, item);
    included_->setCurrentRow(to);
    UpdateButtons();
}

void TButtonBarSetup::UpdateButtons()
{
    add_->setEnabled(available_->currentRow() >= 0 && included_->count() < static_cast<int>(kButtonSlots));
    remove_->setEnabled(included_->currentRow() >= 0);
    up_->setEnabled(included_->currentRow() > 0);
    down_->setEnabled(included_->currentRow() >= 0 && included_->currentRow() + 1 < included_->count());
}

TButtonBarDialog::TButtonBarDialog(const ButtonBarLayout& layout, QWidget* parent)
    : THelpDialog(QStringLiteral("Customise Button Bar"), kHelp, parent),
      setup_(Named(new TButtonBarSetup, "buttonBarSetup"))
{
    Body()->addWidget(setup_);
    setup_->Fill(layout);
}

}  // namespace qv
