#include "EndToEnd.h"
#include "entries/Now.h"
#include "platform/Clock.h"
#include "support/EntryEdits.h"
#include "users/alarms/AlarmMailboxes.h"

#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST_F(TEndToEndTest, ADueAlarmRingsInTheRunningProgramAndWaitsForItsAnswer)
{
    CreateDatabaseAs(kPublicName, "OFFICE", false, [] {
        // An earlier run put in an appointment whose alarm rings this minute, by the real clock.
        SetClock(std::nullopt);
        gNow = GetPackedNow();
        TAlarmMailboxes mailboxes(gDatabase);
        gDatabase.services.alarms = &mailboxes;
        EXPECT_NE(AddEntry(EntryType::Schedule, "Dentist", On(gNow) + WithAlarm(gNow.Minute())), 0U);
        gDatabase.services.alarms = nullptr;
    });
    const auto desk = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << desk->Errors();

    // The main timer's first round finds it, over the question of which view to open.
    const std::string alarm = AwaitWindow("^Quorvane Alarm$");
    ASSERT_FALSE(alarm.empty()) << desk->Errors() << ShownTitles();
    Type(frame, {"alt+F4"});
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(desk->IsRunning()) << "not while the alarm waits";
    EXPECT_FALSE(Xdotool({"search", "--onlyvisible", "--name", "^Quorvane Alarm$"}).empty());

    Type(alarm, {"Return"});
    ASSERT_TRUE(AwaitGone("^Quorvane Alarm$")) << desk->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << desk->Errors();
    Type(frame, {"alt+F4"});
    EXPECT_EQ(desk->Wait(), 0) << desk->Errors();
}

}  // namespace
}  // namespace qv
