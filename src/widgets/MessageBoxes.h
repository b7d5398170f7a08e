#pragma once

#include "storage/Messages.h"

namespace qv {

/// The messenger once there are windows: boxes are Qt message boxes over the active window, a beep is the
/// desktop's beep with its word in the status line, and a lock wait shows its text there. While a box is up
/// the database is busy (TDatabaseBusy), so that a timer or a notice does not enter an operation that waits
/// for the answer.
class TBoxMessenger : public TMessenger {
public:
    Answer ShowBox(const MessageBox& box) override;
    void Beep(std::string_view reason) override;
    void BeginLockWait(std::string_view status) override;
    void EndLockWait() override;
};

/// Makes the box messenger gMessenger until the end of the scope; the program's start holds one for as long
/// as there are windows.
class TUseBoxMessenger {
public:
    TUseBoxMessenger();
    TUseBoxMessenger(const TUseBoxMessenger&) = delete;
    TUseBoxMessenger& operator=(const TUseBoxMessenger&) = delete;
    ~TUseBoxMessenger();

private:
    TBoxMessenger messenger_;
    TMessenger* earlier_;
};

}  // namespace qv
