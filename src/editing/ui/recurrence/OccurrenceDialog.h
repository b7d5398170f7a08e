#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "editing/recurrence/OccurrenceChoice.h"
#endif

#include <memory>
#include <optional>

namespace qv {

/// "Which occurrence of" an entry a change or a deletion is meant for: one occurrence (whose date the user
/// may change), the whole series, or, when deleting, every selected recurring entry. OK refuses a date on
/// which the series does not occur.
class TRecurringChoiceDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `severalSelected` enables the choice of all selected recurring entries when deleting.
    TRecurringChoiceDialog(const TEntry& series, PackedDateTime proposed, OccurrenceQuestion question,
                           bool severalSelected, QWidget* parent);
    ~TRecurringChoiceDialog() override;

    /// After OK.
    const OccurrenceChoice& Choice() const;

    void accept() override;

private:
    struct Widgets;

    void ScopeChanged();

    const TEntry& series_;
    OccurrenceQuestion question_;
    std::unique_ptr<OccurrenceChoice> choice_;
    std::unique_ptr<Widgets> widgets_;
};

/// Runs the question modally. Nothing when it was cancelled.
std::optional<OccurrenceChoice> AskWhichOccurrence(const TEntry& series, PackedDateTime proposed,
                                                   OccurrenceQuestion question, bool severalSelected,
                                                   QWidget* parent);

/// The question of an edit, carried out on the entry (see ApplyEditChoice).
EditChoice AskRecurringOccurrence(TEntry& entry, PackedDateTime proposed, QWidget* parent);

}  // namespace qv
