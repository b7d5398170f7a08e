#include "Desktop.h"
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
#include <filesystem>
#include <sstream>
#include <thread>
#include <tuple>

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A fresh home directory with the default installation in it, and a display of its own.
class TEndToEndTest : public TSandbox {
protected:
    void SetUp() override
    {
        if (display_.Name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        WriteText(Path("leaks.supp"), "leak:libdbus\nleak:libfontconfig\nleak:libxcb\n");
        environment_ = {
            {"HOME", directory_},
            {"XDG_DATA_HOME", Path("data")},
            {"XDG_CONFIG_HOME", Path("config")},
            {"XDG_STATE_HOME", Path("state")},
            {"XDG_RUNTIME_DIR", Path("run")},
            {"DISPLAY", display_.Name()},
            {"WAYLAND_DISPLAY", ""},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LSAN_OPTIONS", "suppressions=" + Path("leaks.supp")},
        };
        fs::create_directories(Path("run"));
        fs::permissions(Path("run"), fs::perms::owner_all);
        TProgram setup({std::string(QV_BUILT_PROGRAMS) + "qvsetup"}, environment_, Path("setup"));
        ASSERT_EQ(setup.Wait(), 0) << setup.Errors();
    }

    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, Bytes(text.begin(), text.end()));
    }

    std::string Installed() const { return directory_ + "data/quorvane/"; }

    std::unique_ptr<TProgram> StartDesk(const std::vector<std::string>& arguments, const char* name = "desk")
    {
        std::vector<std::string> words = {Installed() + "qvdesk"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<TProgram>(words, environment_, Path(name));
    }

    /// Runs xdotool on the test's display and gives what it printed.
    std::string Xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"timeout", "30", "xdotool"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        TProgram tool(words, environment_, Path("xdotool"));
        tool.Wait();
        return tool.Output();
    }

    /// The first visible window whose title matches, once it is there; empty after a minute and a half. A
    /// search ends with an error when a window goes away under it, as the splash does, so it is tried again.
    std::string AwaitWindow(const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        std::string found;
        while (found.empty() && std::chrono::steady_clock::now() < deadline)
            found = Xdotool({"search", "--sync", "--onlyvisible", "--name", title});
        return found.substr(0, found.find('\n'));
    }

    /// The main window: of the windows with the program's name, the widest, for the splash has it too. The
    /// splash may go while it is looked at, so the search is repeated until the time is up.
    std::string AwaitFrame()
    {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        std::string widest;
        while (widest.empty() && !AwaitWindow("^Quorvane$").empty() &&
               std::chrono::steady_clock::now() < deadline) {
            int widestWidth = 0;
            std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", "^Quorvane$"}));
            for (std::string window; std::getline(found, window);) {
                const std::string geometry = Xdotool({"getwindowgeometry", "--shell", window});
                const std::size_t at = geometry.find("WIDTH=");
                const int width = at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + 6);
                if (width > widestWidth)
                    std::tie(widest, widestWidth) = std::tie(window, width);
            }
        }
        return widest;
    }

    /// At a start that restores no view the program asks which one to open; the keys answer it. False when
    /// the question did not come within the patience.
    bool AnswerViewChooser(const std::vector<std::string>& keys, std::chrono::seconds patience = 90s)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::string chooser;
        while (chooser.empty() && std::chrono::steady_clock::now() < deadline) {
            chooser = Xdotool({"search", "--onlyvisible", "--name", "^Please select a view:$"});
            if (chooser.empty())
                std::this_thread::sleep_for(250ms);
        }
        if (chooser.empty())
            return false;
        // A busy program may miss keys that come before its window is ready; they are pressed again until the
        // question has gone.
        chooser = chooser.substr(0, chooser.find('\n'));
        for (int attempt = 0; attempt < 10; ++attempt) {
            Type(chooser, keys);
            for (int look = 0; look < 12; ++look) {
                if (Xdotool({"search", "--onlyvisible", "--name", "^Please select a view:$"}).empty())
                    return true;
                std::this_thread::sleep_for(250ms);
            }
        }
        return false;
    }

    /// Waits until no visible window has a title that matches; false when one is still there after a minute.
    bool AwaitGone(const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Xdotool({"search", "--onlyvisible", "--name", title}).empty())
                return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }

    void Type(const std::string& window, const std::vector<std::string>& keys)
    {
        Xdotool({"windowfocus", "--sync", window});
        std::vector<std::string> words = {"key", "--delay", "50"};
        words.insert(words.end(), keys.begin(), keys.end());
        Xdotool(words);
    }

    /// Whether the program holds the files of a database of that name open.
    static bool HoldsDatabase(pid_t pid, const std::string& name)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            const std::string target = fs::read_symlink(entry.path(), error).filename().string();
            if (AnsiLower(target) == AnsiLower(name + ".str"))
                return true;
        }
        return false;
    }

    /// A database made beside the installation, as an earlier run of the program would have made it.
    void CreateDatabaseAs(const char* user, const std::string& name, bool network = false)
    {
        TWorkstation station(Installed());
        gUserProfile.singleUserInstallation = !network;
        ASSERT_TRUE(station.LogIn(user));
        ASSERT_TRUE(CreateDatabase(gDatabase, {Installed(), name, network}));
    }

    TVirtualDisplay display_{Path("xvfb.log")};
    std::map<std::string, std::string> environment_;
};

TEST_F(TEndToEndTest, StartsTheInstalledProgramOnANamedDatabaseAndQuitsFromTheKeyboard)
{
    CreateDatabaseAs(kPublicName, "OFFICE");
    const auto desk = StartDesk({"-x" + Installed() + "OFFICE"});
    const std::string frame = AwaitFrame();
    ASSERT_FALSE(frame.empty()) << desk->Errors();
    ASSERT_TRUE(AnswerViewChooser({"Escape"})) << desk->Errors();
    EXPECT_TRUE(HoldsDatabase(desk->Pid(), "OFFICE"));

    // A second program of the same home directory brings the first to the front and leaves. On its own, it
    // would open the database and stay.
    const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "second");
    EXPECT_EQ(second->Wait(20s), 0) << second->Errors();
    EXPECT_TRUE(desk->IsRunning());

    Type(frame, {"alt+F4"});
    EXPECT_EQ(desk->Wait(), 0) << desk->Errors();
}

TEST_F(TEndToEndTest, ANetworkInstallationAsksWhoIsThereInTheLoginDialog)
{
    TProgram network({std::string(QV_BUILT_PROGRAMS) + "qvsetup", "--network"}, environment_,
                     Path("network"));
    ASSERT_EQ(network.Wait(), 0) << network.Errors();
    CreateDatabaseAs(kSupervisorName, "TEAM", true);

    const auto desk = StartDesk({"-x" + Installed() + "TEAM"});
    const std::string login = AwaitWindow("^Quorvane Login$");
    ASSERT_FALSE(login.empty()) << desk->Errors();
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
    TProfile settings(Installed() + "User/QVDESK.INI");
    settings.SetSection("Installation");
    ASSERT_TRUE(settings.WriteString("Version", "2.1.0.65535"));

    // Yes, end the program.
    const auto ends = StartDesk({"-x" + Installed() + "OFFICE"}, "ends");
    const std::string question = AwaitWindow("^Updated Version Detected$");
    ASSERT_FALSE(question.empty()) << ends->Errors();
    Type(question, {"Return"});
    EXPECT_EQ(ends->Wait(), 0) << ends->Errors();

    // No, work with this one.
    const auto goesOn = StartDesk({"-x" + Installed() + "OFFICE"}, "goeson");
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

TEST_F(TEndToEndTest, AStartThatFailsEndsWithAnExitCodeOtherThanZero)
{
    // Without its control library the program says so, without a window.
    fs::rename(Installed() + "libqvctl.so", Installed() + "libqvctl.so.away");
    const auto noControls = StartDesk({}, "nocontrols");
    EXPECT_EQ(noControls->Wait(), 3);
    EXPECT_THAT(noControls->Errors(), testing::HasSubstr("cannot load the control library"));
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
        if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n))
            return ":" + n;
    }
}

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
    for (const auto& [wayland, before] : cases) {
        environment_["WAYLAND_DISPLAY"] = wayland;
        std::vector<std::string> words = before;
        words.push_back(Installed() + "qvdesk");
        TProgram desk(words, environment_, Path("unreachable"));
        const std::string what = testing::PrintToString(words) + " " + wayland;
        EXPECT_EQ(desk.Wait(), 4) << what << ": " << desk.Errors();
        EXPECT_THAT(desk.Errors(), testing::HasSubstr("cannot be reached")) << what;
        EXPECT_THAT(desk.Errors(), testing::HasSubstr(display)) << what;
        EXPECT_EQ(LinesIn(desk.Errors()), 1u) << what << ": " << desk.Errors();
    }
}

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
        ASSERT_TRUE(HoldsDatabase(stays.Pid(), "OFFICE")) << "round " << round;
        EXPECT_EQ(leaves.Wait(20s), 0) << "round " << round << ": " << leaves.Errors();
        EXPECT_TRUE(stays.IsRunning()) << "round " << round;

        if (round == 2) {
            kill(stays.Pid(), SIGKILL);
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
    adding = adding.substr(0, adding.find('\n'));
    ASSERT_FALSE(adding.empty()) << first->Errors();
    Xdotool({"type", "--delay", "50", "10:00"});
    Type(adding, {"alt+t"});
    Xdotool({"type", "--delay", "50", "Dentist"});
    Type(adding, {"ctrl+Return"});
    ASSERT_TRUE(AwaitGone("^Adding Schedule$")) << first->Errors();
    Type(frame, {"alt+F4"});
    ASSERT_EQ(first->Wait(), 0) << first->Errors();

    // The Daily Planner comes back by itself, or is chosen again; Edit, Select All finds the one entry in it,
    // and Modify opens it as an existing appointment.
    const auto second = StartDesk({"-x" + Installed() + "OFFICE"}, "again");
    const std::string again = AwaitFrame();
    ASSERT_FALSE(again.empty()) << second->Errors();
    AnswerViewChooser({"alt+d"}, 10s);
    std::this_thread::sleep_for(2s);
    Type(again, {"alt+e"});
    std::this_thread::sleep_for(1s);
    Xdotool({"key", "a"});
    std::this_thread::sleep_for(1s);
    Type(again, {"ctrl+m"});
    const std::string opened = AwaitWindow("^Schedule");
    ASSERT_FALSE(opened.empty()) << second->Errors();
    Type(opened, {"Escape"});
    ASSERT_TRUE(AwaitGone("^Schedule")) << second->Errors();
    Type(again, {"alt+F4"});
    EXPECT_EQ(second->Wait(), 0) << second->Errors();
}

}  // namespace
}  // namespace qv
