/*
 * Drives the built desktop program through its windows, with keys sent by Xdotool, and judges it
 * by exit code, error output and the database it holds open. A test that gets as far as the main
 * window waits for that window's id, answers the question of the view, checks what it came for and
 * then quits with Alt+F4. An empty id ends the test, since there is no window to send further keys
 * to. Tests of the display change the fixture's environment_ before they start a program, for that
 * is the environment the program is given.
 */
#include "EndToEnd.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "storage/settings/Profile.h"
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <thread>
#include <tuple>

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(TEndToEndTest, StartsTheInstalledProgramOnANamedDatabaseAndQuitsFromTheKeyboard)
{
    CreateDatabaseAs(kPublicName, "OFFICE");
    // Installed() ends in a slash, so the switch, the directory and the database name join into
    // one argument.
    const auto desk = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << desk->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << desk->Errors();
    EXPECT_TRUE(HoldsDatabase(desk->Pid(), "OFFICE"));

    // A second program of the same home directory brings the first to the front and leaves. On its own, it
    // would open the database and stay.
    const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "second");
    // Wait gives an optional that is empty when the time is up, and an empty optional does not
    // equal 0. A second program that stays therefore fails here after twenty seconds.
    EXPECT_EQ(second->Wait(20s), 0) << second->Errors();
    EXPECT_TRUE(desk->IsRunning());

    Type(frame, {"alt+F4"});
    EXPECT_EQ(desk->Wait(), 0) << desk->Errors();
}

TEST_F(TEndToEndTest, ANetworkInstallationAsksWhoIsThereInTheLoginDialog)
{
    // The setup runs to its end before the database is made and the desk is started, so both find
    // the finished network installation.
    TProgram network({std::string(QV_BUILT_PROGRAMS) + "qvsetup", "--network"}, environment_,
                     Path("network"));
    ASSERT_EQ(network.Wait(), 0) << network.Errors();
    CreateDatabaseAs(kSupervisorName, "TEAM", true);

    const auto desk = StartDesk({"-x" + Installed() + "TEAM"});
    const std::string login = AwaitWindow("^Quorvane Login$");
    ASSERT_FALSE(login.empty()) << desk->Errors();
    // The type command names no window and goes to whatever has the focus. With --sync, xdotool
    // returns only when the login dialog has it.
    Xdotool({"windowfocus", "--sync", login});
    Xdotool({"type", "--delay", "50", "supervisor"});  // cut to eight, and found without regard to case
    Type(login, {"Return"});

    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << desk->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << desk->Errors();
    EXPECT_TRUE(HoldsDatabase(desk->Pid(), "TEAM"));
    Type(frame, {"alt+F4"});
    EXPECT_EQ(desk->Wait(), 0) << desk->Errors();
}

TEST_F(TEndToEndTest, AsksBeforeLoginWhenTheInstalledProgramsAreNewer)
{
    CreateDatabaseAs(kPublicName, "OFFICE");
    // The version is written before either start and not touched in between, so both programs meet
    // the same recorded value. SetSection comes first because it selects where WriteString puts
    // the key.
    TProfile settings(Installed() + "User/QVDESK.INI");
    settings.SetSection("Installation");
    ASSERT_TRUE(settings.WriteString("Version", "2.1.0.65535"));

    // Yes, end the program.
    const auto ends = StartDesk({"-x" + Installed() + "OFFICE"}, "ends");
    const std::string question = AwaitWindow("^Updated Version Detected$");
    ASSERT_FALSE(question.empty()) << ends->Errors();
    Type(question, {"Return"});
    // Ending at the user's own wish is no failure, so the code is 0, unlike the starts below that
    // break off.
    EXPECT_EQ(ends->Wait(), 0) << ends->Errors();

    // No, work with this one.
    const auto goesOn = StartDesk({"-x" + Installed() + "OFFICE"}, "goeson");
    // The first program's Yes must not have settled the matter: the question has to come again.
    const std::string again = AwaitWindow("^Updated Version Detected$");
    ASSERT_FALSE(again.empty()) << goesOn->Errors();
    Type(again, {"Escape"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << goesOn->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << goesOn->Errors();
    EXPECT_TRUE(HoldsDatabase(goesOn->Pid(), "OFFICE"));
    Type(frame, {"alt+F4"});
    EXPECT_EQ(goesOn->Wait(), 0) << goesOn->Errors();
}

// The exit code tells the failures apart: 3 for the missing control library, 1 for the missing
// system file and, in the tests after this one, 4 for the display.
TEST_F(TEndToEndTest, AStartThatFailsEndsWithAnExitCodeOtherThanZero)
{
    // Without its control library the program says so, without a window.
    fs::rename(Installed() + "libqvctl.so", Installed() + "libqvctl.so.away");
    const auto noControls = StartDesk({}, "nocontrols");
    EXPECT_EQ(noControls->Wait(), 3);
    EXPECT_THAT(noControls->Errors(), testing::HasSubstr("cannot load the control library"));
    // The library has to be back before the next start, which would otherwise end with 3 again and
    // not get as far as the system file.
    fs::rename(Installed() + "libqvctl.so.away", Installed() + "libqvctl.so");

    // Without its system file it tells the user, who can only agree.
    fs::rename(Installed() + "User/QV21USR.DEF", Installed() + "User/QV21USR.OLD");
    const auto noSystem = StartDesk({}, "nosystem");
    const std::string box = AwaitWindow("^Quorvane error$");
    ASSERT_FALSE(box.empty()) << noSystem->Errors();
    Type(box, {"Return"});
    EXPECT_EQ(noSystem->Wait(), 1) << noSystem->Errors();
}

TEST_F(TEndToEndTest, WithoutADisplayTheProgramSaysSoAndEnds)
{
    environment_["DISPLAY"] = "";
    // With no Qt platform chosen here, one that needs no display, such as offscreen, cannot take
    // the place of the missing one.
    environment_["QT_QPA_PLATFORM"] = "";
    const auto desk = StartDesk({});
    EXPECT_EQ(desk->Wait(), 4);
    EXPECT_THAT(desk->Errors(), testing::HasSubstr("no display"));
}

/// A display number that no X server on this machine has taken.
std::string UnusedDisplay()
{
    for (int number = 97;; ++number) {
        const std::string n = std::to_string(number);
        // A server may show itself by its lock file or by its socket, so both must be missing. If
        // /tmp/.X97-lock exists and 98 has neither, the answer is ":98". The number is looked up,
        // not reserved.
        if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n))
            return ":" + n;
    }
}

// Counts line ends, so a last line without one does not count: "no display\n" gives 1 and "no
// display" gives 0.
std::size_t LinesIn(const std::string& text)
{
    return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

TEST_F(TEndToEndTest, ADisplayThatDoesNotAnswerIsSaidInOneLine)
{
    const std::string display = UnusedDisplay();
    environment_["DISPLAY"] = display;
    environment_["QT_QPA_PLATFORM"] = "";  // not chosen
    const struct {
        std::string waylandDisplay;
        std::vector<std::string> before;
    } cases[] = {
        {"", {}},
        {"", {"env", "QT_QPA_PLATFORM="}},  // set, but empty
        {"wayland-97", {}},
    };
    // The program is started directly, not by StartDesk, so that a case can put env in front of
    // it. The message must name the X display even in the case that names a Wayland one too.
    for (const auto& [wayland, before] : cases) {
        environment_["WAYLAND_DISPLAY"] = wayland;
        std::vector<std::string> words = before;
        words.push_back(Installed() + "qvdesk");
        TProgram desk(words, environment_, Path("unreachable"));
        const std::string what = testing::PrintToString(words) + " " + wayland;
        EXPECT_EQ(desk.Wait(), 4) << what << ": " << desk.Errors();
        EXPECT_THAT(desk.Errors(), testing::HasSubstr("cannot be reached")) << what;
        EXPECT_THAT(desk.Errors(), testing::HasSubstr(display)) << what;
        // A second line would mean that something besides the program's own message reached the
        // user.
        EXPECT_EQ(LinesIn(desk.Errors()), 1u) << what << ": " << desk.Errors();
    }
}

// Either program may win the race, so the test first finds out which one holds the database and
// then expects the other to leave.
TEST_F(TEndToEndTest, OfTwoProgramsStartedTogetherOnOneHomeDirectoryOneStays)
{
    // The third round ends in a crash, so the fourth starts where an earlier program left its name behind.
    CreateDatabaseAs(kPublicName, "OFFICE");
    for (int round = 0; round < 4; ++round) {
        const auto first = StartDesk({"-x" + Installed() + "OFFICE"}, "first");
        const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "second");
        const std::string frame = AwaitFrame();
        ASSERT_FALSE(frame.empty()) << first->Errors() << second->Errors();
        ASSERT_TRUE(AnswerViewChooser({"Escape"})) << first->Errors() << second->Errors();

        const bool firstStays = HoldsDatabase(first->Pid(), "OFFICE");
        TProgram& stays = firstStays ? *first : *second;
        TProgram& leaves = firstStays ? *second : *first;
        // When the first does not hold the database, the second is only presumed to. This check
        // stops a round in which neither does.
        ASSERT_TRUE(HoldsDatabase(stays.Pid(), "OFFICE")) << "round " << round;
        EXPECT_EQ(leaves.Wait(20s), 0) << "round " << round << ": " << leaves.Errors();
        EXPECT_TRUE(stays.IsRunning()) << "round " << round;

        // Rounds count from 0, so 2 is the third.
        if (round == 2) {
            kill(stays.Pid(), SIGKILL);
            // The killed program must be gone before the fourth round starts. Its exit code says
            // nothing and is dropped.
            static_cast<void>(stays.Wait());
        } else {
            Type(frame, {"alt+F4"});
            ASSERT_EQ(stays.Wait(), 0) << stays.Errors();
        }
    }
}

TEST_F(TEndToEndTest, TheRunScriptEndsAtOnceWithoutADisplayOrAHome)
{
    const std::string script = std::string(QV_SOURCE_TREE) + "scripts/run";
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "bash", script}, "no display"},
        {{"env", "-u", "HOME", "-u", "XDG_DATA_HOME", "bash", script}, "HOME is not set"},
    };
    for (const auto& [words, says] : cases) {
        TProgram run(words, environment_, Path("run"));
        // The limit catches a script that goes on to build: the optional is then empty, and it
        // must be checked before it is read below.
        const std::optional<int> code = run.Wait(20s);
        ASSERT_TRUE(code.has_value()) << says << ": it went on to build";
        EXPECT_NE(*code, 0);
        EXPECT_THAT(run.Errors(), testing::HasSubstr(says));
        EXPECT_EQ(LinesIn(run.Errors()), 1u) << run.Errors();
        EXPECT_EQ(run.Output(), "") << "nothing was built";
    }
}

TEST_F(TEndToEndTest, CreatesADatabaseFromTheKeyboardAndFindsItOpenAtTheNextStart)
{
    const auto first = StartDesk({});
    const std::string choose = AwaitWindow("^No Databases Found");
    ASSERT_FALSE(choose.empty()) << first->Errors();
    Type(choose, {"alt+n"});
    const std::string create = AwaitWindow("^Create New Database$");
    ASSERT_FALSE(create.empty()) << first->Errors();
    Xdotool({"windowfocus", "--sync", create});
    Xdotool({"type", "--delay", "50", "TEAM"});
    Type(create, {"Return"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << first->Errors() << Xdotool({"search", "--onlyvisible", "--name", "."});
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << first->Errors();
    EXPECT_TRUE(HoldsDatabase(first->Pid(), "TEAM"));
    Type(frame, {"alt+F4"});
    // The first program must have ended, or the second would only bring it to the front and leave.
    ASSERT_EQ(first->Wait(), 0) << first->Errors();

    const auto second = StartDesk({}, "again");
    const std::string again = AwaitFrame();
    ASSERT_FALSE(again.empty()) << second->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << second->Errors();
    EXPECT_TRUE(HoldsDatabase(second->Pid(), "TEAM")) << "the recent database opens by itself";
    Type(again, {"alt+F4"});
    EXPECT_EQ(second->Wait(), 0);
}

TEST_F(TEndToEndTest, AnAppointmentAddedFromTheKeyboardIsInTheDailyPlannerAfterARestart)
{
    CreateDatabaseAs(kPublicName, "OFFICE");
    const auto first = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << first->Errors();
    ASSERT_TRUE(AnswerViewChooser({"alt+d"})) << first->Errors();

    // New Entry, Schedule; the dialog opens on the start time. The view opens after the question has gone,
    // and the menu of kinds after the key, so the keys wait for each.
    std::string adding;
    // One attempt takes up to seven seconds: two pauses of one second and twenty looks of 250 ms.
    // Both loops stop once the dialog is found, so the keys are not sent again into it.
    for (int attempt = 0; attempt < 5 && adding.empty(); ++attempt) {
        std::this_thread::sleep_for(1s);
        Type(frame, {"ctrl+n"});
        std::this_thread::sleep_for(1s);
        Xdotool({"key", "s"});
        for (int look = 0; look < 20 && adding.empty(); ++look) {
            std::this_thread::sleep_for(250ms);
            adding = Xdotool({"search", "--onlyvisible", "--name", "^Adding Schedule$"});
        }
    }
    // The search gives one id a line, and only the first is kept. Without a line end, find gives
    // npos and the whole text stays.
    adding = adding.substr(0, adding.find('\n'));
    ASSERT_FALSE(adding.empty()) << first->Errors();
    // A time still to come today, so that the dialog saves without a word about a time gone by. Only the
    // last minute of a day has none.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // At 14:20 this gives "15:59". At 23:10 the hour would be 24, so it is held at 23 and gives
    // "23:59".
    const std::string begin = std::to_string(std::min(local.tm_hour + 1, 23)) + ":59";
    Xdotool({"type", "--delay", "50", begin});
    Type(adding, {"alt+t"});
    Xdotool({"type", "--delay", "50", "Dentist"});
    Type(adding, {"ctrl+Return"});
    // The dialog must have closed before Alt+F4 goes to the main window, so that the entry is
    // saved by then.
    ASSERT_TRUE(AwaitGone("^Adding Schedule$")) << first->Errors();
    Type(frame, {"alt+F4"});
    ASSERT_EQ(first->Wait(), 0) << first->Errors();

    // The Daily Planner comes back by itself, or is chosen again; Edit, Select All finds the one entry in it,
    // and Modify opens it as an existing appointment.
    const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "again");
    const std::string again = AwaitFrame();
    ASSERT_FALSE(again.empty()) << second->Errors();
    // The result is ignored on purpose: no question comes when the planner reopens by itself, and
    // the short patience keeps that case from waiting long.
    AnswerViewChooser({"alt+d"}, 10s);
    std::this_thread::sleep_for(2s);
    Type(again, {"alt+e"});
    std::this_thread::sleep_for(1s);
    Xdotool({"key", "a"});
    std::this_thread::sleep_for(1s);
    Type(again, {"ctrl+m"});
    // The anchor keeps out "Adding Schedule", so a dialog for a new entry would not pass for the
    // stored one.
    const std::string opened = AwaitWindow("^Schedule");
    ASSERT_FALSE(opened.empty()) << second->Errors();
    Type(opened, {"Escape"});
    ASSERT_TRUE(AwaitGone("^Schedule")) << second->Errors();
    Type(again, {"alt+F4"});
    EXPECT_EQ(second->Wait(), 0) << second->Errors();
}

}  // namespace
}  // namespace qv
