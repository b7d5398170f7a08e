/*
 * Moves items between two lists and keeps the two buttons in step with what is chosen. Button
 * clicks, double clicks and Enter all end in Add or Remove, which call MoveCurrent with the lists
 * in opposite roles; ChooseAfterMove then picks the next item. The field picker on top of this
 * fills the lists with field names and reads the chosen ones back by name. The widgets are held by
 * reference, so they must outlive any use of the picker.
 */
#include "widgets/lists/DualListPicker.h"

#include "widgets/QtText.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace qv {
namespace {

// A list can have a current item that isn't selected, as after clearSelection, so both are tested.
bool HasChoice(const QListWidget& list)
{
    return list.currentItem() != nullptr && list.currentItem()->isSelected();
}

bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           key->modifiers() == Qt::NoModifier;
}

void AddField(QListWidget& list, EntryFieldCode field)
{
    auto* item = new QListWidgetItem(FromAnsi(FieldNameOf(field)));
    item->setData(Qt::UserRole, static_cast<int>(field));
    list.addItem(item);
}

}  // namespace

TDualListPicker::TDualListPicker(QListWidget& available, TDragListBox& selected, QAbstractButton& add,
                                 QAbstractButton& remove)
    : available_(available), selected_(selected), add_(add), remove_(remove)
{
    // The signals report only later changes, so the buttons are first set from the lists as they
    // are now.
    add_.setEnabled(HasChoice(available_));
    remove_.setEnabled(HasChoice(selected_));
    connect(&available_, &QListWidget::itemSelectionChanged, this,
            [this] { add_.setEnabled(HasChoice(available_)); });
    connect(&selected_, &QListWidget::itemSelectionChanged, this,
            [this] { remove_.setEnabled(HasChoice(selected_)); });
    connect(&available_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    connect(&selected_, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
    connect(&add_, &QAbstractButton::clicked, this, [this] { Add(); });
    connect(&remove_, &QAbstractButton::clicked, this, [this] { Remove(); });
    available_.installEventFilter(this);
    selected_.installEventFilter(this);
}

bool TDualListPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Enter chooses in a list as a double click does, instead of closing the dialog.
    if (IsEnter(event)) {
        // With nothing chosen, Enter isn't taken and goes on to the list as usual.
        if (watched == &available_ && HasChoice(available_)) {
            Add();
            return true;
        }
        if (watched == &selected_ && HasChoice(selected_)) {
            Remove();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TDualListPicker::Add()
{
    MoveCurrent(available_, selected_, add_);
}

void TDualListPicker::Remove()
{
    MoveCurrent(selected_, available_, remove_);
}

QListWidgetItem* TDualListPicker::MoveCurrent(QListWidget& from, QListWidget& to, QAbstractButton& button)
{
    const int row = from.currentRow();
    if (row < 0 || !HasChoice(from))
        return nullptr;
    // takeItem gives up ownership and addItem passes it to the other list, so the same item moves
    // with its data and nothing is copied or freed.
    QListWidgetItem* item = from.takeItem(row);
    to.addItem(item);
    // Leaves the receiving list without a choice, so its button goes grey and the user can go on
    // moving items from the first list.
    to.clearSelection();
    ChooseAfterMove(from, row, button);
    return item;
}

void TDualListPicker::ChooseAfterMove(QListWidget& from, int row, QAbstractButton& button)
{
    // After row 1 of three is taken, two items remain and the former row 2 now stands at 1, so it
    // is chosen. After row 2 is taken, row equals the count and nothing is chosen.
    if (row < from.count()) {
        from.setCurrentRow(row);
        button.setEnabled(true);
        return;
    }
    from.setCurrentItem(nullptr);
    from.clearSelection();
    button.setEnabled(false);
}

FieldList TFieldPicker::GetSelected() const
{
    FieldList fields = EmptyFieldList();
    std::size_t next = 0;
    // `next` advances only for recognised names, so skipped items leave no gaps. Items beyond the
    // size of the field list are not read.
    for (int i = 0; i < Selected().count() && next < fields.size(); ++i) {
        const EntryFieldCode field = FieldOfName(ToAnsi(Selected().item(i)->text()));
        if (field != EntryFieldCode::None)
            fields[next++] = field;
    }
    return fields;
}

void TFieldPicker::SetSelected(const FieldList& fields)
{
    Selected().clear();
    // Clearing a list resets its selection without a selection signal, so the button has to be
    // disabled by hand.
    RemoveButton().setEnabled(false);
    // Entries at or above None get no item, but the loop continues past them to later fields.
    for (const EntryFieldCode field : fields)
        if (field < EntryFieldCode::None)
            AddField(Selected(), field);
}

void TFieldPicker::FillAvailable(const FieldList& chosen, EntryType type)
{
    Available().clear();
    AddButton().setEnabled(false);
    // Goes by the list passed in, not by what the other list shows, so callers should pass the
    // same fields to SetSelected to keep a field from appearing on both sides.
    for (const EntryFieldCode field : FieldsOfType(type))
        if (std::find(chosen.begin(), chosen.end(), field) == chosen.end())
            AddField(Available(), field);
}

}  // namespace qv
