/*
 * Checks how TDeskApp hooks itself into the global gApplication and gDatabase.services while it
 * exists, and when it agrees to close. A second fixture starts from a network database and follows
 * NetworkItemsRemoved as other databases are opened through gDatabase.
 */
#include "shell/app/DeskApp.h"

#include "entries/DatabaseSession.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "support/OpenDatabase.h"
#include "support/Sandbox.h"

#include <QTest>
#include <QWidget>

namespace qv {
namespace {

class TDeskAppTest : public TSandbox {};

TEST_F(TDeskAppTest, DoesNotCloseWhileTheAlarmDialogIsOpen)
{
    // Kept to show that the end of the desk puts back the prompts that were there before, whereas
    // alarms goes back to null.
    TAccessPrompts* const earlier = gDatabase.services.accessPrompts;
    {
        TDeskApp desk({});
        EXPECT_EQ(gApplication, &desk);
        EXPECT_EQ(gDatabase.services.accessPrompts, &desk) << "its dialogs ask for passwords";
        EXPECT_NE(gDatabase.services.alarms, nullptr) << "saves post alarms into the mailboxes";

        QWidget alarm;
        alarm.show();
        desk.alarmWindow = &alarm;
        // The user was at work in another window when the program was asked to end.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_FALSE(desk.CanClose());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&alarm)) << "the alarm is brought to the front";
        alarm.close();
        // alarmWindow still points at the test's own widget after the close, so it is cleared by
        // hand before CanClose is asked again.
        desk.alarmWindow = nullptr;
        EXPECT_TRUE(desk.CanClose());
    }
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(gDatabase.services.accessPrompts, earlier);
    EXPECT_EQ(gDatabase.services.alarms, nullptr);
}

class TDeskAppDatabaseTest : public TNetworkDatabaseTest {};

TEST_F(TDeskAppDatabaseTest, TheNetworkItemsFollowTheDatabaseThatIsOpenNow)
{
    TDeskApp desk({});
    EXPECT_FALSE(desk.NetworkItemsRemoved()) << "the network database is open";

    // New Database, then Open Database, as the menus do it.
    ASSERT_TRUE(CreateDatabase(gDatabase, {directory_, "SOLO", false}));
    ASSERT_TRUE(OpenDatabase(gDatabase));
    EXPECT_EQ(gDatabase.header.Name(), "SOLO");
    EXPECT_TRUE(desk.NetworkItemsRemoved());

    // The same desk must offer the items again once the network database TEST is back, so the
    // answer cannot be one fixed at construction.
    ASSERT_TRUE(CloseDatabase(gDatabase));
    ASSERT_TRUE(OpenDatabaseByPath(gDatabase, directory_, "TEST"));
    EXPECT_FALSE(desk.NetworkItemsRemoved());
}

}  // namespace
}  // namespace qv
