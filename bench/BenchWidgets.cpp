/*
 * Makes the QApplication that widget benchmarks share, or checks that the existing application is
 * one.
 */
#include "BenchWidgets.h"

#include "Bench.h"

#include <QApplication>

namespace qv {

void NeedWidgets()
{
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "qvbench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the program
    }
    Require(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr);
}

}  // namespace qv
