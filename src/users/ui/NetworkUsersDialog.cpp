/*
 * Shows a network directory as one list, groups above users, and turns the selected rows into a
 * NetworkChoice. Each row carries its place in the directory as item data, and that number links
 * the rows to the choice's flags. When the selection changes, the dialog reads the rows into the
 * choice, lets the changed groups act on it, and writes the result back to the user rows. OK reads
 * the rows once more before the dialog closes. The directory is held by reference and must outlive
 * the dialog.
 */
#include "users/ui/NetworkUsersDialog.h"

#include "search/whocat/TypeAhead.h"
#include "storage/Scoped.h"
#include "users/system/NetworkUsers.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qv {

namespace {

/// Keeps the place of a group's picture on a user's row too, so that every name starts at one edge.
class TPictureColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which fills in the features from the item itself and would
        // otherwise leave a user's row, having no icon, without the space.
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
};

}  // namespace

// The order of filling matters: RowOfUser() and RowOfGroup() rely on groups coming first, and
// rowNames_ gets its entries in step with the items, so that its index is the row number.
TNetworkUserList::TNetworkUserList(const NetworkDirectory& directory, QWidget* parent)
    : QListWidget(parent), typeAhead_(std::make_unique<TTypeAhead>()),
      groupCount_(static_cast<int>(directory.groups.size()))
{
    setSelectionMode(QAbstractItemView::MultiSelection);
    setItemDelegate(new TPictureColumnDelegate(this));
    // A picture as high as a line of text, as in the lists of assignees and categories.
    setIconSize(QSize(fontMetrics().height(), fontMetrics().height()));
    const QIcon groupPicture = LoadIcon("item-group");
    for (std::size_t place = 0; place < directory.groups.size(); ++place) {
        rowNames_.push_back(GroupRowText(directory.groups[place]));
        auto* item = new QListWidgetItem(groupPicture, FromAnsi(rowNames_.back()), this);
        // Group 2 stores 0x10002 and user 2 stores 2, so one comparison with kGroupRow tells them
        // apart. This needs user places to stay below 0x10000.
        item->setData(Qt::UserRole, kGroupRow + static_cast<int>(place));
    }
    for (std::size_t place = 0; place < directory.users.size(); ++place) {
        rowNames_.push_back(UserRowText(directory.users[place]));
        auto* item = new QListWidgetItem(FromAnsi(rowNames_.back()), this);
        item->setData(Qt::UserRole, static_cast<int>(place));
    }
}

TNetworkUserList::~TNetworkUserList() = default;

int TNetworkUserList::RowOfUser(std::size_t place) const
{
    // With 3 groups in rows 0 to 2, user 0 is in row 3 and user 4 in row 7.
    return groupCount_ + static_cast<int>(place);
}

int TNetworkUserList::RowOfGroup(std::size_t place) const
{
    return static_cast<int>(place);
}

// Printable characters go to the type-ahead search; all other keys go on to the list. The space
// counts as one of the others, so that it can still select or deselect the current row.
void TNetworkUserList::keyPressEvent(QKeyEvent* event)
{
    const std::string typed = ToAnsi(event->text());
    // The cast keeps characters above 127 from comparing as negative numbers and being taken for
    // control keys.
    const bool isCharacter = typed.size() == 1 && static_cast<unsigned char>(typed[0]) > ' ' &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!isCharacter) {
        const bool shift = event->key() == Qt::Key_Shift;
        // The search hears of the other keys too, with Shift told apart, because Shift is also
        // pressed in the middle of typing a name.
        std::ignore = typeAhead_->Key(shift ? TypeAheadKey::Shift : TypeAheadKey::Other);
        return QListWidget::keyPressEvent(event);
    }
    const TypeAheadList view{rowNames_, currentRow()};
    if (const auto match = typeAhead_->Char(typed[0], std::span(&view, 1), 0))
        selectionModel()->setCurrentIndex(model()->index(match->row, 0), QItemSelectionModel::NoUpdate);
    event->accept();
}

TNetworkUsersDialog::TNetworkUsersDialog(const NetworkDirectory& directory, QWidget* parent)
    : THelpDialog(QStringLiteral("Network Users"), kNetworkUsersHelp, parent), directory_(directory),
      choice_(std::make_unique<NetworkChoice>(directory)),
      list_(Named(new TNetworkUserList(directory, this), "networkUserList"))
{
    setObjectName(QStringLiteral("networkUsers"));
    auto* caption = new QLabel(QStringLiteral("&Selected names/groups will become Quorvane users/groups"));
    caption->setBuddy(list_);
    Body()->addWidget(caption);
    Body()->addWidget(list_, 1);

    auto* row = new QHBoxLayout;
    auto* all = Named(new QPushButton(QStringLiteral("&All")), "all");
    auto* none = Named(new QPushButton(QStringLiteral("&None")), "none");
    for (QPushButton* button : {all, none}) {
        // Otherwise Enter would press one of these buttons while it has the focus, instead of OK.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);
    Body()->addLayout(row);

    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
    connect(none, &QPushButton::clicked, list_, &QListWidget::clearSelection);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TNetworkUsersDialog::GroupsChanged);
    // The caret starts on the first row without selecting it, so nothing is chosen until the user
    // does so.
    if (list_->count() > 0)
        list_->selectionModel()->setCurrentIndex(list_->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    list_->setFocus();
}

TNetworkUsersDialog::~TNetworkUsersDialog() = default;

// Selecting a user's row alone changes no group, so the choice then equals the list and nothing is
// written back.
void TNetworkUsersDialog::GroupsChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // setSelected() below emits selectionChanged again and so calls this method from within
    // itself; the flag ends those inner calls at once.
    if (followingGroups_)
        return;
    const TScopedValue following(followingGroups_, true);
    // Must come before the groups act, as it rebuilds the whole choice and would wipe out what
    // ChooseGroup() did.
    ReadChoice();
    for (const auto& [range, chosen] : {std::pair{selected, true}, std::pair{deselected, false}}) {
        for (const QModelIndex& index : range.indexes()) {
            const int place = index.data(Qt::UserRole).toInt();
            if (place >= TNetworkUserList::kGroupRow)
                choice_->ChooseGroup(directory_,
                                     static_cast<std::size_t>(place - TNetworkUserList::kGroupRow), chosen);
        }
    }
    // Only rows that differ are touched, and only those of users; a group's row stays as the user
    // left it.
    for (std::size_t user = 0; user < choice_->users.size(); ++user)
        if (QListWidgetItem* item = list_->item(list_->RowOfUser(user));
            item->isSelected() != choice_->users[user])
            item->setSelected(choice_->users[user]);
}

// Builds the choice anew, so that rows no longer selected leave no mark from an earlier reading. A
// stored 0x10002 marks group 2, a stored 5 marks user 5.
void TNetworkUsersDialog::ReadChoice()
{
    *choice_ = NetworkChoice(directory_);
    for (const QListWidgetItem* item : list_->selectedItems()) {
        const int place = item->data(Qt::UserRole).toInt();
        if (place >= TNetworkUserList::kGroupRow)
            choice_->groups[static_cast<std::size_t>(place - TNetworkUserList::kGroupRow)] = true;
        else
            choice_->users[static_cast<std::size_t>(place)] = true;
    }
}

void TNetworkUsersDialog::accept()
{
    ReadChoice();
    THelpDialog::accept();
}

}  // namespace qv
