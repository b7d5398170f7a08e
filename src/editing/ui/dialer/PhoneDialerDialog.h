#pragma once

#include "editing/dialing/DialCodes.h"
#include "widgets/HelpDialog.h"

#include <string>

class QComboBox;
class QWidget;

namespace qv {

class TAnsiEdit;

inline constexpr HelpContext kPhoneDialerHelp{330};

/// Dials a number through the modem so that the user can pick up the telephone: the number (typed, from the
/// keypad or the last one dialled) and a dial code to wrap around it. Dial stores the number as the last one
/// dialled and runs the Dialing dialog; the dialer closes unless that was cancelled.
class TPhoneDialerDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `codes` must have been loaded; the dialer keeps its own copy.
    TPhoneDialerDialog(TDialCodes codes, const std::string& number, QWidget* parent);
    ~TPhoneDialerDialog() override;

    void accept() override;

private:
    void ShowLastNumber();

    TDialCodes codes_;
    TAnsiEdit* number_;
    QComboBox* dialCode_;
};

/// The Phone Dialer with a number to dial, or an empty one. Opens nothing when the user's dial settings
/// cannot be read; the user has been told why.
void RunPhoneDialer(QWidget* parent, const std::string& number);

}  // namespace qv
