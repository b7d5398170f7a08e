#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under this one, and needs only the classes.
#ifndef Q_MOC_RUN
#include "editing/recurrence/RecurrenceForm.h"
#endif

#include <memory>
#include <optional>

namespace qv {

/// "Recurring Information": how an entry repeats and, for dated entry types, from when to when. The
/// interval's panels change when the focus leaves the interval list, so that moving through the list with
/// the keyboard does not rebuild them at every step. The pattern is written only by OK.
class TRecurrenceDialog : public THelpDialog {
    Q_OBJECT

public:
    TRecurrenceDialog(const RecurrenceEdit& edit, QWidget* parent);
    ~TRecurrenceDialog() override;

    /// The series as OK left it; before OK, as the date fields have it so far.
    const RecurrenceInfo& Result() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Widgets;

    void ShowIntervalPanels(RecurrenceInterval interval);
    void FocusPanel(RecurrenceInterval interval);
    void ShowFields(const RecurrenceFields& fields);
    RecurrenceFields ReadFields() const;
    bool LeaveRangeField(bool isEnd);
    void PickRangeDate(bool isEnd);

    std::unique_ptr<RecurrenceEdit> edit_;
    RecurrenceInterval current_ = RecurrenceInterval::Daily;
    std::unique_ptr<Widgets> widgets_;
};

/// Runs the dialog for a series. Nothing when it was cancelled; the caller's own copy is then as it was.
std::optional<RecurrenceInfo> EditRecurrence(const RecurrenceEdit& edit, QWidget* parent);

}  // namespace qv
