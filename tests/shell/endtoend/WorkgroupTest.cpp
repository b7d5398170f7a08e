#include "Workgroup.h"

#include "entries/Now.h"
#include "platform/Clock.h"
#include "support/Alarms.h"
#include "support/Consistency.h"
#include "support/Entries.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;

// The members in the order that the fixture adds them.
constexpr MemberNumber kAda = 2;
constexpr MemberNumber kBen = 3;

TEST_F(TWorkgroupTest, AnEntryOpenOnOneWorkstationIsReadOnlyOnTheOtherUntilItIsClosed)
{
    RecordId record = 0;
    AsMember("ADA", [&] {
        record = AddEntry(EntryType::Task, "Order paper", [](EntryBuffers& buffers) {
            buffers.header.rights.Set({Right::EveryoneViews, Right::EveryoneModifies});
        });
    });
    ASSERT_NE(record, 0);

    const auto ada = StartMember("ADA");
    const auto ben = StartMember("BEN");
    const std::string adaFrame = StartedFrame(*ada, {"alt+t"});
    ASSERT_FALSE(adaFrame.empty()) << Described(*ada);
    const std::string benFrame = StartedFrame(*ben, {"alt+t"});
    ASSERT_FALSE(benFrame.empty()) << Described(*ben);

    const auto selectAllAndModify = [this](const std::string& frame) {
        return [this, frame] {
            Type(frame, {"alt+e"});
            std::this_thread::sleep_for(500ms);
            Xdotool({"key", "a"});
            std::this_thread::sleep_for(500ms);
            Type(frame, {"ctrl+m"});
        };
    };
    const std::string adaTask = KeysUntilShownOf(*ada, selectAllAndModify(adaFrame), "^Task");
    ASSERT_FALSE(adaTask.empty()) << Described(*ada);

    // BEN is asked first, in a box; Enter opens the task for reading only: what is typed into it is kept
    // nowhere.
    const std::string question = KeysUntilNewWindowOf(*ben, selectAllAndModify(benFrame));
    ASSERT_FALSE(question.empty()) << Described(*ben);
    Snapshot("in-use-question");
    EXPECT_TRUE(WindowsOf(*ben, "^Task").empty()) << "the task opens only after the question";
    Type(question, {"Return"});
    const std::string readOnly = AwaitWindowOf(*ben, "^Task");
    ASSERT_FALSE(readOnly.empty()) << Described(*ben);
    Snapshot("read-only");
    Type(readOnly, {"alt+t"});
    TypeText(readOnly, "Not kept ");
    Type(readOnly, {"ctrl+Return"});
    ASSERT_TRUE(AwaitGoneOf(*ben, "^Task")) << Described(*ben);

    // Once ADA has closed hers, BEN's change is stored.
    Type(adaTask, {"Escape"});
    ASSERT_TRUE(AwaitGoneOf(*ada, "^Task")) << Described(*ada);
    const std::string modifying = KeysUntilShownOf(*ben, selectAllAndModify(benFrame), "^Task");
    ASSERT_FALSE(modifying.empty()) << Described(*ben);
    Type(modifying, {"alt+t"});
    TypeText(modifying, "Ben: ");
    Type(modifying, {"ctrl+Return"});
    ASSERT_TRUE(AwaitGoneOf(*ben, "^Task")) << Described(*ben);

    Quit(*ada, adaFrame);
    Quit(*ben, benFrame);
    AsMember("ADA", [&] { EXPECT_EQ(ReadEntry(record).buffers.text, "Ben: Order paper"); });
}

TEST_F(TWorkgroupTest, AMeetingMadeOnOneWorkstationIsAnnouncedOnTheOtherAndDeclinedThere)
{
    const auto ada = StartMember("ADA");
    const auto ben = StartMember("BEN");
    const std::string adaFrame = StartedFrame(*ada, {"alt+d"});
    ASSERT_FALSE(adaFrame.empty()) << Described(*ada);
    const std::string benFrame = StartedFrame(*ben, {"alt+e"});
    ASSERT_FALSE(benFrame.empty()) << Described(*ben);
    SideBySide(adaFrame, benFrame);

    // New Entry, Schedule, at ten: for BEN as well as for ADA herself, and BEN is told of it.
    const std::string adding = KeysUntilShownOf(
        *ada,
        [&] {
            Type(adaFrame, {"ctrl+n"});
            std::this_thread::sleep_for(1s);
            Xdotool({"key", "s"});
        },
        "^Adding Schedule$");
    ASSERT_FALSE(adding.empty()) << Described(*ada);
    // On a day to come, for a meeting in the past is questioned.
    TypeText(adding, "10:00");
    Type(adding, {"alt+y"});
    TypeText(adding, "3/12/2031");
    Type(adding, {"alt+t"});
    TypeText(adding, "Budget meeting");
    const std::string who = KeysUntilShownOf(
        *ada, [&] { Type(adding, {"alt+w"}); }, "^Assign To$");
    ASSERT_FALSE(who.empty()) << Described(*ada);
    Type(who, {"alt+s"});
    TypeText(who, "BEN");
    Type(who, {"space"});
    Snapshot("assigned");
    Type(who, {"Return"});
    ASSERT_TRUE(AwaitGoneOf(*ada, "^Assign To$")) << Described(*ada);
    const std::string notify = KeysUntilShownOf(
        *ada, [&] { Type(adding, {"alt+n"}); }, "^Mail To$");
    ASSERT_FALSE(notify.empty()) << Described(*ada);
    Type(notify, {"alt+s"});
    TypeText(notify, "BEN");
    Type(notify, {"space"});
    Snapshot("notified");
    Type(notify, {"Return"});
    ASSERT_TRUE(AwaitGoneOf(*ada, "^Mail To$")) << Described(*ada);
    Snapshot("meeting");
    Type(adding, {"ctrl+Return"});
    ASSERT_TRUE(AwaitGoneOf(*ada, "^Adding Schedule$")) << Described(*ada);

    // BEN's incoming messages have it as soon as the notice has come: Select All takes it, and Finish, once
    // confirmed, asks whether he can attend. He cannot.
    const std::string sure = KeysUntilNewWindowOf(*ben, [&] {
        Type(benFrame, {"alt+e"});
        std::this_thread::sleep_for(500ms);
        Xdotool({"key", "a"});
        std::this_thread::sleep_for(500ms);
        Type(benFrame, {"alt+e"});
        std::this_thread::sleep_for(500ms);
        Xdotool({"key", "f"});
    });
    Snapshot("announced");
    ASSERT_FALSE(sure.empty()) << Described(*ben);
    Type(sure, {"Return"});
    const std::string response = AwaitWindowOf(*ben, "^Meeting Notification Response$");
    ASSERT_FALSE(response.empty()) << Described(*ben);
    Type(response, {"alt+c"});
    Type(response, {"Down"});
    Snapshot("declining");
    Type(response, {"Return"});
    ASSERT_TRUE(AwaitGoneOf(*ben, "^Meeting Notification Response$")) << Described(*ben);

    Quit(*ada, adaFrame);
    Quit(*ben, benFrame);
    AsMember("ADA", [&] {
        const auto entries = ReadAllStoredEntries(gDatabase.engine);
        ASSERT_EQ(entries.size(), 1u);
        const EntryBuffers& meeting = entries.begin()->second;
        EXPECT_EQ(meeting.text, "Budget meeting");
        const auto& assignees = meeting.whoCat.items.assignees.sharedNames;
        EXPECT_TRUE(assignees.Has(kAda));
        EXPECT_FALSE(assignees.Has(kBen)) << "he declined";
        EXPECT_TRUE(meeting.whoCat.declined.Has(kBen));
        EXPECT_TRUE(meeting.whoCat.read.Has(kBen));
        EXPECT_FALSE(meeting.whoCat.declined.Has(kAda));
        EXPECT_TRUE(CheckConsistency(gDatabase));
    });
}

TEST_F(TWorkgroupTest, AnAlarmForBothRingsOnBothWorkstations)
{
    // ADA's appointment for the two of them, with an alarm that rings at least half a minute after it is
    // posted and at most a minute and a half: time enough for both programs to start.
    AsMember("ADA", [&] {
        SetClock(std::nullopt);
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        const int due = local.tm_hour * kMinutesPerHour + local.tm_min + (local.tm_sec < 30 ? 1 : 2);
        ASSERT_LT(due, 24 * kMinutesPerHour) << "too close to midnight for an alarm today";
        gNow = GetPackedNow();
        const TAlarmDesk desk;
        const RecordId entry = AddEntry(EntryType::Schedule, "Fire drill", [&](EntryBuffers& buffers) {
            buffers.header.mainDate = gNow.WithMinute(due);
            buffers.header.alarm = buffers.header.alarm.WithMinute(due);
            buffers.whoCat.items.assignees.sharedNames = MemberSet::Of({kAda, kBen});
        });
        ASSERT_NE(entry, 0);
        EXPECT_EQ(AlarmsOf("ADA").size(), 1u);
        EXPECT_EQ(AlarmsOf("BEN").size(), 1u);
    });

    const auto ada = StartMember("ADA");
    const auto ben = StartMember("BEN");
    const std::string adaFrame = StartedFrame(*ada, {"alt+d"});
    ASSERT_FALSE(adaFrame.empty()) << Described(*ada);
    const std::string benFrame = StartedFrame(*ben, {"alt+d"});
    ASSERT_FALSE(benFrame.empty()) << Described(*ben);
    SideBySide(adaFrame, benFrame);

    std::string alarms[2];
    TProgram* programs[2] = {ada.get(), ben.get()};
    // The alarm is due a minute and a half from its posting at the latest, and the check comes within a
    // tick of that.
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    for (int station = 0; station < 2; ++station) {
        const auto left =
            std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
        alarms[station] = AwaitWindowOf(*programs[station], "^Quorvane Alarm$", std::max(left, 1s));
        EXPECT_FALSE(alarms[station].empty()) << Described(*programs[station]);
    }
    Snapshot("ringing");
    for (int station = 0; station < 2; ++station) {
        if (alarms[station].empty())
            continue;
        Type(alarms[station], {"Return"});
        EXPECT_TRUE(AwaitGoneOf(*programs[station], "^Quorvane Alarm$")) << Described(*programs[station]);
        Snapshot("answered-" + std::to_string(station));
    }
    Quit(*ada, adaFrame);
    Quit(*ben, benFrame);
}

TEST_F(TWorkgroupTest, CopyingWhatAnotherMemberSeesLeavesAPrivateEntryBehind)
{
    // Two of ADA's tasks, one for everybody and one for her alone.
    AsMember("ADA", [&] {
        ASSERT_NE(AddEntry(EntryType::Task, "Lunch with the team",
                           [](EntryBuffers& buffers) { buffers.header.rights.Set({Right::EveryoneViews}); }),
                  0);
        ASSERT_NE(AddEntry(EntryType::Task, "SECRET salary review",
                           [](EntryBuffers& buffers) {
                               buffers.header.rights.Clear({Right::EveryoneViews, Right::EveryoneModifies});
                           }),
                  0);
    });

    // BEN's Task List: Select All takes what he may see, Copy Entry puts it on the clipboard, and a new note
    // of his gets it by Paste.
    const auto ben = StartMember("BEN");
    const std::string frame = StartedFrame(*ben, {"alt+t"});
    ASSERT_FALSE(frame.empty()) << Described(*ben);
    std::this_thread::sleep_for(1s);
    Type(frame, {"alt+e"});
    std::this_thread::sleep_for(500ms);
    Xdotool({"key", "a"});
    std::this_thread::sleep_for(500ms);
    Type(frame, {"alt+e"});
    std::this_thread::sleep_for(500ms);
    Xdotool({"key", "c"});
    const std::string note = KeysUntilShownOf(
        *ben,
        [&] {
            Type(frame, {"ctrl+n"});
            std::this_thread::sleep_for(1s);
            Xdotool({"key", "n"});
        },
        "^Adding Note$");
    ASSERT_FALSE(note.empty()) << Described(*ben);
    // A new note starts in its text.
    Type(note, {"ctrl+v"});
    Snapshot("pasted");
    Type(note, {"ctrl+Return"});
    ASSERT_TRUE(AwaitGoneOf(*ben, "^Adding Note$")) << Described(*ben);
    Quit(*ben, frame);

    AsMember("BEN", [&] {
        std::string pasted;
        for (const auto& [record, entry] : ReadAllStoredEntries(gDatabase.engine))
            if (entry.header.Type() == EntryType::Note)
                pasted = entry.text;
        EXPECT_THAT(pasted, testing::HasSubstr("Lunch with the team"));
        EXPECT_THAT(pasted, testing::Not(testing::HasSubstr("SECRET")));
    });
}

}  // namespace
}  // namespace qv
