/*
 * Shows a stopwatch's start date, start time and elapsed time as three text fields that can be
 * corrected while it runs. A TStopWatchForm judges what is typed and holds the values, and the
 * fields are filled from it. Leaving a field leads through eventFilter and FieldLeft to
 * CheckField; accept sends all three fields through the same check and only then writes the result
 * into the entry's header. Times depend on the present, so the clock is read anew for a check, a
 * refill or the final result.
 */
#include "editing/ui/stopwatch/StopWatchDialog.h"

#include "editing/stopwatch/StopWatchForm.h"
#include "entries/Entry.h"
#include "entries/Now.h"
#include "widgets/FieldText.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/time/TimeControl.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qv {
namespace {

/// The stopwatch counts by the clock, and keeps the program's idea of the present up with it.
PackedDateTime ReadNow()
{
    gNow = GetPackedNow();
    return gNow;
}

QHBoxLayout* FieldRow(QWidget* field, QWidget* picker)
{
    // The stretch takes the spare width, so the field and its button stay together at the left.
    // The row has no parent yet; the form layout it is added to takes it over.
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    if (picker != nullptr)
        row->addWidget(picker);
    row->addStretch();
    return row;
}

}  // namespace

TStopWatchDialog::TStopWatchDialog(TEntry& entry, bool multipleModify, bool mayModify,
                                   PackedDateTime defaultDate, QWidget* parent)
    : THelpDialog(QStringLiteral("StopWatch"), kStopWatchHelp, parent), entry_(entry), mayModify_(mayModify),
      defaultDate_(defaultDate),
      form_(std::make_unique<TStopWatchForm>(entry.Header(), multipleModify, ReadNow()))
{
    setObjectName(QStringLiteral("stopWatch"));
    QFormLayout* fields = AddForm();
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    // The button is made before its field because the field's constructor takes it.
    auto* datePicker = Named(MakePickerButton(FieldKind::Date, this), "datePicker");
    date_ = Named(new TDateEdit(this, datePicker), "startDate");
    auto* dateLabel = new QLabel(QStringLiteral("Start &Date"), this);
    dateLabel->setBuddy(date_);
    fields->addRow(dateLabel, FieldRow(date_, datePicker));
    connect(date_, &TFieldEdit::pickerRequested, this, &TStopWatchDialog::PickDate);

    auto* timePicker = Named(MakePickerButton(FieldKind::Time, this), "timePicker");
    time_ = Named(new TTimeEdit(this, timePicker), "startTime");
    auto* timeLabel = new QLabel(QStringLiteral("Start &Time"), this);
    timeLabel->setBuddy(time_);
    fields->addRow(timeLabel, FieldRow(time_, timePicker));
    connect(time_, &TFieldEdit::pickerRequested, this, &TStopWatchDialog::PickTime);

    elapsed_ = Named(new TDurationEdit(this), "elapsed");
    auto* elapsedLabel = new QLabel(QStringLiteral("&Elapsed Time"), this);
    elapsedLabel->setBuddy(elapsed_);
    fields->addRow(elapsedLabel, FieldRow(elapsed_, nullptr));
    // The three line up on the date's width.
    const int width = date_->sizeHint().width();
    time_->setMinimumWidth(width);
    elapsed_->setMinimumWidth(width);

    date_->setText(FromAnsi(form_->StartDateText()));
    time_->setText(FromAnsi(form_->StartTimeText()));
    elapsed_->setText(FromAnsi(form_->ElapsedText(ReadNow())));
    // OK starts or stops the stopwatch; in Multiple Modify it only takes the corrections.
    if (!multipleModify) {
        ButtonBox()
            ->button(QDialogButtonBox::Ok)
            ->setText(form_->Action() == StopwatchAction::Stop ? QStringLiteral("&Stop")
                                                               : QStringLiteral("&Start"));
    }
    if (!mayModify_) {
        // The three fields are of different classes, and a braced list in a loop needs one element
        // type, hence the casts.
        for (QLineEdit* edit : {static_cast<QLineEdit*>(date_), static_cast<QLineEdit*>(time_),
                                static_cast<QLineEdit*>(elapsed_)})
            edit->setReadOnly(true);
    }
    for (QWidget* field :
         {static_cast<QWidget*>(date_), static_cast<QWidget*>(time_), static_cast<QWidget*>(elapsed_)})
        field->installEventFilter(this);
    date_->setFocus();
    // Set last, so that no focus change during the building counts as leaving a field.
    setUp_ = true;
}

TStopWatchDialog::~TStopWatchDialog()
{
    // The child widgets are deleted by the QWidget base class, after form_ is gone. Clearing the
    // flag and taking the filter off keeps their last focus events from reaching a check that
    // needs the form. Removing a filter from a child that has none does nothing.
    setUp_ = false;
    for (QObject* child : findChildren<QObject*>())
        child->removeEventFilter(this);
}

// Refills the fields from the form after a check. The checked field is skipped because it already
// has its text from CheckField.
void TStopWatchDialog::ShowFields(QWidget* checked)
{
    if (checked != date_)
        date_->setText(FromAnsi(form_->StartDateText()));
    if (checked != time_)
        time_->setText(FromAnsi(form_->StartTimeText()));
    // An elapsed time that is being typed stays until its own check.
    if (checked != elapsed_ && TypedText(elapsed_) == form_->ShownElapsed())
        elapsed_->setText(FromAnsi(form_->ElapsedText(ReadNow())));
}

void TStopWatchDialog::PickDate()
{
    const PackedDateTime start = form_->Start();
    // Year 0 means that there is no start yet, and the calendar then opens at defaultDate_.
    TDateSelectionDialog picker((start.Year() != 0 ? start : defaultDate_).DateOnly(), ScreenRectOf(*date_),
                                this);
    // The date chosen is read by the field's next check, as if typed.
    if (picker.Run())
        date_->SetDate(picker.Date());
    date_->setFocus();
}

void TStopWatchDialog::PickTime()
{
    // What was typed is checked first, so that the picker opens at that time. If it is refused, no
    // picker opens and CheckField has already arranged the way back to the field.
    if (!CheckField(time_, false))
        return;
    TTimePickerDialog picker(form_->ShownMinute(ReadNow()), ScreenRectOf(*time_), this);
    if (picker.Run() && mayModify_) {
        // Unlike a picked date, a picked time goes straight into the form. ShowFields skips the
        // field it is given, so the time's own text is set separately.
        form_->PickStartTime(picker.Minutes(), ReadNow());
        time_->setText(FromAnsi(form_->StartTimeText()));
        ShowFields(time_);
    }
    time_->setFocus();
}

bool TStopWatchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (setUp_ && event->type() == QEvent::FocusOut)
        FieldLeft(static_cast<QWidget*>(watched));
    // The focus change is only observed here; the base class decides whether the event goes on to
    // the field.
    return THelpDialog::eventFilter(watched, event);
}

void TStopWatchDialog::FieldLeft(QWidget* field)
{
    // Leaving for OK or Cancel, or out of the dialog, checks nothing: OK checks everything anyway.
    if (validating_ || !mayModify_ || !FocusMovedToField())
        return;
    CheckField(field, false);
}

// Has the form judge one field and returns whether it was accepted. One clock reading serves the
// whole check, and a widget that is neither the date nor the time is taken as the elapsed time.
bool TStopWatchDialog::CheckField(QWidget* field, bool atOk)
{
    const PackedDateTime now = ReadNow();
    auto* edit = static_cast<QLineEdit*>(field);
    const std::string typed = TypedText(edit);
    const FieldView view = field == date_   ? form_->CheckStartDate(typed, atOk, now)
                           : field == time_ ? form_->CheckStartTime(typed, now)
                                            : form_->CheckElapsed(typed, now);
    // The form's text is put back even when the entry was refused.
    ShowText(edit, view.text);
    if (view.ok) {
        // At OK the other fields may hold typed text that has not been checked. If a new time is
        // typed and OK follows at once, refilling after the date's check would replace it with the
        // form's old time.
        if (!atOk)
            ShowFields(field);
        return true;
    }
    // The focus goes back into the field, once the change of focus under way has ended.
    const QString message = view.error ? FromAnsi(*view.error) : QString();
    // Captured by value, since the timer runs this after CheckField has returned. Given the dialog
    // as context, the timer drops the call if the dialog is destroyed first.
    const auto refuse = [this, field, message] {
        if (message.isEmpty())
            Refuse(field);
        else
            Refuse(field, message);
    };
    if (atOk)
        refuse();
    else
        QTimer::singleShot(0, this, refuse);
    return false;
}

void TStopWatchDialog::accept()
{
    // An entry that may only be looked at closes as it came.
    if (!mayModify_)
        return THelpDialog::accept();
    // A focus change during these checks would otherwise come back through FieldLeft and start
    // another check inside this one.
    validating_ = true;
    // The first refused field ends the chain, so at most one refusal is raised for each OK.
    const bool valid = CheckField(date_, true) && CheckField(time_, true) && CheckField(elapsed_, true);
    validating_ = false;
    if (!valid)
        return;
    // The clock is read once more here, so the result counts up to the moment of OK and not to the
    // last check.
    form_->Result(ReadNow()).WriteTo(entry_.Header());
    stored_ = true;
    THelpDialog::accept();
}

}  // namespace qv
