#pragma once

#include "widgets/HelpDialog.h"

#ifndef Q_MOC_RUN
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/whocat/DefaultSearchWatch.h"
#include "search/whocat/DescriptionReader.h"
#include "search/whocat/TypeAhead.h"
#include "search/whocat/WhoCatSelection.h"
#endif

#include <memory>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qv {

class TDatabaseSession;
class TWhoCatListBox;

/// How much of the dialog's lists is selected; the buttons follow it.
enum class WhoCatButtonState { None = 0, One = 1, Several = 2, All = 3 };

/// What sets one assignee or category dialog apart from the others, as far as the base is concerned.
struct WhoCatDialogParts {
    QString showSelectionText;  ///< the caption of the button that lists everything selected
    WhoCatListOptions personal;
    WhoCatListOptions shared;
};

/// The base of every assignee and category dialog: a personal list and a shared list side by side
/// ("&Personal", "&Shared"), "&All" and "&None" for both, a button that shows all that is selected in one
/// list, and a line with the description of the item at the caret. Typing the start of a name goes to it
/// (TTypeAhead).
///
/// A derived dialog binds the lists in its constructor (BindLists), adds its own buttons to ActionRow() or
/// SideColumn(), and does its own set-up in SetupDialog. Before the dialog is first shown, Prepare shows a
/// list only when both its kinds are bound (one list alone takes the whole width), fills the lists, runs
/// SetupDialog and brings the buttons up to date. A click on any button outside the row of OK, Cancel and
/// Help gives the focus back to the list that had it.
///
/// When the member's default search was changed while the dialog was open, closing it brings the member's
/// default results up to date and has every view compute its search again.
class TWhoCatDialog : public THelpDialog {
    Q_OBJECT

public:
    TWhoCatDialog(TDatabaseSession& session, const QString& title, HelpContext help, QWidget* parent,
                  bool readOnly, const WhoCatDialogParts& parts,
                  StandardButtons buttons = THelpDialog::kOkCancelHelp);
    ~TWhoCatDialog() override;

    /// Once; a second call does nothing. Showing the dialog calls it.
    void Prepare();

    /// Puts the state of All and None in line with the lists (see the EnterState operations), and with
    /// `withDescription` shows the description of the focused list's caret item.
    void UpdateButtons(bool withDescription);

    TWhoCatListBox& PersonalList() const { return *personal_; }
    TWhoCatListBox& SharedList() const { return *shared_; }

    /// The list that last had the focus; null before either had it.
    TWhoCatListBox* FocusedList() const { return focused_; }

    bool IsReadOnly() const { return readOnly_; }
    WhoCatButtonState ButtonState() const { return state_; }

    /// Whether a row was selected in either list since the dialog opened.
    bool SelectionChangedByUser() const { return selectionChanged_; }

    /// The member's default search as it was when the dialog was built.
    const TDefaultSearchWatch& DefaultSearchAtStart() const { return *watch_; }

    TDatabaseSession& Session() const { return session_; }

    /// Runs Current Selection over both lists, then updates the buttons.
    void ShowCurrentSelection();

    /// After the lists were changed: fills the shown lists afresh, with nothing selected, reads descriptions
    /// afresh and updates the buttons.
    void RefillLists();

protected:
    /// Binds each list to its two sections of the selection. A list that is not wanted stays unbound, and
    /// is hidden.
    void BindLists(WhoCatKindMask whoCatClass, const WhoCatSelection& selection, bool withPersonal,
                   bool withShared);

    /// The dialog's caption and its own set-up, after the lists were filled.
    virtual void SetupDialog() = 0;

    /// OK, All and None are disabled.
    virtual void DisableForReadOnly();

    // Called when the state changes. The base enables both All and None, except that with everything
    // selected All is disabled, and with nothing selected None is; the focus goes from the disabled button to
    // the other. EnterState1 runs as well as EnterState3 when the one row there is is selected.
    virtual void EnterState3();  ///< every row is selected
    virtual void EnterState1();  ///< exactly one
    virtual void EnterState2();  ///< several
    virtual void EnterState0();  ///< none

    /// After the state operations of a new state have run: what a derived dialog keeps in line with the
    /// selection, whichever the state.
    virtual void StateEntered() {}

    /// What the show-selection button does: ShowCurrentSelection.
    virtual void ShowSelectionClicked();

    QHBoxLayout* ActionRow() const { return actionRow_; }
    QVBoxLayout* SideColumn() const { return sideColumn_; }
    QPushButton* AllButton() const { return all_; }
    QPushButton* NoneButton() const { return none_; }
    QPushButton* ShowSelectionButton() const { return showSelection_; }
    QPushButton* OkButton() const;
    QLabel* DescriptionLine() const { return description_; }
    QLabel* PersonalLabel() const { return personalLabel_; }
    QLabel* SharedLabel() const { return sharedLabel_; }

    /// The lists that are shown, in the dialog's order.
    std::vector<TWhoCatListBox*> ShownLists() const;

    void ReturnFocus();
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyLayoutRule();
    void ListFocused(TWhoCatListBox* list);
    void TypeAheadChar(char typed);
    void EnterState(WhoCatButtonState state, bool exactlyOne);

    TDatabaseSession& session_;
    bool readOnly_;
    bool prepared_ = false;
    bool selectionChanged_ = false;
    WhoCatButtonState state_ = WhoCatButtonState::None;
    bool stateKnown_ = false;
    TWhoCatListBox* personal_;
    TWhoCatListBox* shared_;
    TWhoCatListBox* focused_ = nullptr;
    QLabel* personalLabel_;
    QLabel* sharedLabel_;
    QPushButton* all_;
    QPushButton* none_;
    QPushButton* showSelection_;
    QLabel* description_;
    QGridLayout* lists_;
    QHBoxLayout* actionRow_;
    QVBoxLayout* sideColumn_;
    std::unique_ptr<TDescriptionReader> reader_;
    std::unique_ptr<TTypeAhead> typeAhead_;
    std::unique_ptr<TDefaultSearchWatch> watch_;
};

}  // namespace qv
