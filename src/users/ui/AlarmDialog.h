#pragma once

#include "resources/HelpContext.h"
#include "users/alarms/AlarmWork.h"
#include "widgets/HelpDialog.h"

#include <QPointer>

class QCheckBox;

namespace qv {

inline constexpr HelpContext kAlarmHelp{175};

/// The pop-up of one due alarm or urgent message: when and in which database it rings, whom it is for or
/// from, and its text; Close, and for an alarm Snooze, and for a recurring alarm "Disable this recurring
/// alarm". It has no owner, opens centred on the screen in front of the other windows, and plays the alarm
/// sound as it opens. However it closes, the user's answer is left in the work: Snooze, or the Disable box
/// as it was then.
class TAlarmDialog : public THelpDialog {
public:
    /// The work holds the alarm on show, started by StartAlarmWork.
    explicit TAlarmDialog(AlarmWork& work);

    /// Ends the dialog as the Snooze button does.
    void Snooze();

    /// What a tick of the main timer does while the dialog is up: an alarm that nobody answered in time
    /// snoozes, and the sound is heard again when its interval has passed.
    void Tick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOnScreen();

    AlarmWork& work_;
    QCheckBox* disable_;
    bool sounded_ = false;
};

/// Shows the alarms of one kind of check in the Alarm dialog, one after another. Make one for the main
/// timer's checks, whose countdowns run, and one for the checks that urgent messages' notices start, which
/// wait for the user.
class TAlarmWindows : public TAlarmPresenter {
public:
    /// `shown` holds the dialog while it is up: the program does not end then.
    TAlarmWindows(AlarmCountdowns countdowns, QPointer<QWidget>& shown);

    void WakeScreen() override;

    /// Ends the screen saver, where the desktop has one, and shows the alarm until the user answers.
    AlarmAnswer ShowAlarm(const AlarmRecord& alarm) override;

    /// For every tick of the main timer during an alarm check.
    void TickDuringAlarm();

    /// The dialog while it is up, else null.
    TAlarmDialog* Dialog() const { return dialog_; }

private:
    AlarmWork work_;
    QPointer<QWidget>& shown_;
    QPointer<TAlarmDialog> dialog_;
};

}  // namespace qv
