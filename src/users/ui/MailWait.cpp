// The program while the mail driver waits for its server or the mail program: it repaints and its timers
// wait, the user's input is held off but for Esc, which stops the wait.

#include "users/ui/MailLoginDialog.h"
#include "widgets/Busy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <optional>

namespace qv {
namespace {

/// Events are handled when at least this long has passed since they were handled last.
constexpr int kPumpMilliseconds = 50;

/// One wait of the driver: the wait cursor, and the database busy so that a timer or a notice does not enter
/// it, for as long as the wait lasts. Input that could start another mail, or close the window, is dropped:
/// the driver is not reentrant.
class TMailWait : public QObject {
public:
    TMailWait() { QCoreApplication::instance()->installEventFilter(this); }
    ~TMailWait() override { QCoreApplication::instance()->removeEventFilter(this); }
    TMailWait(const TMailWait&) = delete;
    TMailWait& operator=(const TMailWait&) = delete;

    /// True once Esc was pressed.
    bool Pump()
    {
        if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            sincePump_.start();
        }
        return stop_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                stop_ = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    const TDatabaseBusy busy_;
    const TWaitCursor cursor_;
    QElapsedTimer sincePump_;
    bool stop_ = false;
};

std::optional<TMailWait> currentWait;

}  // namespace

bool TMailLoginPrompts::KeepAliveWhileMailWaits(bool waiting)
{
    if (!waiting) {
        currentWait.reset();
        return false;
    }
    if (!currentWait)
        currentWait.emplace();
    return currentWait->Pump();
}

}  // namespace qv
