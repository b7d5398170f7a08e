#include "widgets/Help.h"

#include <QApplication>
#include <gmock/gmock.h>

/// Fontconfig keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions()  // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The manual's window has no parent, so it goes before the application does.
    qv::CloseHelp();
    return result;
}
