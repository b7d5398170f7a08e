#pragma once

#include "editing/dialing/DialCodes.h"
#include "widgets/HelpDialog.h"

#include <array>

class QComboBox;

namespace qv {

struct Address;

inline constexpr HelpContext kDialCodesHelp{100};

/// Chooses the dial code of each of an address's six phones. OK writes them into the address; a phone whose
/// code is no longer offered opens on "Default Dial Code", and keeps that at OK.
class TDialCodesDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `codes` must have been loaded. The address stays the caller's.
    TDialCodesDialog(const TDialCodes& codes, Address& address, QWidget* parent);
    ~TDialCodesDialog() override;

    void accept() override;

private:
    Address& address_;
    std::array<QComboBox*, 6> lists_{};
};

/// Runs the dialog for the address: true after OK. Nothing opens when the dial codes cannot be read.
bool RunDialCodes(Address& address, QWidget* parent);

}  // namespace qv
