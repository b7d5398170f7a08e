#pragma once

#include "shell/bars/ButtonBar.h"
#include "widgets/HelpDialog.h"
#include "widgets/lists/DragListBox.h"
#include "widgets/lists/DualListPicker.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace qv {

/// A list of button kinds, each item shown with the button's picture and name and carrying its kind. The
/// gap has no picture; its name stands in line with the others. Items are put in order by dragging them.
class TButtonListBox : public TDragListBox {
    Q_OBJECT

public:
    explicit TButtonListBox(QWidget* parent = nullptr);

    /// At the end. 0, or -1 when the kind is not a kind.
    int AddKind(ButtonKind kind);

    /// 0, or -1 when there is no such item.
    int DeleteItem(int index);

    /// The kind of the item, or -1 when there is no such item.
    ButtonKind GetKind(int index) const;

    QSize sizeHint() const override;
};

/// Add and Remove as the button lists want them: the gap may be included any number of times, so adding it
/// leaves it available, and removing it gives nothing back; no more than the bar's slots are included.
class TButtonBarPicker : public TDualListPicker {
    Q_OBJECT

public:
    TButtonBarPicker(TButtonListBox& available, TButtonListBox& included, QAbstractButton& add,
                     QAbstractButton& remove);

    void Add() override;
    void Remove() override;

private:
    TButtonListBox& available_;
    TButtonListBox& included_;
};

/// The two lists with which a layout is chosen: the buttons that are available, and those that the bar
/// includes, in order. The gap is always available, since it may be included many times. The included list
/// is put in order by dragging an item (or Ctrl+Up and Ctrl+Down), or with Move Up and Move Down. A page of
/// its own in the Preferences, and the body of the customise dialog.
class TButtonBarSetup : public QWidget {
    Q_OBJECT

public:
    explicit TButtonBarSetup(QWidget* parent = nullptr);
    ~TButtonBarSetup() override;

    void Fill(const ButtonBarLayout& layout);
    ButtonBarLayout Layout() const;

    TButtonListBox* AvailableList() const { return available_; }
    TButtonListBox* IncludedList() const { return included_; }

private:
    void Move(int by);
    void UpdateMoveButtons();

    TButtonListBox* available_;
    TButtonListBox* included_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    std::unique_ptr<TButtonBarPicker> picker_;
};

/// The customise dialog of the button bar's context menu.
class TButtonBarDialog : public THelpDialog {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{18051};

    TButtonBarDialog(const ButtonBarLayout& layout, QWidget* parent);

    ButtonBarLayout Layout() const { return setup_->Layout(); }

private:
    TButtonBarSetup* setup_;
};

}  // namespace qv
