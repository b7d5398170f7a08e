#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/PackedDate.h"
#endif

#include <memory>

namespace qv {

class TDateEdit;
class TDurationEdit;
class TEntry;
class TStopWatchForm;
class TTimeEdit;

inline constexpr HelpContext kStopWatchHelp{110};

/// "StopWatch": when a task's stopwatch started and how long it has run, to be corrected, and its OK button
/// starts or stops it ("Start" for a stopwatch that is stopped or never ran, "Stop" for a running one). A
/// field is checked when the focus leaves it for another field of the dialog, and again at OK, which then
/// writes the stopwatch into the entry; the entry dialog saves it. Cancel leaves the entry alone.
///
/// The dialog reads the clock at every step: a running stopwatch runs on while it is open.
class TStopWatchDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `defaultDate` is where the calendar opens for a stopwatch without a start: the active view's day,
    /// else today. An entry that may only be looked at is shown, and OK closes without storing anything.
    TStopWatchDialog(TEntry& entry, bool multipleModify, bool mayModify, PackedDateTime defaultDate,
                     QWidget* parent);
    ~TStopWatchDialog() override;

    const TStopWatchForm& Form() const { return *form_; }
    /// Whether OK wrote into the entry.
    bool Stored() const { return stored_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFields(QWidget* checked);
    void PickDate();
    void PickTime();
    void FieldLeft(QWidget* field);
    bool CheckField(QWidget* field, bool atOk);

    TEntry& entry_;
    bool mayModify_;
    PackedDateTime defaultDate_;
    std::unique_ptr<TStopWatchForm> form_;
    TDateEdit* date_;
    TTimeEdit* time_;
    TDurationEdit* elapsed_;
    bool validating_ = false;
    bool setUp_ = false;
    bool stored_ = false;
};

}  // namespace qv
