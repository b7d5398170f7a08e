#pragma once

#include "editing/dialing/ModemDialing.h"

#include <cstdint>

class QComboBox;
class QWidget;

namespace qv {

class TAnsiEdit;
class TDialCodes;

/// After the user's dial settings could not be read or written: tells the user when another workstation held
/// them (the storage has told of anything else), and clears the error.
void ReportDialSettingsFailure();

/// Loads the user's dial codes for a dialog. False when they could not be read; the user has been told why,
/// also when another workstation held them.
[[nodiscard]] bool LoadDialCodes(TDialCodes& codes);

/// Fills a list with the dial codes on offer, each item holding its code, and opens it on the current code,
/// or on "Default Dial Code" when that code is not offered. The open list shows every item.
void FillDialCodeCombo(QComboBox& list, const TDialCodes& codes, int current);

/// Nothing happens when the code is not offered.
void SelectDialCode(QComboBox& list, int code);

/// The code of the chosen item; the default when none is chosen.
std::uint8_t GetSelectedDialCode(const QComboBox& list);

// Every dialer has a number and a list of dial codes, and does the same with them.

/// Puts the number dialled last, and its code, into the fields. False when it could not be read; the user
/// has been told why.
bool ShowLastNumberIn(TAnsiEdit& number, QComboBox& list);

/// Keeps what the fields hold as the number dialled last (the call goes ahead when it cannot be kept), then
/// runs the Dialing dialog on the number wrapped in its dial code.
DialingResult DialFromFields(const TAnsiEdit& number, const QComboBox& list, const TDialCodes& codes,
                             QWidget* parent);

}  // namespace qv
