#pragma once

#include <functional>

class QObject;

namespace qv {

/// Marks a stretch in which events are handled although an operation on the database is half done: its
/// message box, or its progress pump. Timers, notices and repaints that would enter the database ask
/// IsDatabaseBusy and wait.
class TDatabaseBusy {
public:
    TDatabaseBusy() { ++depth_; }
    TDatabaseBusy(const TDatabaseBusy&) = delete;
    TDatabaseBusy& operator=(const TDatabaseBusy&) = delete;
    ~TDatabaseBusy() { --depth_; }

    friend bool IsDatabaseBusy();

private:
    static inline int depth_ = 0;
};

inline bool IsDatabaseBusy()
{
    return TDatabaseBusy::depth_ > 0;
}

/// Runs `job` from the event loop once no operation on the database is half done: soon when none is, else
/// after the one that is busy has ended. For work that the event loop starts and that reads the database,
/// such as a pane's fill or the views' refresh after a notice. Nothing runs once `context` is gone.
void WhenDatabaseFree(QObject* context, std::function<void()> job);

/// Shows the wait cursor until the end of the scope.
class TWaitCursor {
public:
    TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
    ~TWaitCursor();
};

}  // namespace qv
