/*
 * Lets the user choose what the button bar holds by moving kinds between two lists. Fill splits a
 * layout into the kinds it includes and those left over, the picker's Add and Remove carry items
 * across, and Layout reads the included list back from top to bottom. Each item carries its kind
 * as data, so the lists themselves hold the choice until someone asks for it.
 */
#include "shell/bars/ButtonBarSetup.h"

#include "shell/bars/ButtonKinds.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kPictureSize = 20;
constexpr int kShownRows = 12;

/// The gap's item keeps its name in line with the pictured ones.
QIcon NoPicture()
{
    QPixmap blank(kPictureSize, kPictureSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

int Slots()
{
    return static_cast<int>(kButtonSlots);
}

}  // namespace

// --- TButtonListBox --------------------------------------------------------------------------------------

TButtonListBox::TButtonListBox(QWidget* parent) : TDragListBox(parent)
{
    setIconSize({kPictureSize, kPictureSize});
    setUniformItemSizes(true);
}

QSize TButtonListBox::sizeHint() const
{
    // Room for the longest name, and for a good part of the 35 kinds without scrolling.
    const int rowHeight = std::max(iconSize().height(), fontMetrics().height()) + 4;
    const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("Find (Date, Name, etc.)"));
    // With a font 16 pixels high, a row takes max(20, 16) + 4 = 24, so twelve rows ask for 288
    // plus the frame above and below.
    return {iconSize().width() + textWidth + 48, rowHeight * kShownRows + 2 * frameWidth()};
}

int TButtonListBox::AddKind(ButtonKind kind)
{
    if (!IsButtonKind(kind))
        return -1;
    auto* item = new QListWidgetItem(LoadText(ButtonKindName(kind)));
    item->setData(kKindRole, kind);
    const char* picture = ButtonKindIcon(kind);
    item->setIcon(picture != nullptr ? LoadIcon(picture) : NoPicture());
    addItem(item);
    return 0;
}

int TButtonListBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return -1;
    // takeItem hands the item over to the caller, so without the delete it would leak.
    delete takeItem(index);
    return 0;
}

ButtonKind TButtonListBox::GetKind(int index) const
{
    // Null for a row outside the list, such as the -1 of a list without a current item. The -1
    // returned then fails IsButtonKind, which is how Add and Remove notice it.
    const QListWidgetItem* found = item(index);
    return found != nullptr ? found->data(kKindRole).toInt() : -1;
}

// --- TButtonBarPicker ------------------------------------------------------------------------------------

TButtonBarPicker::TButtonBarPicker(TButtonListBox& available, TButtonListBox& included, QAbstractButton& add,
                                   QAbstractButton& remove)
    : TDualListPicker(available, included, add, remove), available_(available), included_(included)
{
}

void TButtonBarPicker::Add()
{
    const int row = available_.currentRow();
    const ButtonKind kind = available_.GetKind(row);
    // The kind test has to come first: it fails when there is no current item, so currentItem() is
    // not null by the time it is used. The 34 buttons and one gap just fill the 35 slots; the
    // count matters once gaps repeat.
    if (!IsButtonKind(kind) || !available_.currentItem()->isSelected() || included_.count() >= Slots())
        return;
    if (kind != kGapButton)
        available_.DeleteItem(row);
    included_.AddKind(kind);
    included_.clearSelection();
    // When a button was deleted, the row now names the item that followed it; after a gap it still
    // names the gap.
    ChooseAfterMove(available_, row, AddButton());
}

void TButtonBarPicker::Remove()
{
    const int row = included_.currentRow();
    const ButtonKind kind = included_.GetKind(row);
    if (!IsButtonKind(kind) || !included_.currentItem()->isSelected())
        return;
    included_.DeleteItem(row);
    if (kind != kGapButton) {
        available_.AddKind(kind);
        available_.clearSelection();
    }
    ChooseAfterMove(included_, row, RemoveButton());
}

// --- TButtonBarSetup -------------------------------------------------------------------------------------

TButtonBarSetup::TButtonBarSetup(QWidget* parent)
    : QWidget(parent), available_(Named(new TButtonListBox, "available")),
      included_(Named(new TButtonListBox, "included")),
      add_(Named(new QPushButton(QStringLiteral("&Add")), "add")),
      remove_(Named(new QPushButton(QStringLiteral("&Remove")), "remove")),
      up_(Named(new QPushButton(QStringLiteral("Move &Up")), "moveUp")),
      down_(Named(new QPushButton(QStringLiteral("Move &Down")), "moveDown")),
      picker_(std::make_unique<TButtonBarPicker>(*available_, *included_, *add_, *remove_))
{
    add_->setIcon(LoadIcon("add-to-list"));
    remove_->setIcon(LoadIcon("remove-from-list"));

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
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // The tab order follows the page from left to right.
    setTabOrder(available_, add_);
    setTabOrder(add_, remove_);
    setTabOrder(remove_, up_);
    setTabOrder(up_, down_);
    setTabOrder(down_, included_);

    connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
    connect(included_, &QListWidget::currentRowChanged, this, &TButtonBarSetup::UpdateMoveButtons);
    // Clearing the selection leaves the current row as it is, so currentRowChanged alone would
    // miss it.
    connect(included_, &QListWidget::itemSelectionChanged, this, &TButtonBarSetup::UpdateMoveButtons);
    connect(included_, &TDragListBox::itemMoved, this, &TButtonBarSetup::UpdateMoveButtons);
    UpdateMoveButtons();
}

// The picker refers to both lists. As a member it is destroyed before the QWidget base deletes its
// children, the lists among them.
TButtonBarSetup::~TButtonBarSetup() = default;

void TButtonBarSetup::Fill(const ButtonBarLayout& layout)
{
    available_->clear();
    included_->clear();
    std::array<bool, kLastButton + 1> taken{};
    for (const ButtonKind kind : layout) {
        // The kind test guards the index, since kEmptySlot is 35, one past the end of taken. A
        // button's second appearance is dropped: 5, 0, 5, 0 is listed as 5, 0, 0.
        if (!IsButtonKind(kind) || (kind != kGapButton && taken[kind]))
            continue;
        included_->AddKind(kind);
        // The gap is never marked as taken, so the loop below offers it whatever the layout holds.
        taken[kind] = kind != kGapButton;
    }
    for (ButtonKind kind = kGapButton; kind <= kLastButton; ++kind)
        if (!taken[kind])
            available_->AddKind(kind);
    available_->setCurrentRow(0);
    if (included_->count() > 0)
        included_->setCurrentRow(0);
    UpdateMoveButtons();
}

ButtonBarLayout TButtonBarSetup::Layout() const
{
    ButtonBarLayout layout;
    layout.fill(kEmptySlot);
    // Rows follow each other without holes, so a layout filled in as 5, 35, 0 comes back as 5, 0
    // and 33 empty slots.
    for (int row = 0; row < included_->count() && row < Slots(); ++row)
        layout[static_cast<std::size_t>(row)] = included_->GetKind(row);
    return layout;
}

void TButtonBarSetup::Move(int by)
{
    // The target row is not checked here; UpdateMoveButtons disables Move Up on the first row and
    // Move Down on the last.
    if (included_->currentItem() != nullptr && included_->currentItem()->isSelected())
        included_->MoveItem(included_->currentRow() + by);
    UpdateMoveButtons();
}

void TButtonBarSetup::UpdateMoveButtons()
{
    const int row = included_->currentItem() != nullptr && included_->currentItem()->isSelected()
                        ? included_->currentRow()
                        : -1;
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < included_->count());
}

// Fill copies the kinds into the lists and leaves the caller's layout untouched, so the choice
// must be read through Layout() while the dialog exists.
TButtonBarDialog::TButtonBarDialog(const ButtonBarLayout& layout, QWidget* parent)
    : THelpDialog(QStringLiteral("Customise Button Bar"), kHelp, parent),
      setup_(Named(new TButtonBarSetup, "buttonBarSetup"))
{
    Body()->addWidget(setup_);
    setup_->Fill(layout);
}

}  // namespace qv
