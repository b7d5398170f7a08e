#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class TDateEdit;
class TEntry;
class TFollowUpForm;
class TFormPrompts;
class TTimeEdit;

inline constexpr HelpContext kFollowUpHelp{105};

/// "Follow-Up": the day on which to come back to an address or a note, or the series of such days, with an
/// alarm and an advance notice. A field is checked when the focus leaves it for another field of the
/// dialog, and all of them again at OK; OK then writes them into the entry, which the entry dialog saves.
/// Until then the dialog works on copies: Cancel, or an OK that a field refuses, leaves the entry as it was,
/// series included.
class TFollowUpDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `recurring` is how the entry dialog sees the entry; `viewDate` the active view's day, else today. An
    /// entry that may only be looked at is shown, and OK closes without storing anything.
    TFollowUpDialog(TEntry& entry, bool recurring, bool multipleModify, bool mayModify,
                    PackedDateTime viewDate, QWidget* parent);
    ~TFollowUpDialog() override;

    /// What the dialog settled; after OK, what it wrote into the entry.
    const TFollowUpForm& Form() const { return *form_; }
    /// Whether OK wrote into the entry.
    bool Stored() const { return stored_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void ShowArea(bool recurring);
    void DateClicked();
    void RecurringClicked();
    void PickDate();
    void PickAlarm();
    void FieldLeft(QWidget* field);
    void CheckField(QWidget* field);

    TEntry& entry_;
    bool mayModify_;
    std::unique_ptr<TFormPrompts> prompts_;
    std::unique_ptr<TFollowUpForm> form_;
    QRadioButton* single_;
    QPushButton* recurring_;
    TDateEdit* date_;
    QWidget* datePicker_;
    QLabel* recurrence_;
    TTimeEdit* alarm_;
    QComboBox* notice_;
    bool validating_ = false;
    bool setUp_ = false;
    bool stored_ = false;
};

}  // namespace qv
