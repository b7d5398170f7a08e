#pragma once

#include "maildrv/qvxmail.h"

// How a driver tells the user: through the box that the program installed, else on standard error. Neither
// allocates nor throws, so that they serve when memory has run out.

namespace qv::maildrv {

void SetMessageBox(QvxMailMessageBox show) noexcept;
void ShowMessage(const char* caption, const char* text, int icon) noexcept;

/// What is left when not even a message can be made.
void Beep() noexcept;

}  // namespace qv::maildrv
