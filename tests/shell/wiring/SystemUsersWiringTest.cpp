/*
 * Checks that only the supervisor's login can open the system's user setup, while for ANN the
 * command is grey. Each login gets a frame of its own, and the menus are updated after the frame
 * is built.
 */
#include "WiredFrame.h"
#include "session/DatabaseMenus.h"
#include "storage/userdef/UserSlots.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"

#include <QListWidget>

namespace qv {
namespace {

class SystemUsersWiring : public TNetworkDatabaseTest {};

TEST_F(SystemUsersWiring, TheSupervisorOfTheSystemAloneSetsUpItsUsers)
{
    ASSERT_TRUE(station_.OpenAs(kSupervisorName));
    {
        // The block destroys this frame before the station logs in as ANN.
        const test::TWiredFrame wired;
        ASSERT_TRUE(wired.IsActive());
        UpdateDatabaseMenus(session_);
        wired.Run(CommandId::NetworkUserSetup, "systemUserSetup", [](QWidget* dialog) {
            EXPECT_EQ(Find<QListWidget>(*dialog, "loginNames")->count(), 5);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    }

    ASSERT_TRUE(station_.OpenAs("ANN"));
    const test::TWiredFrame wired;
    UpdateDatabaseMenus(session_);
    EXPECT_FALSE(wired->IsCommandEnabled(CommandId::NetworkUserSetup));
}

}  // namespace
}  // namespace qv
