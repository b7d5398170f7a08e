#include "../preferences/DialogKeys.h"
#include "shell/preferences/DatabaseOptionsDialog.h"
#include "storage/userdef/UserSlots.h"
#include "support/OpenDatabase.h"
#include "support/windows/WhenShown.h"

#include <QLabel>

// The buttons of the Database Options' Membership and Rights/Access pages open the member dialogs.

namespace qv {
namespace {

class DatabaseOptionsMembers : public TNetworkDatabaseTest {
protected:
    /// The members' slots among the system's users are their numbers.
    void OpenManagedBy(MemberNumber manager, std::string_view user)
    {
        auto header = ReadDatabaseHeader(session_.engine, LockType::Modify);
        ASSERT_TRUE(header);
        header->manager = manager;
        header->managerUser = manager;
        ASSERT_TRUE(WriteDatabaseHeader(session_.engine, *header) && station_.OpenAs(user));
    }

    /// Picks the member in that row of the Database Manager dialog, by keys.
    static void ChooseManager(QWidget& dialog, int row)
    {
        const TWhenShown choose("databaseManager", [row](QWidget* window) {
            auto* members = Find<QListWidget>(*window, "members");
            members->setFocus();
            QTest::keyClick(members, Qt::Key_Home);
            for (int step = 0; step < row; ++step)
                QTest::keyClick(members, Qt::Key_Down);
            QTest::keyClick(members, Qt::Key_Return);
        });
        Press(dialog, "manager");
        EXPECT_TRUE(choose.Ran());
    }

    /// Closes a dialog that the button opened, as the user who only looks would.
    static void PressAndLeave(QWidget& dialog, const char* button, const char* opened)
    {
        const TWhenShown leave(opened, [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        Press(dialog, button);
        EXPECT_TRUE(leave.Ran()) << opened;
        EXPECT_TRUE(dialog.isVisible());
    }
};

TEST_F(DatabaseOptionsMembers, AManagerWhoHandsTheDatabaseOnIsDoneWithItsOptions)
{
    OpenManagedBy(kAnn, "ANN");
    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TDatabaseOptionsDialog::Membership);
    EXPECT_EQ(Find<QLabel>(dialog, "managerName")->text(), QStringLiteral("ANN"));

    ChooseManager(dialog, 1);  // BOB
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const DatabaseHeader stored = ReadDatabaseHeader(session_.engine, LockType::Read).value();
    EXPECT_EQ(stored.manager, kBob);
    EXPECT_EQ(stored.managerUser, 3);
    TDatabaseOptionsSetup again;
    EXPECT_EQ(again.Open(), SetupOpening::Failed);  // ANN manages no more
}

TEST_F(DatabaseOptionsMembers, TheMembersTheRightsAndTheManagerAreAButtonAway)
{
    OpenManagedBy(kAnn, kSupervisorName);
    TDatabaseOptionsSetup setup;
    ASSERT_EQ(setup.Open(), SetupOpening::Opened);
    TDatabaseOptionsDialog dialog(setup, nullptr);
    ShowActive(dialog);
    GoToPage(dialog, TDatabaseOptionsDialog::Membership);
    PressAndLeave(dialog, "members", "databaseMembership");
    GoToPage(dialog, TDatabaseOptionsDialog::RightsAccess);
    PressAndLeave(dialog, "sharedRights", "sharedRights");

    // The Supervisor still manages after choosing another manager; Cancel then leaves the first one.
    GoToPage(dialog, TDatabaseOptionsDialog::Membership);
    ChooseManager(dialog, 1);  // BOB
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLabel>(dialog, "managerName")->text(), QStringLiteral("BOB"));
    PressEscape(dialog);
    EXPECT_EQ(ReadDatabaseHeader(session_.engine, LockType::Read).value().manager, kAnn);
    EXPECT_EQ(session_.header.manager, kAnn);
}

}  // namespace
}  // namespace qv
