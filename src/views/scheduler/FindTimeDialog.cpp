#include "views/scheduler/FindTimeDialog.h"

#include "resources/Strings.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr HelpContext kFindTimeHelp{225};
constexpr MeetingLength kStartLength{30, false};
constexpr MeetingLength kOfferedLengths[] = {{15, false}, {30, false}, {1, true}, {90, false}, {2, true}};

void SayNoneFound()
{
    gMessenger->ShowBox({LoadString(StringId::FindTimeNoneFound)});
}

}  // namespace

TFindTimeDialog::TFindTimeDialog(TFindTimeHost& host, FreeTimeRules rules, QWidget* parent)
    : THelpDialog(LoadText(StringId::FindTimeCaption), kFindTimeHelp, parent,
                  QDialogButtonBox::Cancel | QDialogButtonBox::Help),
      host_(host), rules_(rules), search_(std::move(rules))
{
    setObjectName(QStringLiteral("findAvailableTime"));

    QFormLayout* fields = AddForm();
    duration_ = Named(new QComboBox(this), "duration");
    duration_->setEditable(true);
    duration_->setInsertPolicy(QComboBox::NoInsert);
    for (const MeetingLength length : kOfferedLengths)
        duration_->addItem(FromAnsi(MeetingLengthText(length)));
    duration_->setCurrentText(FromAnsi(MeetingLengthText(kStartLength)));
    auto* durationLabel = new QLabel(LoadText(StringId::FindTimeDuration), this);
    durationLabel->setBuddy(duration_);
    fields->addRow(durationLabel, duration_);

    weekends_ = Named(new QCheckBox(LoadText(StringId::FindTimeWeekends), this), "includeWeekends");
    fields->addRow(weekends_);

    auto* resultLabel = new QLabel(LoadText(StringId::FindTimeResult), this);
    result_ = Named(new QLabel(this), "availableTime");
    result_->setTextFormat(Qt::PlainText);
    fields->addRow(resultLabel, result_);

    findNext_ = Named(ButtonBox()->addButton(LoadText(StringId::FindTimeNext), QDialogButtonBox::ActionRole),
                      "findNext");
    add_ =
        Named(ButtonBox()->addButton(LoadText(StringId::FindTimeAdd), QDialogButtonBox::ActionRole), "add");
    findNext_->setDefault(true);
    add_->setAutoDefault(false);
    connect(findNext_, &QPushButton::clicked, this, &TFindTimeDialog::FindNext);
    connect(add_, &QPushButton::clicked, this, &TFindTimeDialog::Add);
    add_->setEnabled(false);
}

TFindTimeDialog::~TFindTimeDialog() = default;

void TFindTimeDialog::Run(TFindTimeHost& host, const FreeTimeRules& rules, QWidget* parent)
{
    if (rules.businessEnd - rules.businessStart < kStartLength.Minutes()) {
        SayNoneFound();
        return;
    }
    TFindTimeDialog dialog(host, rules, parent);
    dialog.Search(kStartLength);
    dialog.exec();
}

void TFindTimeDialog::FindNext()
{
    const std::optional<MeetingLength> length = ReadMeetingLength(ToAnsi(duration_->currentText()));
    if (!length) {
        gMessenger->Beep(LoadString(StringId::FindTimeDuration));
        duration_->setFocus();
        duration_->lineEdit()->selectAll();
        return;
    }
    Search(*length);
}

// The search reads the rows without painting; only its answer is shown, once.
void TFindTimeDialog::Search(MeetingLength length)
{
    QWidget* focus = focusWidget();
    setEnabled(false);
    const FreeTimeAnswer answer = search_.FindNext(length, weekends_->isChecked(), host_);
    setEnabled(true);
    if (focus)
        focus->setFocus();

    const std::optional<FreeStretch>& found = search_.Found();
    add_->setEnabled(found.has_value());
    if (found) {
        result_->setText(FromAnsi(FreeTimeText(*found, host_.DateOf(found->row))));
    } else {
        result_->clear();
        if (answer == FreeTimeAnswer::NoneFound)
            SayNoneFound();
    }
    host_.ShowFound(found, found ? found->first / 4 : rules_.businessStart / kMinutesPerHour);
}

void TFindTimeDialog::Add()
{
    const std::optional<FreeStretch> meeting = search_.MeetingSlots();
    if (!meeting)
        return;
    THelpDialog::reject();
    host_.AddMeeting(*meeting);
}

void TFindTimeDialog::reject()
{
    host_.ShowFound(std::nullopt, rules_.businessStart / kMinutesPerHour);
    THelpDialog::reject();
}

}  // namespace qv
