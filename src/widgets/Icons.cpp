/*
 * Turns a bare name into an icon from the Qt resources: "ok" gives :/icons/ok.svg.
 */
#include "widgets/Icons.h"

namespace qv {

QIcon LoadIcon(const char* name)
{
    return QIcon(QString(":/icons/%1.svg").arg(QLatin1String(name)));
}

}  // namespace qv
