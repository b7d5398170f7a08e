#include "shell/app/DeskApp.h"

#include "entries/DatabaseSession.h"
#include "support/Sandbox.h"

#include <QWidget>

namespace qv {
namespace {

class TDeskAppTest : public TSandbox {};

TEST_F(TDeskAppTest, DoesNotCloseWhileTheAlarmDialogIsOpen)
{
    TAccessPrompts* const earlier = gDatabase.services.accessPrompts;
    {
        TDeskApp desk({});
        EXPECT_EQ(gApplication, &desk);
        EXPECT_EQ(gDatabase.services.accessPrompts, &desk) << "its dialogs ask for passwords";

        QWidget alarm;
        alarm.show();
        desk.alarmWindow = &alarm;
        EXPECT_FALSE(desk.CanClose());
        alarm.close();
        desk.alarmWindow = nullptr;
        EXPECT_TRUE(desk.CanClose());
    }
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(gDatabase.services.accessPrompts, earlier);
}

}  // namespace
}  // namespace qv
