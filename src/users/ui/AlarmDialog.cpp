#include "users/ui/AlarmDialog.h"

#include "storage/userdef/Preferences.h"
#include "users/alarms/AlarmLines.h"
#include "users/alarms/AlarmSound.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {
namespace {

/// Wide enough for a first line of text as an alarm keeps it.
constexpr int kTextWidthInCharacters = 44;

/// The record comes from another workstation's save: its texts are shown as they are, never as markup.
QLabel* PlainLabel(const std::string& text, const char* name)
{
    auto* label = Named(new QLabel(FromAnsi(text)), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

/// Only a desktop has a screen saver; the offscreen platform of the tests has none.
void EndScreenSaver()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("reset")});
}

}  // namespace

TAlarmDialog::TAlarmDialog(AlarmWork& work)
    : THelpDialog(QStringLiteral("Quorvane Alarm"), kAlarmHelp, nullptr,
                  QDialogButtonBox::Close | QDialogButtonBox::Help),
      work_(work), disable_(Named(new QCheckBox(QStringLiteral("&Disable this recurring alarm")), "disable"))
{
    setObjectName(QStringLiteral("alarm"));
    const AlarmLines lines = LinesOf(work_.alarm);

    QVBoxLayout* body = Body();
    QLabel* alarmLine = PlainLabel(lines.alarm, "alarmLine");
    QFont bold = alarmLine->font();
    bold.setBold(true);
    alarmLine->setFont(bold);
    // Both lines are short, so they stay whole and the dialog takes their width.
    alarmLine->setWordWrap(false);
    body->addWidget(alarmLine);
    QLabel* person = PlainLabel(lines.person, "person");
    person->setWordWrap(false);
    body->addWidget(person);

    QLabel* text = PlainLabel(lines.text, "text");
    text->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    text->setMargin(text->fontMetrics().averageCharWidth());
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * kTextWidthInCharacters);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->addWidget(text, 1);

    auto* frame = Named(new QFrame, "disableFrame");
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(disable_);
    frame->setVisible(MayDisable(work_.alarm));
    body->addWidget(frame);

    QDialogButtonBox* buttons = ButtonBox();
    if (QPushButton* close = buttons->button(QDialogButtonBox::Close)) {
        close->setObjectName(QStringLiteral("close"));
        close->setDefault(true);
        // Enter, pressed as the alarm comes up, closes it; it never snoozes it by chance.
        if (!MayDisable(work_.alarm))
            close->setFocus();
    }
    if (MaySnooze(work_.alarm)) {
        auto* snooze =
            Named(new QPushButton(LoadIcon(picture::kSnooze), QStringLiteral("&Snooze")), "snooze");
        buttons->addButton(snooze, QDialogButtonBox::ActionRole);
        connect(snooze, &QPushButton::clicked, this, &TAlarmDialog::Snooze);
    }
}

void TAlarmDialog::Snooze()
{
    work_.snooze = true;
    done(Accepted);
}

void TAlarmDialog::Tick()
{
    if (AlarmAutoSnoozeTick(work_))
        done(Accepted);
    if (AlarmRepeatTick(work_))
        PlayAlarmSound();
}

void TAlarmDialog::done(int result)
{
    SetDisable(work_, disable_->isChecked());
    THelpDialog::done(result);
}

void TAlarmDialog::showEvent(QShowEvent* event)
{
    THelpDialog::showEvent(event);
    CentreOnScreen();
    raise();
    activateWindow();
    // Where the desktop keeps another program in front, the alarm still asks for attention.
    QApplication::alert(this);
    if (!std::exchange(sounded_, true))
        PlayAlarmSound();
}

void TAlarmDialog::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Before the window is mapped its frame is not known yet, and the frame is the window's size.
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

TAlarmWindows::TAlarmWindows(AlarmCountdowns countdowns, QPointer<QWidget>& shown) : shown_(shown)
{
    work_.countdowns = countdowns;
}

void TAlarmWindows::WakeScreen()
{
    // A check that shows nothing leaves the screen saver alone: while an urgent message is pending, a check
    // runs at every tick.
}

AlarmAnswer TAlarmWindows::ShowAlarm(const AlarmRecord& alarm)
{
    EndScreenSaver();
    StartAlarmWork(work_, alarm, gPreferences);
    TAlarmDialog dialog(work_);
    dialog_ = &dialog;
    shown_ = &dialog;
    dialog.exec();
    shown_ = nullptr;
    dialog_ = nullptr;
    return AnswerOf(work_);
}

void TAlarmWindows::TickDuringAlarm()
{
    if (dialog_ && dialog_->isVisible())
        dialog_->Tick();
}

}  // namespace qv
