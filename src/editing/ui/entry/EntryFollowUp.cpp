#include "editing/entry/EntryOpening.h"
#include "editing/followup/FollowUpForm.h"
#include "editing/stopwatch/StopWatchForm.h"
#include "editing/ui/entry/EntryDialog.h"
#include "editing/ui/entry/EntryDialogParts.h"
#include "editing/ui/followup/FollowUpDialog.h"
#include "editing/ui/stopwatch/StopWatchDialog.h"
#include "entries/format/RecurrenceText.h"
#include "widgets/fields/DateFields.h"

#include <QPushButton>
#include <QRadioButton>

// The follow-up of a note or an address, and the stopwatch of a task.

namespace qv {

using namespace entry_dialog;

void TEntryDialog::EditFollowUp()
{
    TFollowUpDialog dialog(entry_, form_->Recurring(), opened_.multipleModify, opened_.mayModify,
                           form_->ViewDate(), this);
    if (!dialog.Run() || !dialog.Stored())
        return;
    const TFollowUpForm& followUp = dialog.Form();
    form_->MarkChanged(followUp.Changes());
    if (opened_.multipleModify) {
        // A field left at "Unchanged" this time keeps the step that an earlier visit gave it.
        RelativeChanges steps = form_->Relative();
        const RelativeChanges& typed = followUp.Relative();
        if (followUp.Changes().Has(ChangedDate))
            steps.date = typed.date;
        if (followUp.Changes().Has(ChangedAlarm)) {
            steps.alarm = typed.alarm;
            steps.alarmShift = typed.alarmShift;
        }
        form_->TakeFollowUpSteps(steps);
        const bool changed = form_->HasMarked(ChangedDate) || form_->HasMarked(ChangedAlarm) ||
                             form_->HasMarked(ChangedAdvance);
        w_->followUp->setText(changed ? QStringLiteral("Changed") : QStringLiteral("Unchanged"));
        return;
    }
    if (TakeRecurringMark(entry_.Header().mainDate)) {
        // A series kept from before keeps its first day; one chosen now starts on the view's.
        if (!form_->Recurring() || followUp.RecurrenceChosen())
            form_->AcceptRecurrence(entry_.buffers.recurrence);
        w_->followUp->setText(Text(FormatRecurrence(entry_.buffers.recurrence.pattern)));
    } else {
        if (form_->Recurring())
            form_->ChooseSingleDate();
        w_->followUp->setText(Text(form_->DateText()));
    }
}

void TEntryDialog::EditStopWatch()
{
    const bool finished = form_->EditsFinishDate();
    TStopWatchDialog dialog(entry_, opened_.multipleModify, opened_.mayModify, form_->ViewDate(), this);
    if (!dialog.Run() || !dialog.Stored())
        return;
    form_->MarkChanged(dialog.Form().Changes());
    if (opened_.multipleModify) {
        // A template's stopwatch neither runs nor stops: the selected tasks take only the start typed.
        w_->stopwatch->setText(form_->HasMarked(ChangedTimerStart) ? QStringLiteral("Changed")
                                                                   : QStringLiteral("Unchanged"));
        return;
    }
    w_->stopwatch->setText(Stopwatch::Of(entry_.Header()).Runs() ? QStringLiteral("Active")
                                                                 : QStringLiteral("Inactive"));
    if (finished && !form_->EditsFinishDate()) {
        // A cleared start reopened the task: the date field edits its due date again.
        w_->single->setText(QStringLiteral("&Date"));
        w_->recurring->setEnabled(!opened_.multipleModify);
        ShowText(w_->date, form_->DateText());
    }
}

}  // namespace qv
