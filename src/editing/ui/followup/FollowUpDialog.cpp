#include "editing/ui/followup/FollowUpDialog.h"

#include "editing/entry/MessagePrompts.h"
#include "editing/followup/FollowUpForm.h"
#include "editing/ui/recurrence/RecurrenceDialog.h"
#include "entries/Now.h"
#include "widgets/FieldText.h"
#include "widgets/QtText.h"
#include "widgets/calendar/DateSelection.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldPicker.h"
#include "widgets/pictures/BitmapButton.h"
#include "widgets/time/TimeControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

TFollowUpDialog::TFollowUpDialog(TEntry& entry, bool recurring, bool multipleModify, bool mayModify,
                                 PackedDateTime viewDate, QWidget* parent)
    : THelpDialog(QStringLiteral("Follow-Up"), kFollowUpHelp, parent), entry_(entry), mayModify_(mayModify),
      prompts_(std::make_unique<TMessagePrompts>()),
      form_(std::make_unique<TFollowUpForm>(entry, recurring, multipleModify, viewDate, *prompts_))
{
    setObjectName(QStringLiteral("followUp"));

    // As in the entry dialog: a series is chosen in a dialog of its own, so its button is a push button
    // beside the radio, and Cancel there leaves the area as it was.
    auto* choices = new QHBoxLayout;
    single_ = Named(new QRadioButton(QStringLiteral("&Date"), this), "single");
    recurring_ = Named(new QPushButton(QStringLiteral("&Recurring..."), this), "recurring");
    recurring_->setAutoDefault(false);
    choices->addWidget(single_);
    choices->addWidget(recurring_);
    choices->addStretch();
    Body()->addLayout(choices);
    connect(single_, &QRadioButton::clicked, this, &TFollowUpDialog::DateClicked);
    connect(recurring_, &QPushButton::clicked, this, &TFollowUpDialog::RecurringClicked);

    QFormLayout* fields = AddForm();
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* datePicker = Named(MakePickerButton(FieldKind::Date, this), "datePicker");
    datePicker_ = datePicker;
    date_ = Named(new TDateEdit(this, datePicker), "date");
    recurrence_ = Named(new QLabel(this), "recurrenceText");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date_);
    dateRow->addWidget(datePicker_);
    dateRow->addWidget(recurrence_, 1);
    auto* dateLabel = new QLabel(QStringLiteral("Da&y"), this);
    dateLabel->setBuddy(date_);
    fields->addRow(dateLabel, dateRow);
    connect(date_, &TFieldEdit::pickerRequested, this, &TFollowUpDialog::PickDate);

    auto* alarmPicker = Named(MakePickerButton(FieldKind::Time, this), "alarmPicker");
    alarm_ = Named(new TTimeEdit(this, alarmPicker), "alarm");
    auto* alarmRow = new QHBoxLayout;
    alarmRow->addWidget(alarm_);
    alarmRow->addWidget(alarmPicker);
    alarmRow->addStretch();
    auto* alarmLabel = new QLabel(QStringLiteral("Pop-&Up Alarm"), this);
    alarmLabel->setBuddy(alarm_);
    fields->addRow(alarmLabel, alarmRow);
    connect(alarm_, &TFieldEdit::pickerRequested, this, &TFollowUpDialog::PickAlarm);

    notice_ = Named(new QComboBox(this), "notice");
    notice_->setEditable(true);
    notice_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& choice : NoticeChoices())
        notice_->addItem(FromAnsi(choice));
    auto* noticeLabel = new QLabel(QStringLiteral("Advance N&otice"), this);
    noticeLabel->setBuddy(notice_);
    fields->addRow(noticeLabel, notice_);
    // The three fields line up on one width, wide enough for the date and for "Unchanged" in the list.
    const int width = std::max(date_->sizeHint().width(), notice_->sizeHint().width());
    for (QWidget* field :
         {static_cast<QWidget*>(date_), static_cast<QWidget*>(alarm_), static_cast<QWidget*>(notice_)})
        field->setMinimumWidth(width);

    for (QWidget* field :
         {static_cast<QWidget*>(date_), static_cast<QWidget*>(alarm_), static_cast<QWidget*>(notice_)})
        field->installEventFilter(this);
    Fill();
    setUp_ = true;
}

TFollowUpDialog::~TFollowUpDialog()
{
    // The fields lose the focus as they go, after the form.
    setUp_ = false;
    for (QObject* child : findChildren<QObject*>())
        child->removeEventFilter(this);
}

void TFollowUpDialog::Fill()
{
    ShowText(date_, form_->DateText());
    ShowText(alarm_, form_->AlarmText());
    ShowText(notice_, form_->NoticeText());
    ShowArea(form_->Recurring());
    // A series is one entry's: Multiple Modify gives the same day, or the same step, to every entry.
    recurring_->setEnabled(!form_->MultipleModify());
    if (!mayModify_) {
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            edit->setReadOnly(true);
        single_->setEnabled(false);
    }
    (form_->Recurring() ? static_cast<QWidget*>(recurring_) : date_)->setFocus();
}

void TFollowUpDialog::ShowArea(bool recurring)
{
    // A series checks no radio.
    single_->setAutoExclusive(false);
    single_->setChecked(!recurring);
    single_->setAutoExclusive(true);
    date_->setVisible(!recurring);
    datePicker_->setVisible(!recurring);
    recurrence_->setVisible(recurring);
    recurrence_->setText(FromAnsi(form_->RecurrenceText()));
}

void TFollowUpDialog::DateClicked()
{
    form_->ChooseDate();
    ShowArea(false);
    date_->setFocus();
}

void TFollowUpDialog::RecurringClicked()
{
    const auto result = EditRecurrence(form_->RecurrenceToEdit(), this);
    // An entry that may only be looked at shows its series there, and keeps it whatever was chosen.
    if (result && result->first.Year() != 0 && mayModify_)
        form_->AcceptRecurrence(*result);
    ShowArea(form_->Recurring());
    (form_->Recurring() ? static_cast<QWidget*>(recurring_) : date_)->setFocus();
}

void TFollowUpDialog::PickDate()
{
    TDateSelectionDialog picker(form_->PickerDate(), ScreenRectOf(*date_), this);
    if (picker.Run())
        date_->SetDate(picker.Date());
    date_->setFocus();
}

void TFollowUpDialog::PickAlarm()
{
    CheckField(alarm_);
    const int shown = form_->Alarm().Minute();
    TTimePickerDialog picker(shown <= kEndOfDay ? shown : gNow.Minute(), ScreenRectOf(*alarm_), this);
    if (picker.Run()) {
        alarm_->SetTime(picker.Minutes());
        CheckField(alarm_);
    }
    alarm_->setFocus();
}

bool TFollowUpDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (setUp_ && event->type() == QEvent::FocusOut)
        FieldLeft(static_cast<QWidget*>(watched));
    return THelpDialog::eventFilter(watched, event);
}

void TFollowUpDialog::FieldLeft(QWidget* field)
{
    // Leaving for OK or Cancel, or out of the dialog, checks nothing: OK checks everything anyway.
    if (validating_ || !mayModify_ || !FocusMovedToField())
        return;
    CheckField(field);
}

void TFollowUpDialog::CheckField(QWidget* field)
{
    const std::string typed = TypedText(field);
    const FieldView view = field == date_    ? form_->CheckDate(typed)
                           : field == alarm_ ? form_->CheckAlarm(typed)
                                             : form_->CheckNotice(typed);
    ShowText(field, view.text);
    if (!view.ok)
        return;
    // A day cleared takes the alarm and the notice along; an alarm or a notice without a day brings one.
    if (field == date_ && !form_->MultipleModify()) {
        ShowText(alarm_, form_->AlarmText());
        ShowText(notice_, form_->NoticeText());
    } else if (field != date_ && !form_->Recurring() && !form_->MultipleModify()) {
        ShowText(date_, form_->DateText());
    }
}

void TFollowUpDialog::accept()
{
    // An entry that may only be looked at closes as it came.
    if (!mayModify_)
        return THelpDialog::accept();
    validating_ = true;
    const auto refusal = form_->Validate({TypedText(date_), TypedText(alarm_), TypedText(notice_)});
    validating_ = false;
    if (refusal) {
        QWidget* field = refusal->field == FollowUpField::Date    ? static_cast<QWidget*>(date_)
                         : refusal->field == FollowUpField::Alarm ? static_cast<QWidget*>(alarm_)
                                                                  : static_cast<QWidget*>(notice_);
        ShowText(field, refusal->text);
        if (refusal->message)
            return Refuse(field, FromAnsi(*refusal->message));
        return Refuse(field);
    }
    form_->Store(entry_);
    stored_ = true;
    THelpDialog::accept();
}

}  // namespace qv
