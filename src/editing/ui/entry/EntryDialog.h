#pragma once

#include "widgets/HelpDialog.h"

#include <memory>

class QAbstractButton;
class QWidget;

namespace qv {

class TEntry;
class TAnsiEdit;
class TEntryForm;
class TFormPrompts;
struct OpenedEntry;

/// The one dialog of all five entry types, of the Phone Dialer form of an address and of Multiple Modify.
/// The entry's type decides which fields it shows; every form has the same order: the date area, the times,
/// the alarm and its notice, the fields of the type, the text, and the buttons of the sub-dialogs.
///
/// A field is checked and reformatted when the focus leaves it for another field of the dialog, not when it
/// goes to OK or Cancel or leaves the dialog; OK checks every field again in the same order and stays open on
/// the first one that is refused. OK then saves the entry (see TEntryForm::Save). A read-only entry's OK
/// closes without storing anything.
///
/// A new message with no text asks for its subject as soon as the dialog is on the screen; the text then
/// starts with it.
///
/// The sub-dialogs (assignees, categories, addressees, rights, follow-up, stopwatch, dial codes and dialling)
/// change the entry only when they end with OK. Each has a file of its own beside this one.
class TEntryDialog : public THelpDialog {
    Q_OBJECT

public:
    /// The entry and the opening stay the caller's.
    TEntryDialog(TEntry& entry, OpenedEntry& opened, QWidget* parent);
    ~TEntryDialog() override;

    /// Whether the save after OK succeeded; false after Cancel or a read-only view.
    bool Saved() const { return saved_; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Widgets;
    enum class Area { Single, Recurring, MultiDay };

    void Build();
    void BuildDateArea();
    void BuildAddress();
    void BuildDialer();
    void BuildButtons();
    void ShowSummaries();
    void ZoomText();
    void Fill();
    void ShowDateArea(Area area);
    void AreaClicked(Area area);
    void PickDate(QWidget* field);
    void PickTime(QWidget* field);
    void FieldLeft(QWidget* field);
    bool CheckField(QWidget* field, bool atOk);
    void LimitPartner(TAnsiEdit* field);
    bool Validate();
    void TextAccepted(int key);
    void LogCall();
    void AskSubject();

    // EntryPeople.cpp
    void ChooseAssignees();
    void ChooseCategories();
    void ChooseAddressees();
    void ChooseRights();
    void ChooseWhoCat(bool assignees);
    // EntryFollowUp.cpp
    void EditFollowUp();
    void EditStopWatch();
    // EntryDialer.cpp
    void EditDialCodes();
    void Dial();
    void ShowLastNumber();

    TEntry& entry_;
    OpenedEntry& opened_;
    std::unique_ptr<TFormPrompts> prompts_;
    std::unique_ptr<TEntryForm> form_;
    std::unique_ptr<Widgets> w_;
    bool validating_ = false;
    bool saved_ = false;
    bool setUp_ = false;
    bool askSubject_ = false;  // a new message asks for its subject once it is on the screen
};

}  // namespace qv
