#pragma once

#include "shell/bars/ButtonBar.h"
#include "widgets/HelpDialog.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace qv {

/// The two lists with which a layout is chosen: the buttons that are available, and those that the bar
/// includes, in order. The gap is always available, since it may be included many times. The included list
/// is put in order by dragging, or with Move Up and Move Down. A page of its own in the Preferences, and the
/// body of the customise dialog.
class TButtonBarSetup : public QWidget {
    Q_OBJECT

public:
    explicit TButtonBarSetup(QWidget* parent = nullptr);

    void Fill(const ButtonBarLayout& layout);
    ButtonBarLayout Layout() const;

    QListWidget* AvailableList() const { return available_; }
    QListWidget* IncludedList() const { return included_; }

private:
    void Add();
    void Remove();
    void Move(int by);
    void UpdateButtons();

    QListWidget* available_;
    QListWidget* included_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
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
