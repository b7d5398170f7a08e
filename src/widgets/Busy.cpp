/*
 * Holds back jobs while a database operation is half done, and ties the wait cursor to a scope.
 */
#include "widgets/Busy.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace qv {
namespace {

/// How often work that waits for the database asks again.
constexpr int kBusyRetryMilliseconds = 100;

}  // namespace

void WhenDatabaseFree(QObject* context, std::function<void()> job)
{
    QTimer::singleShot(IsDatabaseBusy() ? kBusyRetryMilliseconds : 0, context,
                       [context, job = std::move(job)]() mutable {
                           // Asked again on firing, since an operation may have begun after the
                           // timer was set; the job then moves into a new timer of 100 ms.
                           if (IsDatabaseBusy())
                               return WhenDatabaseFree(context, std::move(job));
                           job();
                       });
}

TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace qv
