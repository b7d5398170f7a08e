/*
 * Tests who may create a database from the selection dialog, and that leaving the dialog reports
 * that nothing was opened. The first test builds dialogs without running them; the second runs the
 * real modal call and answers it from a queued timer.
 */
#include "shell/app/SelectDatabase.h"

#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace qv {
namespace {

class TSelectDatabaseTest : public TSandbox {};

TEST_F(TSelectDatabaseTest, PublicMayNotCreateTheDatabasesOfAWorkgroup)
{
    const struct {
        int user;
        bool singleUser;
        bool mayCreate;
    } cases[] = {
        {kPublicSlot, false, false},
        {kPublicSlot, true, true},
        {kSupervisorSlot, false, true},
        {5, false, true},
    };
    for (const auto& [user, singleUser, mayCreate] : cases) {
        // Both globals are set before the dialog is made, because its buttons are examined
        // straight after construction. Public is refused only where the installation is not for a
        // single user.
        gUserNumber = user;
        gUserProfile.singleUserInstallation = singleUser;
        TSelectDatabaseDialog dialog(false, nullptr);
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("new"))->isEnabled(), mayCreate) << user;
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("open"))->isDefault());
    }
    EXPECT_EQ(TSelectDatabaseDialog(true, nullptr).windowTitle(),
              QStringLiteral("Select or Create New Database"));
}

TEST_F(TSelectDatabaseTest, ExitAndEscapeOpenNothingAndSaySo)
{
    const std::function<void(QWidget*)> leave[] = {
        [](QWidget* dialog) {
            auto* exit = dialog->findChild<QPushButton*>(QStringLiteral("exit"));
            exit->setFocus();
            QTest::keyClick(exit, Qt::Key_Space);
        },
        [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
    };
    for (const auto& how : leave) {
        // The call below blocks until the dialog ends, so the answer is queued first and runs from
        // the dialog's own event loop.
        QTimer::singleShot(0, [&how] {
            if (QWidget* modal = QApplication::activeModalWidget())
                how(modal);
        });
        EXPECT_FALSE(SelectOrCreateDatabase(nullptr));
    }
}

}  // namespace
}  // namespace qv
