#pragma once

#include "editing/dialing/ModemDialing.h"
#include "widgets/HelpDialog.h"

#include <string>

class QLabel;
class QPushButton;
class QSerialPort;
class QTimer;

namespace qv {

inline constexpr HelpContext kDialingHelp{325};

/// Dials a number through the modem on the user's port and says how it went. Once the number is dialled, the
/// user picks up the telephone and presses the button ("OK" by then, "Cancel" before), which hangs the modem
/// up. A failure stays on view until the button is pressed. The port is open while the dialog is; nothing
/// ever waits for the modem: a modem that does not answer is hung up by dropping its lines.
class TDialingDialog : public THelpDialog {
    Q_OBJECT

public:
    TDialingDialog(const DialSettingsData& settings, std::string dialString, QWidget* parent);
    ~TDialingDialog() override;

    /// Dialled once the modem had dialled or the user pressed Enter, cancelled otherwise. The run gives
    /// Accepted for dialled.
    DialingResult Result() const { return dialing_.Result().value_or(DialingResult::Cancelled); }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Start();
    bool OpenPort();
    void Read();
    void Carry(const DialingActions& actions);

    TModemDialing dialing_;
    DialSettingsData settings_;
    QSerialPort* port_;
    QTimer* timer_;
    QLabel* status_;
    QPushButton* button_;
    bool started_ = false;
};

/// Runs the Dialing dialog: what it ended with.
DialingResult RunDialing(const DialSettingsData& settings, const std::string& dialString, QWidget* parent);

}  // namespace qv
