/*
 * Puts a rights form on screen as two lists and a check box, and takes the user's choices back to
 * it. The form holds the state: a click or Space reaches Chosen, which passes the row's item to
 * the form, and ShowChoices then highlights whatever the form reports, whether or not it took the
 * choice. Questions the form has to ask on the way go through TPrompts, which opens further
 * dialogs over this one. RunRightsDialog puts a snapshot of the entry around the whole run and
 * restores it on cancel.
 */
#include "editing/ui/rights/RightsDialog.h"

#include "editing/rights/WhoCatSnapshot.h"
#include "editing/ui/multiple/WhoCatModeDialog.h"
#include "search/ui/whocat/WhoCatRun.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace qv {
namespace {

QString TextOf(RightsItem choice)
{
    // Without a default label a compiler can warn when a new item has no text here; until then
    // such an item reads "Unchanged".
    switch (choice) {
    case RightsItem::Private:
        return QStringLiteral("Private");
    case RightsItem::Shared:
        return QStringLiteral("Shared...");
    case RightsItem::Everyone:
        return QStringLiteral("Everyone");
    case RightsItem::Unchanged:
        break;
    }
    return QStringLiteral("Unchanged");
}

/// Space chooses the item at the caret, as a click does; the arrows only move the caret.
class TSpaceChooses : public QObject {
public:
    // The list is the parent and deletes this filter with itself, so nobody has to keep a pointer
    // to it.
    TSpaceChooses(QListWidget* list, std::function<void()> choose) : QObject(list), choose_(std::move(choose))
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is tested first because the casts to QKeyEvent hold only for key events. Space
        // with Ctrl or Shift goes on to the list as usual.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        choose_();
        return true;
    }

private:
    std::function<void()> choose_;
};

}  // namespace

class TRightsDialog::TPrompts : public TRightsPrompts {
public:
    TPrompts(QWidget* dialog, TEntry& entry, bool readOnly)
        : dialog_(dialog), entry_(entry), readOnly_(readOnly)
    {
    }

    std::optional<WhoCatChoice> AskHowToCombine(RightsList, WhoCatChoice present) override
    {
        // The members are asked for with the assignees' wording.
        return AskWhoCatChoice(dialog_, true, present);
    }

    bool PickMembers(RightsList list, Audience& viewers, Audience& modifiers) override
    {
        const AssignMode mode =
            list == RightsList::Viewing ? AssignMode::ViewingRights : AssignMode::ModifyRights;
        // Both audiences go in whichever list was chosen; the mode tells which one is being
        // picked. Any answer but Accepted counts as no pick.
        return RunWhoCatAssignDialog(dialog_, WhoCatClass::Assignees, mode,
                                     RightsSections(viewers, modifiers), entry_,
                                     readOnly_) == WhoCatAnswer::Accepted;
    }

private:
    QWidget* dialog_;
    TEntry& entry_;
    bool readOnly_;
};

// The form keeps using the prompts, so prompts_ must stay declared before form_: members are built
// in that order and destroyed in reverse.
TRightsDialog::TRightsDialog(TEntry& entry, bool readOnly, RightsAnswers answers, QWidget* parent)
    : THelpDialog(QStringLiteral("Rights"), kRightsHelp, parent), entry_(entry),
      prompts_(std::make_unique<TPrompts>(this, entry, readOnly)),
      form_(std::make_unique<TRightsForm>(entry, readOnly, answers, *prompts_))
{
    setObjectName(QStringLiteral("rightsDialog"));
    auto* lists = new QHBoxLayout;
    const auto column = [&](QListWidget* list, const char* label) {
        auto* layout = new QVBoxLayout;
        auto* title = new QLabel(QString::fromLatin1(label), this);
        title->setBuddy(list);
        layout->addWidget(title);
        layout->addWidget(list);
        lists->addLayout(layout);
    };
    viewing_ = MakeList(RightsList::Viewing, "viewing");
    modifying_ = MakeList(RightsList::Modifying, "modifying");
    column(viewing_, "&View");
    column(modifying_, "&Modify");
    Body()->addLayout(lists);

    mayDelete_ =
        Named(new QCheckBox(QStringLiteral("Modifiers allowed to &delete entry"), this), "mayDelete");
    // No value means that there is no single answer, shown as the partial state; accept translates
    // it back. With three states on, the user can also return to the partial state by clicking.
    const std::optional<bool> mayDelete = form_->DeleteRight();
    mayDelete_->setTristate(form_->MultipleModify());
    mayDelete_->setCheckState(!mayDelete ? Qt::PartiallyChecked : *mayDelete ? Qt::Checked : Qt::Unchecked);
    mayDelete_->setEnabled(form_->MayChangeDeleteRight());
    Body()->addWidget(mayDelete_);

    // With OK disabled a read-only run can only end in cancel, so RunRightsDialog then restores
    // the entry and returns nothing.
    ButtonBox()->button(QDialogButtonBox::Ok)->setEnabled(!readOnly);
    ShowChoices();
}

TRightsDialog::~TRightsDialog() = default;

const RightsAnswers& TRightsDialog::Answers() const
{
    return form_->Answers();
}

QListWidget* TRightsDialog::MakeList(RightsList list, const char* name)
{
    auto* widget = Named(new QListWidget(this), name);
    // The selection shows the choice; only a click or Space changes it.
    widget->setSelectionMode(QAbstractItemView::NoSelection);
    // Row numbers are positions in Items(list); Chosen and ShowChoices both count on the same
    // order.
    for (const RightsItem choice : form_->Items(list))
        widget->addItem(TextOf(choice));
    // As tall as its items, no taller.
    const int rows = std::max(widget->count(), 3);
    // Room for at least three rows, so a shorter list is as tall as a list of three. Rows of 17
    // pixels and a frame of 1 give 17 * 3 + 2 + 4 = 57.
    widget->setFixedHeight(widget->sizeHintForRow(0) * rows + 2 * widget->frameWidth() + 4);
    widget->setMinimumWidth(widget->sizeHintForColumn(0) + 2 * widget->frameWidth() + 16);
    // itemClicked also comes for the row already chosen, which a signal for a changed row would
    // not; picking the members again depends on it.
    connect(widget, &QListWidget::itemClicked, this,
            [this, list, widget](QListWidgetItem* item) { Chosen(list, widget->row(item)); });
    new TSpaceChooses(widget, [this, list, widget] { Chosen(list, widget->currentRow()); });
    return widget;
}

void TRightsDialog::Chosen(RightsList list, int row)
{
    const std::vector<RightsItem> items = form_->Items(list);
    // Space in a list without a current row arrives here as -1 and is ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= items.size())
        return;
    form_->Choose(list, items[static_cast<std::size_t>(row)]);
    ShowChoices();
}

void TRightsDialog::ShowChoices()
{
    for (const RightsList list : {RightsList::Viewing, RightsList::Modifying}) {
        QListWidget* widget = list == RightsList::Viewing ? viewing_ : modifying_;
        const std::vector<RightsItem> items = form_->Items(list);
        // With Private, Shared and Everyone listed and Shared chosen, the row is 1.
        const auto at = std::find(items.begin(), items.end(), form_->Choice(list));
        const int chosen = static_cast<int>(at - items.begin());
        // The list takes no selection from the user; this one is the form's.
        widget->selectionModel()->select(widget->model()->index(chosen, 0),
                                         QItemSelectionModel::ClearAndSelect);
        // The caret is placed only while there is none, so later calls leave it where the arrow
        // keys took it. NoUpdate keeps the selection made above.
        if (widget->currentRow() < 0)
            widget->setCurrentRow(chosen, QItemSelectionModel::NoUpdate);
    }
}

void TRightsDialog::accept()
{
    const Qt::CheckState box = mayDelete_->checkState();
    // When the form refuses, the dialog stays open with everything as entered.
    if (!form_->Accept(box == Qt::PartiallyChecked ? std::nullopt : std::optional(box == Qt::Checked)))
        return;
    THelpDialog::accept();
}

std::optional<RightsAnswers> RunRightsDialog(QWidget* parent, TEntry& entry, bool readOnly,
                                             RightsAnswers answers)
{
    // Taken before the dialog is built, because the form works on the entry itself from then on.
    const TWhoCatSnapshot kept(entry);
    TRightsDialog dialog(entry, readOnly, answers, parent);
    if (!dialog.Run()) {
        kept.Restore();
        return std::nullopt;
    }
    // Answers refers into the dialog's form; the optional gets its copy before the dialog is
    // destroyed.
    return dialog.Answers();
}

}  // namespace qv
