/*
 * Holds one message box pointer for the whole library, which QVSETMESSAGEBOX sets and ShowMessage
 * reads at each call.
 */
#include "maildrv/common/DriverBox.h"

#include <cstdio>

namespace qv::maildrv {
namespace {

QvxMailMessageBox installed = nullptr;

}  // namespace

void SetMessageBox(QvxMailMessageBox show) noexcept
{
    installed = show;
}

void ShowMessage(const char* caption, const char* text, int icon) noexcept
{
    // Installing null brings back standard error, where the icon is dropped.
    if (installed != nullptr)
        installed(caption, text, icon);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

void Beep() noexcept
{
    std::fputc('\a', stderr);
}

}  // namespace qv::maildrv

void QVSETMESSAGEBOX(QvxMailMessageBox show)
{
    qv::maildrv::SetMessageBox(show);
}
