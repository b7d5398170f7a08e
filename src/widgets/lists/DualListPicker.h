#pragma once

#include "entries/kinds/EntryFields.h"
#include "widgets/lists/DragListBox.h"

#include <QObject>

class QAbstractButton;
class QListWidget;

namespace qv {

/// Binds two lists of a dialog and two buttons into the pair of what can be chosen and what is chosen, in
/// order. Choosing an item in a list enables the button that moves it across; Add (the button, a double
/// click or Enter in the available list) moves the available list's current item to the end of the chosen
/// list, and Remove does the opposite. After a move, the item that now stands at the same place becomes
/// current, and when none does (the last one went), the button is disabled until the user chooses another.
/// The chosen list is a TDragListBox, so its order can be changed.
///
/// The picker runs Add and Remove when their buttons are clicked. It neither owns nor lays out the widgets;
/// the dialog does, and it keeps the picker too.
class TDualListPicker : public QObject {
    Q_OBJECT

public:
    TDualListPicker(QListWidget& available, TDragListBox& selected, QAbstractButton& add,
                    QAbstractButton& remove);

    QListWidget& Available() const { return available_; }
    TDragListBox& Selected() const { return selected_; }
    QAbstractButton& AddButton() const { return add_; }
    QAbstractButton& RemoveButton() const { return remove_; }

    virtual void Add();
    virtual void Remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Moves the current item of `from` to the end of `to` and chooses the next one in `from`, as Add and
    /// Remove do. The item itself is returned, or null when nothing was current.
    QListWidgetItem* MoveCurrent(QListWidget& from, QListWidget& to, QAbstractButton& button);

    /// After `from` lost an item at `row`: the item now at its place becomes current, or the button goes
    /// grey when there is none.
    static void ChooseAfterMove(QListWidget& from, int row, QAbstractButton& button);

private:
    QListWidget& available_;
    TDragListBox& selected_;
    QAbstractButton& add_;
    QAbstractButton& remove_;
};

/// A picker of the fields of an entry, for report columns, mail merge and the transfers. Each item shows a
/// field's name.
class TFieldPicker : public TDualListPicker {
    Q_OBJECT

public:
    using TDualListPicker::TDualListPicker;

    /// The chosen fields in their order. Items whose text names no field are left out.
    virtual FieldList GetSelected() const;

    /// Shows the fields of the list, in its order, as chosen.
    virtual void SetSelected(const FieldList& fields);

    /// Offers the fields of an entry of the type, in field order, except those that are chosen.
    virtual void FillAvailable(const FieldList& chosen, EntryType type);
};

}  // namespace qv
