#pragma once

#include <QString>

#include <functional>

// The one-line words that answer a beep, a refused character or a wait for another workstation. They belong
// in the status line; until the status line exists (and after it is gone) they go to standard error.

namespace qv {

struct TStatusHooks {
    /// Shows a short word on what just happened, until the next one.
    std::function<void(const QString& word)> showWord;

    /// Shows the text for as long as a wait for another workstation's lock lasts, and takes it away.
    std::function<void(const QString& text)> beginLockWait;
    std::function<void()> endLockWait;
};

/// Set by the status line when it is built, and cleared when it goes.
inline TStatusHooks gStatusHooks;

void ShowStatusWord(const QString& word);

}  // namespace qv
