#include "widgets/Busy.h"

#include <QCursor>
#include <QGuiApplication>

namespace qv {

TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace qv
